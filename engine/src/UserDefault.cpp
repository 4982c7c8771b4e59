// Stored settings in "UserDefault.xml", read whole at start and written whole by flush.
#include "engine/UserDefault.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "SettingsFormat.h"
#include "engine/FileUtils.h"
#include "engine/IntegerText.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Keeps settings as strings in a map, filled from the XML file when the single instance is made.
// Typed getters look the text up and convert it, falling back to the caller's default when the key
// is absent or the text doesn't convert. Setters format a value and change the map in memory;
// flush writes the whole map to disk. One mutex guards the instance pointer, another the map.
constexpr const char* kFileName = "UserDefault.xml";

// The static is local to the function, so it is ready even when another file's static initialiser
// asks for the instance.
UserDefault*& instanceSlot() {
    static UserDefault* instance = nullptr;
    return instance;
}

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

// The text must be used up to its end: "1.5" gives 1.5, while "1.5x" stops at the x and fails.
// `out` may be changed even on failure.
bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

std::string formatDouble(double value, int precision) {
    // At 17 digits the longest result has 24 characters: sign, point, digits and an exponent such
    // as e-308.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    return buffer;
}

} // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!instanceSlot()) instanceSlot() = new UserDefault;
    return instanceSlot();
}

void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    delete instanceSlot();
    instanceSlot() = nullptr;
}

UserDefault::UserDefault() {
    load();
}

std::string UserDefault::getFilePath() const {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

void UserDefault::load() {
    _values.clear();
    _damaged = false;
    std::string path = getFilePath();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (errno != ENOENT) debugLog("UserDefault: cannot read %s: %s", path.c_str(), std::strerror(errno));
        return; // a first start: no settings yet
    }
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
    std::string error;
    if (!settings::parse(text.data(), text.size(), _values, error)) {
        // The map is empty at this point, so getters return their defaults. The flag makes flush
        // keep the damaged file before replacing it.
        _damaged = true;
        debugLog("UserDefault: damaged settings file %s (%s); using defaults until the next flush",
                 path.c_str(), error.c_str());
    }
}

bool UserDefault::lookup(const char* key, std::string& out) {
    if (!key) return false;
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return false;
    // Copied while the lock is held, so callers can convert the text after it is released.
    out = it->second;
    return true;
}

void UserDefault::store(const char* key, std::string value) {
    if (!key) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _values[key] = std::move(value);
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string text;
    if (!lookup(key, text)) return defaultValue;
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    // Other text, such as "yes" or "TRUE", counts as unreadable.
    return defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string text;
    if (!lookup(key, text)) return defaultValue;
    const std::optional<long long> number = parseInteger(text);
    // Parsing as long long lets the range check see the real number: with a 32-bit int,
    // "3000000000" gives the default instead of a wrapped value.
    if (!number || *number > std::numeric_limits<int>::max() || *number < std::numeric_limits<int>::min())
        return defaultValue;
    return static_cast<int>(*number);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    std::string text;
    double number = 0.0;
    if (!lookup(key, text) || !parseDouble(text, number)) return defaultValue;
    return static_cast<float>(number);
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    std::string text;
    double number = 0.0;
    if (!lookup(key, text) || !parseDouble(text, number)) return defaultValue;
    return number;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string text;
    return lookup(key, text) ? text : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    store(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    store(key, std::to_string(value));
}

void UserDefault::setFloatForKey(const char* key, float value) {
    // Nine significant digits bring any finite float back exactly: 0.1f is stored as 0.100000001.
    store(key, formatDouble(value, 9));
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    // A double needs 17 digits for the same: 0.1 is stored as 0.10000000000000001.
    store(key, formatDouble(value, 17));
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    store(key, value);
}

void UserDefault::deleteValueForKey(const char* key) {
    if (!key) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _values.erase(key);
}

void UserDefault::flush() {
    std::string text;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Only building the text needs the lock; the slower file work below runs without holding
        // up getters and setters.
        text = settings::write(_values);
    }
    std::string path = getFilePath();
    if (_damaged) {
        // The damaged file may still mean something to a person: keep it beside the new one.
        // A hard link, so the damaged file stays in place should the write below fail.
        std::string keep = path + ".damaged";
        ::unlink(keep.c_str());
        if (::link(path.c_str(), keep.c_str()) == 0)
            debugLog("UserDefault: damaged settings kept as %s", keep.c_str());
    }
    // If the write fails, the flag stays set and the next flush tries to keep the damaged file
    // again.
    if (FileUtils::getInstance()->writeStringToFile(text, path)) _damaged = false;
}

} // namespace engine
