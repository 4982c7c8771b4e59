// Stored settings: typed values by key with defaults, kept in "UserDefault.xml" in the
// writable directory. Setters change memory only; flush() writes atomically, so a crash never
// loses what was stored. A damaged file reads as empty (with a log line) and stays on disk
// until the next flush, which keeps it as "UserDefault.xml.damaged".
#pragma once

#include <map>
#include <mutex>
#include <string>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Drops the in-memory copy; the next access reads the file again (a restart, for tests).
    static void destroyInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    void deleteValueForKey(const char* key);

    void flush();
    std::string getFilePath() const;

private:
    UserDefault();
    void load();
    bool lookup(const char* key, std::string& out);
    void store(const char* key, std::string value);

    mutable std::mutex _mutex;
    std::map<std::string, std::string> _values;
    bool _damaged = false; // the file on disk could not be read; flush keeps a copy of it
};

} // namespace engine
