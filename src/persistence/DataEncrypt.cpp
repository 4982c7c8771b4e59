// File layout: 32 key bytes, 16 IV bytes, then the CBC ciphertext of the plain text. The key
// travels in the clear: the cipher keeps the file from casual reading and editing only.
#include "persistence/DataEncrypt.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "persistence/Aes.h"
#include "persistence/StoreWriter.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

namespace {

constexpr unsigned kBlockSize = 16;

XMLDocument* newDocument() {
    return new XMLDocument(true, tinyxml2::PRESERVE_WHITESPACE);
}

bool isNameStartByte(unsigned char c) {
    return c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool isNameByte(unsigned char c) {
    return isNameStartByte(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool writeImage(const std::string& path, const std::vector<std::uint8_t>& image) {
    // Written through a temporary file renamed over the old one: a crash or a full disk
    // leaves the previous store intact.
    if (engine::FileUtils::getInstance()->writeDataToFile(image, path)) return true;
    engine::debugLog("DataEncrypt: could not write %s; the previous file is kept", path.c_str());
    return false;
}

// Created with the first save; at exit its destructor writes what is still pending.
StoreWriter& writer() {
    static StoreWriter instance(
        [](const std::string& path, const std::vector<std::uint8_t>& image) { writeImage(path, image); });
    return instance;
}

// The file at exactly this path. The engine's reads look relative names up in the resource
// search paths, which a player's store must never come from.
bool readStoreFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::debugLog("DataEncrypt: cannot read %s", path.c_str());
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The document's printer, with what it takes for every value but NUL to read back the same:
// the reader turns a carriage return into a line feed and drops text that is all white
// space, so a carriage return is written as a character reference, and so is the first
// character of an all-white-space value. Both are plain XML: the file format is unchanged.
class ValuePrinter : public tinyxml2::XMLPrinter {
public:
    ValuePrinter() : XMLPrinter(nullptr, false) {}

    bool Visit(const tinyxml2::XMLText& text) override {
        if (text.CData()) return XMLPrinter::Visit(text);
        const char* value = text.Value();
        _inText = true;
        if (isAllWhiteSpace(value)) {
            SealElementIfJustOpened();
            char reference[8];
            std::snprintf(reference, sizeof reference, "&#%d;", value[0]);
            XMLPrinter::Write(reference, std::strlen(reference));
            ++value;
        }
        PushText(value);
        _inText = false;
        return true;
    }

protected:
    using XMLPrinter::Write;
    void Write(const char* data, size_t size) override {
        if (!_inText) return XMLPrinter::Write(data, size);
        for (const char* cr; size > 0 && (cr = static_cast<const char*>(std::memchr(data, '\r', size)));) {
            XMLPrinter::Write(data, static_cast<size_t>(cr - data));
            XMLPrinter::Write("&#13;", 5);
            size -= static_cast<size_t>(cr - data) + 1;
            data = cr + 1;
        }
        if (size > 0) XMLPrinter::Write(data, size);
    }
    void Putc(char ch) override {
        if (_inText && ch == '\r') return XMLPrinter::Write("&#13;", 5);
        XMLPrinter::Putc(ch);
    }

private:
    // The reader's white space (tinyxml2 skips isspace bytes before a node).
    static bool isAllWhiteSpace(const char* text) {
        if (!*text) return false;
        for (; *text; ++text)
            if (static_cast<unsigned char>(*text) >= 0x80 || !std::isspace(static_cast<unsigned char>(*text)))
                return false;
        return true;
    }

    bool _inText = false;
};

} // namespace

DataEncrypt* DataEncrypt::share() {
    static DataEncrypt instance;
    static bool needsLoad = true;
    if (needsLoad) {
        needsLoad = false;
        instance.initData();
    }
    return &instance;
}

DataEncrypt::DataEncrypt() = default;

DataEncrypt::~DataEncrypt() {
    delete document;
}

void DataEncrypt::install(XMLDocument* replacement) {
    delete document;
    document = replacement;
}

int DataEncrypt::initData() {
    const int loaded = readFromDataFile();
    if (!loaded) createNewData();
    return loaded;
}

std::string DataEncrypt::dataFilePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kFileName;
}

int DataEncrypt::readFromDataFile() {
    flushSaves();
    const std::string path = dataFilePath();
    std::vector<std::uint8_t> bytes;
    if (!readStoreFile(path, bytes)) return 0;
    const int loaded = readFromFile(path, bytes);
    if (!loaded && !bytes.empty()) {
        // The next save replaces the file; keep what it held for whoever wants to look at it.
        const std::string aside = path + ".damaged";
        if (engine::FileUtils::getInstance()->writeDataToFile(bytes, aside))
            engine::debugLog("DataEncrypt: damaged store kept as %s", aside.c_str());
    }
    return loaded;
}

int DataEncrypt::readFromFile(const std::string& path) {
    flushSaves();
    std::vector<std::uint8_t> bytes;
    if (!readStoreFile(path, bytes)) return 0;
    return readFromFile(path, bytes);
}

int DataEncrypt::readFromFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() > UINT_MAX) {
        engine::debugLog("DataEncrypt: %s is too large to be a store", path.c_str());
        install(newDocument());
        return 0;
    }
    const int loaded = parseXMLData(static_cast<unsigned>(bytes.size()), bytes.data());
    if (!loaded) engine::debugLog("DataEncrypt: %s holds no usable store; starting empty", path.c_str());
    return loaded;
}

std::string DataEncrypt::decryptedText(unsigned size, const unsigned char* bytes) {
    // A short file or a ragged payload is not something save wrote: treat it like a file
    // without a root element rather than guess at its contents.
    if (!bytes || size < kHeaderSize || (size - kHeaderSize) % kBlockSize != 0) return {};

    unsigned char key[kKeySize];
    unsigned char iv[kIVSize];
    std::memcpy(key, bytes, kKeySize);
    std::memcpy(iv, bytes + kKeySize, kIVSize);
    aes_key_schedule schedule;
    aes_setks_decrypt(key, 256, &schedule);

    const std::size_t payload = size - kHeaderSize;
    std::string text(payload, '\0');
    aes_cbc_decrypt(bytes + kHeaderSize, reinterpret_cast<unsigned char*>(text.data()), iv,
                    payload / kBlockSize, &schedule);
    text.resize(strnlen(text.data(), payload)); // the plain text ends at its first NUL, if any
    return text;
}

int DataEncrypt::parseXMLData(unsigned size, const unsigned char* bytes) {
    install(newDocument());
    const std::string text = decryptedText(size, bytes);
    if (text.empty() || document->Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        install(newDocument());
        return 0;
    }
    // The reader stops quietly at an end tag outside any element, so a file whose start is
    // garbled reads as its first value for a root, followed by the others: more than one
    // root element is damage, and saving it would write something no reader takes.
    int roots = 0;
    for (const XMLElement* element = document->FirstChildElement(); element;
         element = element->NextSiblingElement())
        ++roots;
    if (roots != 1) {
        install(newDocument());
        return 0;
    }
    // Text beside the root is not XML; the reader accepts it, but printed last in a file it
    // makes the whole file unreadable, so it is dropped here instead of at the next start.
    for (XMLNode* node = document->FirstChild(); node;) {
        XMLNode* next = node->NextSibling();
        if (node->ToText()) document->DeleteChild(node);
        node = next;
    }
    return 1;
}

void DataEncrypt::createNewData() {
    install(newDocument());
    document->InsertEndChild(document->NewDeclaration("1.0"));
    document->InsertEndChild(document->NewElement("UserData"));
}

std::array<unsigned char, DataEncrypt::kKeySize> DataEncrypt::createKey() {
    std::array<unsigned char, kKeySize> key;
    for (auto& byte : key) byte = static_cast<unsigned char>(lrand48() & 0xff);
    return key;
}

std::array<unsigned char, DataEncrypt::kIVSize> DataEncrypt::createIV() {
    std::array<unsigned char, kIVSize> iv;
    for (auto& byte : iv) byte = static_cast<unsigned char>(lrand48() & 0xff);
    return iv;
}

std::string DataEncrypt::plainText() const {
    if (!document) return {};
    ValuePrinter printer;
    document->Print(&printer);
    // CStrSize counts the terminating NUL, which the plain text keeps.
    const std::size_t withNul = static_cast<std::size_t>(printer.CStrSize());
    const std::size_t blocks = (withNul + kBlockSize - 1) / kBlockSize;
    std::string text(printer.CStr(), withNul - 1);
    text.resize(blocks * kBlockSize, '\0');
    return text;
}

void DataEncrypt::save() {
    if (!document) {
        engine::debugLog("DataEncrypt: nothing to save to %s", dataFilePath().c_str());
        return;
    }
    writer().write(dataFilePath(), fileImage());
}

bool DataEncrypt::saveToFile(const std::string& path) {
    if (!document) {
        engine::debugLog("DataEncrypt: nothing to save to %s", path.c_str());
        return false;
    }
    // An older image still waiting for the writer must not land over this one.
    flushSaves();
    return writeImage(path, fileImage());
}

void DataEncrypt::flushSaves() {
    writer().flush();
}

std::vector<std::uint8_t> DataEncrypt::fileImage() {
    const std::string plain = plainText();

    srand48(static_cast<long>(engine::Clock::nowSeconds())); // its low 32 bits seed, on any processor
    const auto iv = createIV();                              // the IV is drawn before the key
    const auto key = createKey();
    aes_key_schedule schedule;
    aes_setks_encrypt(key.data(), 256, &schedule);

    std::vector<std::uint8_t> image(kHeaderSize + plain.size());
    std::memcpy(image.data(), key.data(), kKeySize);
    std::memcpy(image.data() + kKeySize, iv.data(), kIVSize);
    aes_cbc_encrypt(reinterpret_cast<const unsigned char*>(plain.data()), image.data() + kHeaderSize,
                    iv.data(), plain.size() / kBlockSize, &schedule);
    return image;
}

const char* DataEncrypt::valueForKey(const char* key) const {
    if (!document || !key) return nullptr;
    const XMLElement* element = getNodeForKey(key, document->FirstChildElement());
    if (!element) return nullptr;
    const XMLNode* child = element->FirstChild();
    return child ? child->Value() : nullptr;
}

bool DataEncrypt::getBoolForKey(const char* key, bool defaultValue) {
    const char* text = valueForKey(key);
    return text ? std::strcmp(text, "true") == 0 : defaultValue;
}

int DataEncrypt::getIntegerForKey(const char* key, int defaultValue) {
    const char* text = valueForKey(key);
    if (!text) return defaultValue;
    // atoi's reading, with out-of-range digits saturated instead of left undefined.
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

double DataEncrypt::getDoubleForKey(const char* key, double defaultValue) {
    const char* text = valueForKey(key);
    return text ? std::strtod(text, nullptr) : defaultValue;
}

float DataEncrypt::getFloatForKey(const char* key, float defaultValue) {
    const double value = getDoubleForKey(key, defaultValue);
    // Narrowing a finite double beyond float's range is undefined; IEEE would round to infinity.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return value > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(value);
}

std::string DataEncrypt::getStringForKey(const char* key, const std::string& defaultValue) {
    const char* text = valueForKey(key);
    return text ? std::string(text) : defaultValue;
}

const char* DataEncrypt::getCStringForKey(const char* key) {
    return valueForKey(key);
}

void DataEncrypt::setBoolForKey(const char* key, bool value) {
    setValueForKey(key, document, value ? "true" : "false");
}

void DataEncrypt::setIntegerForKey(const char* key, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    setValueForKey(key, document, text);
}

void DataEncrypt::setDoubleForKey(const char* key, double value) {
    char text[400]; // "%f" of the largest double is 316 characters
    std::snprintf(text, sizeof text, "%f", value);
    setValueForKey(key, document, text);
}

void DataEncrypt::setFloatForKey(const char* key, float value) {
    setDoubleForKey(key, value);
}

void DataEncrypt::setStringForKey(const char* key, const std::string& value) {
    setValueForKey(key, document, value.c_str());
}

void DataEncrypt::removeValueForKey(const char* key) {
    if (!document) return;
    XMLElement* root = document->FirstChildElement();
    if (XMLElement* element = getNodeForKey(key, root)) root->DeleteChild(element);
}

XMLElement* getNodeForKey(const char* key, XMLElement* root) {
    if (!key || !root) return nullptr;
    for (XMLElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        if (std::strcmp(element->Name(), key) == 0) return element;
    }
    return nullptr;
}

bool isValidStoreKey(const char* key) {
    if (!key || !isNameStartByte(static_cast<unsigned char>(key[0]))) return false;
    for (const char* p = key + 1; *p; ++p) {
        if (!isNameByte(static_cast<unsigned char>(*p))) return false;
    }
    return true;
}

void setValueForKey(const char* key, XMLDocument* document, const char* text) {
    if (!document || !key || !text) return;
    if (!isValidStoreKey(key)) {
        // Written as an element name it would make the whole file unreadable.
        engine::debugLog("DataEncrypt: key \"%s\" is not an XML name; not stored", key);
        return;
    }
    XMLElement* root = document->FirstChildElement();
    if (!root) return;
    XMLElement* element = getNodeForKey(key, root);
    if (!element) {
        element = document->NewElement(key);
        root->InsertEndChild(element);
        element->InsertEndChild(document->NewText(text));
        return;
    }
    XMLNode* child = element->FirstChild();
    if (child && child->ToText()) {
        child->SetValue(text);
    } else if (child) {
        // An element or comment first (a hand-edited file): renaming it would write a
        // name the reader rejects, so the value goes in front as a text node.
        element->InsertFirstChild(document->NewText(text));
    } else {
        element->InsertEndChild(document->NewText(text));
    }
}
