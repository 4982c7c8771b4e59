// The encrypted key-value store: one XML document held in memory for the life of the process
// and written whole, AES-256-CBC encrypted, to "UserData.g9d" in the writable directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <tinyxml2.h>

class DataEncrypt {
public:
    static constexpr const char* kFileName = "UserData.g9d";
    static constexpr unsigned kKeySize = 32;
    static constexpr unsigned kIVSize = 16;
    static constexpr unsigned kHeaderSize = kKeySize + kIVSize;

    // The process-wide store, loaded on the first call.
    static DataEncrypt* share();

    // A store of its own (tools, tests); holds no document until initData or createNewData.
    DataEncrypt();
    DataEncrypt(const DataEncrypt&) = delete;
    DataEncrypt& operator=(const DataEncrypt&) = delete;
    virtual ~DataEncrypt();

    // readFromDataFile, and a new empty document when that finds nothing usable.
    int initData();
    // 1 when the file exists and holds a store, else 0. The path is taken as it is, never
    // looked up in the resource search paths.
    int readFromDataFile();
    // Decrypts and parses a whole file image and installs the result; 1 when it is a store: it
    // parses without error and has exactly one root element. Anything else is damaged and
    // leaves a document without a root. Never reads outside bytes[0, size).
    int parseXMLData(unsigned size, const unsigned char* bytes);
    // The plain text of a file image up to its first NUL; empty for an image that is shorter
    // than the header or whose payload is not whole blocks.
    static std::string decryptedText(unsigned size, const unsigned char* bytes);
    // The declaration and an empty "UserData" root.
    void createNewData();

    // Fresh bytes from lrand48 (low 8 bits of each draw); save seeds the generator first.
    std::array<unsigned char, kKeySize> createKey();
    std::array<unsigned char, kIVSize> createIV();

    // Rewrites the file with a new key and IV. Only the encryption happens on the caller's
    // thread: the image goes to a background writer, newer saves replacing one not yet
    // written. A failed write leaves the old file and the document untouched, with a log line.
    void save();

    // The same for any path, on the caller's thread: readFromFile gives 1 like
    // readFromDataFile, saveToFile reports whether the file was replaced. Both, like
    // readFromDataFile, first wait for the saves handed to the writer.
    int readFromFile(const std::string& path);
    bool saveToFile(const std::string& path);
    static std::string dataFilePath();
    // Returns once every save handed over so far is on disk: before the process may be
    // stopped (the application going to the background, the end of the run). At exit the
    // writer does this by itself.
    static void flushSaves();

    // The plain text that save encrypts: the indented XML, a NUL, NULs up to a whole block.
    std::string plainText() const;

    bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key, int defaultValue);
    double getDoubleForKey(const char* key, double defaultValue);
    float getFloatForKey(const char* key, float defaultValue);
    std::string getStringForKey(const char* key, const std::string& defaultValue);
    // Points into the document; valid until the key is set again or the document replaced.
    const char* getCStringForKey(const char* key);

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setDoubleForKey(const char* key, double value);
    void setFloatForKey(const char* key, float value);
    void setStringForKey(const char* key, const std::string& value);
    // Takes the key's element (the first, if a hand-edited file has several) out of the store.
    void removeValueForKey(const char* key);

    tinyxml2::XMLDocument* getDocument() const { return document; }

private:
    int readFromFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
    // The whole file: a fresh key and IV, then the encrypted plain text.
    std::vector<std::uint8_t> fileImage();
    const char* valueForKey(const char* key) const;
    void install(tinyxml2::XMLDocument* replacement);

    tinyxml2::XMLDocument* document = nullptr;
};

// The first child element of root named key (exact byte comparison), or null.
tinyxml2::XMLElement* getNodeForKey(const char* key, tinyxml2::XMLElement* root);

// Stores text under key: replaces the element's text, or appends the element at the end of
// the root. A key that is not an XML name is refused with a log line, since the file could
// not be read back.
void setValueForKey(const char* key, tinyxml2::XMLDocument* document, const char* text);

// True for names the store can write and read back as element names.
bool isValidStoreKey(const char* key);
