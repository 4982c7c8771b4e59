// XML plists through tinyxml2: dict, array, string, integer, real, true, false; date and
// data elements read as their text.
#include "PlistFormat.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "XmlText.h"

namespace engine::plist {

namespace {

// Deeper documents are refused rather than risking the stack on hostile input.
constexpr int kMaxDepth = 200;

// GetText returns null for an element with no leading text, such as an empty string element.
// Callers get an empty C string instead, so they can build a std::string or parse a number without
// a null check.
const char* textOf(const tinyxml2::XMLElement* element) {
    const char* text = element->GetText();
    return text ? text : "";
}

// Declared ahead because the recursion is mutual: readDict and readArray call this for their
// items, passing depth + 1.
bool readValue(const tinyxml2::XMLElement* element, Value& out, int depth, std::string& error);

// Walks the child elements in pairs, a key and then its value, so one bad pair fails the whole
// dict. The map is built locally and out is assigned after the last pair, which leaves out
// unchanged on failure.
bool readDict(const tinyxml2::XMLElement* element, Value& out, int depth, std::string& error) {
    ValueMap map;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;) {
        if (std::strcmp(child->Name(), "key") != 0) {
            error = std::string("expected <key> in <dict>, found <") + child->Name() + ">";
            return false;
        }
        std::string key = textOf(child);
        // Whatever element follows the key is taken as its value. With two keys in a row,
        // readValue gets the second one and refuses it as an unknown element.
        const tinyxml2::XMLElement* valueElement = child->NextSiblingElement();
        if (!valueElement) {
            error = "key \"" + key + "\" has no value";
            return false;
        }
        Value value;
        if (!readValue(valueElement, value, depth + 1, error)) return false;
        // A repeated key overwrites the earlier value, so the last one wins.
        map[key] = std::move(value);
        child = valueElement->NextSiblingElement();
    }
    out = Value(std::move(map));
    return true;
}

// Items keep their document order. The first bad item fails the whole array and leaves out
// unchanged.
bool readArray(const tinyxml2::XMLElement* element, Value& out, int depth, std::string& error) {
    ValueVector vector;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        Value value;
        if (!readValue(child, value, depth + 1, error)) return false;
        vector.push_back(std::move(value));
    }
    out = Value(std::move(vector));
    return true;
}

// Reads a base 10 number and allows trailing whitespace: "12 " gives 12, "12px" is an error.
// 3000000000 does not fit an int, so it becomes a double, and write() later emits it as a real.
bool readInteger(const char* text, Value& out, std::string& error) {
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // turn a small number into a real.
    errno = 0;
    char* end = nullptr;
    long long number = std::strtoll(text, &end, 10);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (end == text || (end && *end != '\0')) {
        error = std::string("bad <integer> \"") + text + "\"";
        return false;
    }
    // On overflow strtoll returns a clamped number, so the wide case parses the text again instead
    // of converting that number.
    if (errno == ERANGE || number > std::numeric_limits<int>::max() ||
        number < std::numeric_limits<int>::min()) {
        // Our value model holds 32-bit integers; a wider one keeps its magnitude as a real.
        out = Value(std::strtod(text, nullptr));
    } else {
        out = Value(static_cast<int>(number));
    }
    return true;
}

// strtod stops at the first character it cannot use. Once trailing whitespace is skipped, that
// must be the end of the text: "1.5 " gives 1.5, "1.5.2" is an error.
bool readReal(const char* text, Value& out, std::string& error) {
    char* end = nullptr;
    double number = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (end == text || (end && *end != '\0')) {
        error = std::string("bad <real> \"") + text + "\"";
        return false;
    }
    out = Value(number);
    return true;
}

// Chooses the reader by element name, matching case. The root comes in at depth 0, so a value at
// depth 200 is still read and one at depth 201 is refused before any further recursion.
bool readValue(const tinyxml2::XMLElement* element, Value& out, int depth, std::string& error) {
    if (depth > kMaxDepth) {
        error = "nested too deeply";
        return false;
    }
    const char* name = element->Name();
    if (std::strcmp(name, "dict") == 0) return readDict(element, out, depth, error);
    if (std::strcmp(name, "array") == 0) return readArray(element, out, depth, error);
    // Dates and data are not decoded. They become plain strings, so write() gives them back as
    // string elements.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
        std::strcmp(name, "data") == 0) {
        out = Value(std::string(textOf(element)));
        return true;
    }
    if (std::strcmp(name, "integer") == 0) return readInteger(textOf(element), out, error);
    if (std::strcmp(name, "real") == 0) return readReal(textOf(element), out, error);
    if (std::strcmp(name, "true") == 0) {
        out = Value(true);
        return true;
    }
    if (std::strcmp(name, "false") == 0) {
        out = Value(false);
        return true;
    }
    error = std::string("unknown element <") + name + ">";
    return false;
}

// Writes one leaf on its own line. The name goes out as it stands, so it must be a plain tag name;
// only the text passes through xml::appendText.
void appendElement(std::string& out, int depth, const char* name, const std::string& text) {
    out.append(static_cast<std::size_t>(depth), '\t');
    out += '<';
    out += name;
    out += '>';
    xml::appendText(out, text);
    out += "</";
    out += name;
    out += ">\n";
}

// Here depth only sets the number of tabs. A map holding a = 1 at depth 0 gives an opening dict
// line, a key line and an integer line with one tab each, then the closing line: the pair order
// readDict expects.
void writeValue(std::string& out, const Value& value, int depth) {
    std::string indent(static_cast<std::size_t>(depth), '\t');
    switch (value.getType()) {
    case Value::Type::Map:
        if (value.asValueMap().empty()) {
            out += indent + "<dict/>\n";
            break;
        }
        out += indent + "<dict>\n";
        for (const auto& [key, item] : value.asValueMap()) {
            appendElement(out, depth + 1, "key", key);
            writeValue(out, item, depth + 1);
        }
        out += indent + "</dict>\n";
        break;
    case Value::Type::Vector:
        if (value.asValueVector().empty()) {
            out += indent + "<array/>\n";
            break;
        }
        out += indent + "<array>\n";
        for (const Value& item : value.asValueVector()) writeValue(out, item, depth + 1);
        out += indent + "</array>\n";
        break;
    case Value::Type::Bool:
        out += indent + (value.asBool() ? "<true/>\n" : "<false/>\n");
        break;
    case Value::Type::Integer:
        appendElement(out, depth, "integer", value.asString());
        break;
    case Value::Type::Double:
        appendElement(out, depth, "real", value.asString());
        break;
    // After a round trip through parse() a null is therefore a String value.
    case Value::Type::String:
    case Value::Type::Null: // a plist has no null; it is written as an empty string
        appendElement(out, depth, "string", value.asString());
        break;
    }
}

} // namespace

bool parse(const char* data, std::size_t size, Value& root, std::string& error) {
    // Cleared before any check can fail. The result is built in a local and moved in at the end,
    // so no half-read tree reaches the caller.
    root = Value();
    if (!data || size == 0) {
        error = "empty document";
        return false;
    }
    // The first argument turns on entity decoding. Preserved whitespace keeps the spaces around a
    // string's text, and is why the number readers skip trailing blanks. The document owns its
    // elements, so it must outlive the readValue call.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        error = document.ErrorStr() ? document.ErrorStr() : "malformed XML";
        return false;
    }
    const tinyxml2::XMLElement* top = document.RootElement();
    if (!top) {
        error = "no root element";
        return false;
    }
    // The plist wrapper is optional: a bare dict as the root element is read too. Inside a wrapper
    // the first child is the value, and later siblings are not read.
    if (std::strcmp(top->Name(), "plist") == 0) {
        top = top->FirstChildElement();
        if (!top) {
            error = "empty <plist>";
            return false;
        }
    }
    Value value;
    if (!readValue(top, value, 0, error)) return false;
    root = std::move(value);
    return true;
}

std::string write(const Value& root) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n";
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

} // namespace engine::plist
