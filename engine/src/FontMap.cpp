// Font-name resolution through the generated font map.
#include "FontMap.h"

#include <sys/stat.h>

#include <map>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Value.h"

namespace engine {

namespace {

// Turns font names into file paths and remembers the answers. Each resolve() call first looks for
// the font map and, if its path has changed, loads the new one and drops the old answers. A name
// not yet answered is tried as an absolute path, as a key in the map and as a file in the search
// paths, before the fallback font is used. The shared state has no lock, so calls must not overlap
// between threads.
struct State {
    std::string mapPath; // the fontmap.plist the answers came from
    ValueMap map;
    std::map<std::string, std::string> answers;
};

State& state() {
    static State s;
    return s;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string findFontMap() {
    FileUtils* files = FileUtils::getInstance();
    for (const char* name : {"fonts/fontmap.plist", "fontmap.plist"}) {
        if (files->isFileExist(name)) return files->fullPathForFilename(name);
    }
    return "";
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string FontMap::resolve(const std::string& fontName) {
    State& s = state();
    const std::string mapPath = findFontMap();
    if (mapPath != s.mapPath) {
        s.mapPath = mapPath;
        s.map = mapPath.empty() ? ValueMap() : FileUtils::getInstance()->getValueMapFromFile(mapPath);
        s.answers.clear();
    }
    if (auto it = s.answers.find(fontName); it != s.answers.end()) return it->second;

    std::string found;
    if (!fontName.empty() && fontName.front() == '/' && isRegularFile(fontName)) found = fontName;
    if (found.empty()) {
        // The full name is tried before its last part: "ui/Title.ttf" is looked up as such, then
        // as "Title.ttf".
        for (const std::string& key : {fontName, baseName(fontName)}) {
            auto entry = s.map.find(key);
            if (entry == s.map.end()) continue;
            std::string path = entry->second.asString();
            if (isRegularFile(path)) {
                found = path;
                break;
            }
            debugLog("FontMap: \"%s\" maps to \"%s\", which does not exist", key.c_str(), path.c_str());
        }
    }
    if (found.empty() && !fontName.empty() && fontName.front() != '/' &&
        FileUtils::getInstance()->isFileExist(fontName))
        found = FileUtils::getInstance()->fullPathForFilename(fontName);
    if (found.empty()) {
        debugLog("FontMap: no font \"%s\"; using DejaVu Sans", fontName.c_str());
        FileUtils::reportMissingResource("font", fontName);
        found = kFallbackFont;
    }
    // Fallback answers are stored as well, which keeps a missing font from being reported on each
    // call.
    s.answers.emplace(fontName, found);
    return found;
}

// An answer found through the search paths outlives a change of those paths while the font map
// stays the same, so such a change needs this call.
void FontMap::reset() {
    State& s = state();
    s.mapPath.clear();
    s.map.clear();
    s.answers.clear();
}

} // namespace engine
