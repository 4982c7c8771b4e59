// Writes the XML property lists the engine reads.
#include "PlistWriter.h"

namespace assetgen {

namespace {

const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                            "<plist version=\"1.0\">\n";

// Four spaces per level: depth 2 gives eight.
std::string indent(int depth) {
    return std::string(depth * 4, ' ');
}

// Escapes both key and value, so callers pass raw text; text escaped beforehand would come out
// escaped twice.
void keyString(std::string& out, int depth, const std::string& key, const std::string& value) {
    out += indent(depth) + "<key>" + escapeXml(key) + "</key>\n";
    out += indent(depth) + "<string>" + escapeXml(value) + "</string>\n";
}

// Nested braces, origin first: x 2, y 4, 10 wide and 20 high become "{{2,4},{10,20}}".
std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

std::string sizeText(int w, int h) {
    return "{" + std::to_string(w) + "," + std::to_string(h) + "}";
}

} // namespace

// One pass over the bytes, so the ampersand of an inserted entity is not escaped again: "a<b&c"
// becomes "a&lt;b&amp;c". Bytes of multi-byte UTF-8 characters match no case and pass through
// unchanged.
std::string escapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Frame names become the keys of one dictionary, so they must differ within a sheet. The entries
// keep the order of the input.
std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureFileName,
                       int textureWidth, int textureHeight) {
    std::string out = kHeader;
    out += "<dict>\n";
    out += indent(1) + "<key>frames</key>\n";
    out += indent(1) + "<dict>\n";
    for (const SheetFrame& f : frames) {
        out += indent(2) + "<key>" + escapeXml(f.name) + "</key>\n";
        out += indent(2) + "<dict>\n";
        keyString(out, 3, "frame", rectText(f.x, f.y, f.width, f.height));
        // An untrimmed frame has no offset, and its source rectangle covers the whole source: a 32
        // by 48 frame gives "{{0,0},{32,48}}" and "{32,48}".
        keyString(out, 3, "offset", "{0,0}");
        // A boolean is an element of its own in a property list, so it cannot go through
        // keyString, which writes strings.
        out += indent(3) + "<key>rotated</key>\n" + indent(3) + "<false/>\n";
        keyString(out, 3, "sourceColorRect", rectText(0, 0, f.width, f.height));
        keyString(out, 3, "sourceSize", sizeText(f.width, f.height));
        out += indent(2) + "</dict>\n";
    }
    out += indent(1) + "</dict>\n";
    out += indent(1) + "<key>metadata</key>\n";
    out += indent(1) + "<dict>\n";
    out += indent(2) + "<key>format</key>\n" + indent(2) + "<integer>2</integer>\n";
    keyString(out, 2, "size", sizeText(textureWidth, textureHeight));
    keyString(out, 2, "textureFileName", textureFileName);
    out += indent(1) + "</dict>\n";
    out += "</dict>\n</plist>\n";
    return out;
}

// Without entries the result is still a well-formed property list holding an empty dictionary.
std::string stringDictionaryPlist(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out = kHeader;
    out += "<dict>\n";
    for (const auto& [key, value] : entries) keyString(out, 1, key, value);
    out += "</dict>\n</plist>\n";
    return out;
}

} // namespace assetgen
