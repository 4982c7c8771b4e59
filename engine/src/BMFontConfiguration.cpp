// The BMFont text parser: one "tag key=value ..." record per line; unknown tags are skipped.
#include "BMFontConfiguration.h"

#include <cstdlib>
#include <memory>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Loads bitmap fonts from .fnt text and answers glyph and kerning lookups. get resolves the name,
// tries the cache and on a miss calls parse, which splits a line with fieldsOf, reads its numbers
// with readInt and stores them by tag. The cache owns the fonts, so pointers from get and glyph
// are valid only until purgeAll.
std::map<std::string, std::unique_ptr<BMFontConfiguration>>& configurations() {
    static std::map<std::string, std::unique_ptr<BMFontConfiguration>> cache;
    return cache;
}

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> fieldsOf(const std::string& line, std::size_t from) {
    std::map<std::string, std::string> fields;
    std::size_t i = from;
    const std::size_t n = line.size();
    // For example, id=0 file="a b.png" gives id as 0 and file as a b.png, the quotes keeping the
    // blank inside the value.
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        // A word without an equals sign is dropped, and the scan goes on from the blank after it.
        if (i >= n || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            // A quote that is never closed takes the rest of the line as its value.
            const std::size_t end = close == std::string::npos ? n : close;
            value = line.substr(i + 1, end - i - 1);
            i = close == std::string::npos ? n : close + 1;
        } else {
            const std::size_t valueStart = i;
            while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        // A value with no key before it is ignored, and a repeated key keeps its last value.
        if (!key.empty()) fields[key] = value;
    }
    return fields;
}

// On false, out is left untouched, so a caller's default stands when a field is missing or
// unusable.
bool readInt(const std::map<std::string, std::string>& fields, const char* key, int& out) {
    auto it = fields.find(key);
    if (it == fields.end() || it->second.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(it->second.c_str(), &end, 10);
    // No digits at all is a failure, but "12px" reads as 12. The limits keep the value inside int,
    // and they also reject the extreme values strtol returns on overflow.
    if (end == it->second.c_str() || v < -1000000 || v > 1000000000) return false;
    out = static_cast<int>(v);
    return true;
}

std::string folderOf(const std::string& path) {
    // The slash is kept so a file name can be appended: "fonts/a.fnt" gives "fonts/", and a bare
    // name gives an empty folder.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

// Fields are filled while reading, so a false result can leave the object partly filled; get
// discards it then.
bool BMFontConfiguration::parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    bool haveCommon = false;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // getline cuts at the line feed only, and the carriage return of a Windows line end would
        // stick to the last value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t tagEnd = line.find_first_of(" \t");
        const std::string tag = line.substr(0, tagEnd);
        // A tag with nothing after it has no fields to read.
        if (tagEnd == std::string::npos) continue;
        const auto fields = fieldsOf(line, tagEnd == std::string::npos ? line.size() : tagEnd);
        if (tag == "common") {
            // A line height of zero or less counts as having no common line.
            haveCommon = readInt(fields, "lineHeight", _lineHeight) && _lineHeight > 0;
            // Without a base the baseline falls at the bottom of the line.
            if (!readInt(fields, "base", _base)) _base = _lineHeight;
        } else if (tag == "page") {
            // Starting at -1 keeps a page line without an id from passing as page 0.
            int id = -1;
            readInt(fields, "id", id);
            auto file = fields.find("file");
            if (id == 0 && file != fields.end()) _pageFile = file->second;
        } else if (tag == "char") {
            int id = -1;
            Glyph g;
            int page = 0;
            readInt(fields, "page", page);
            // The id must lie within the Unicode range, which ends at 0x10FFFF. One bad record is
            // skipped and the rest of the font is still used.
            if (!readInt(fields, "id", id) || id < 0 || id > 0x10FFFF || !readInt(fields, "x", g.x) ||
                !readInt(fields, "y", g.y) || !readInt(fields, "width", g.width) ||
                !readInt(fields, "height", g.height) || !readInt(fields, "xadvance", g.xAdvance) ||
                g.width < 0 || g.height < 0 || g.x < 0 || g.y < 0) {
                debugLog("BMFontConfiguration: line %d: unusable char record", lineNumber);
                continue;
            }
            // The offsets are optional and stay 0 when absent.
            readInt(fields, "xoffset", g.xOffset);
            readInt(fields, "yoffset", g.yOffset);
            if (page != 0) continue; // one page is all the label draws from
            _glyphs[static_cast<char32_t>(id)] = g;
        } else if (tag == "kerning") {
            // A pair missing one of its three numbers is dropped without a log line.
            int first = -1, second = -1, amount = 0;
            if (readInt(fields, "first", first) && readInt(fields, "second", second) &&
                readInt(fields, "amount", amount) && first >= 0 && second >= 0)
                _kernings[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] = amount;
        }
    }
    // The checks run in a fixed order, so error names just the first thing that is lacking.
    if (!haveCommon) {
        error = "no common line with a line height";
        return false;
    }
    if (_pageFile.empty()) {
        error = "no page 0";
        return false;
    }
    if (_glyphs.empty()) {
        error = "no glyphs";
        return false;
    }
    return true;
}

const BMFontConfiguration* BMFontConfiguration::get(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    // A missing file is not put in the cache, so a font that appears later can still be loaded.
    if (!files->isFileExist(fntFile)) {
        debugLog("BMFontConfiguration: no bitmap font \"%s\"", fntFile.c_str());
        FileUtils::reportMissingResource("font", fntFile);
        return nullptr;
    }
    // Keying by the resolved path lets two names for one file share an entry.
    const std::string path = files->fullPathForFilename(fntFile);
    auto& cache = configurations();
    // The entry may hold null from an earlier failure, which is returned without parsing or
    // logging again.
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    auto config = std::make_unique<BMFontConfiguration>();
    std::string error;
    // Success guarantees a page name that is not empty, which front() below relies on. For
    // "fonts/a.fnt" a page "a.png" then becomes "fonts/a.png".
    if (!config->parse(files->getStringFromFile(path), error)) {
        debugLog("BMFontConfiguration: \"%s\" is unusable: %s", path.c_str(), error.c_str());
        cache.emplace(path, nullptr);
        return nullptr;
    }
    // The page is named relative to the .fnt.
    if (config->_pageFile.front() != '/') config->_pageFile = folderOf(path) + config->_pageFile;
    // The map owns the font through a unique_ptr, so adding other fonts does not move it.
    return cache.emplace(path, std::move(config)).first->second.get();
}

void BMFontConfiguration::purgeAll() {
    // This also forgets failed fonts, so the next get tries them again.
    configurations().clear();
}

const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(char32_t code) const {
    auto it = _glyphs.find(code);
    return it == _glyphs.end() ? nullptr : &it->second;
}

int BMFontConfiguration::kerning(char32_t left, char32_t right) const {
    if (_kernings.empty()) return 0;
    // The order of the pair matters: a kerning for A then V says nothing about V then A.
    auto it = _kernings.find({left, right});
    return it == _kernings.end() ? 0 : it->second;
}

} // namespace engine
