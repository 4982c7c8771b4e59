// The sprite-frame cache and the sheet plist reader. Geometry strings are "{x,y}" and
// "{{x,y},{w,h}}"; a frame whose strings do not parse is skipped with a log line.
#include "engine/SpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Turns sprite sheets into named frames and looks them up. Loading a sheet reads its plist,
// chooses and loads the texture, and passes both to addSpriteFramesWithDictionary, which parses
// the entries and stores the usable ones. _frames holds a reference to each stored frame, while
// _framesOfSheet and _loadedSheets record what came from where, so that a sheet is not loaded
// twice and can be removed as a whole. The shared instance is made on first use and lasts until
// destroyInstance.
SpriteFrameCache* s_instance = nullptr;

// The numbers of a geometry string, in order, whatever the braces; false when there are
// not exactly `count` of them.
bool parseNumbers(const std::string& text, std::size_t count, std::vector<float>& out) {
    out.clear();
    const char* p = text.c_str();
    while (*p) {
        // Separators are skipped wherever they stand, so "{{2,4},{30,40}}" and "2 4 30 40" both
        // give 2, 4, 30 and 40.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float value = std::strtof(p, &end);
        // strtof leaves end at p when there is no number. Without this exit the loop would stay on
        // the same character forever.
        if (end == p) return false;
        out.push_back(value);
        p = end;
    }
    return out.size() == count;
}

bool parseRect(const Value& value, Rect& rect) {
    std::vector<float> n;
    if (value.getType() != Value::Type::String || !parseNumbers(value.asString(), 4, n)) return false;
    // The output is written only after the whole string has parsed, so a failure leaves the
    // caller's rectangle as it was.
    rect = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool parseVec2(const Value& value, Vec2& point) {
    std::vector<float> n;
    if (value.getType() != Value::Type::String || !parseNumbers(value.asString(), 2, n)) return false;
    point = Vec2(n[0], n[1]);
    return true;
}

bool parseSize(const Value& value, Size& size) {
    Vec2 point;
    if (!parseVec2(value, point)) return false;
    size = Size(point.x, point.y);
    return true;
}

// The pointer refers into the map and is valid only as long as the map and that entry exist.
const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // The slash is kept so that a file name can be appended directly: "ui/hud.plist" gives "ui/",
    // and "hud.plist" gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_instance) s_instance = new SpriteFrameCache();
    return s_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() {
    for (auto& [name, frame] : _frames) frame->release();
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addSpriteFramesWithFile(plist, "");
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // Sheets are known by the name passed in, not by their full path. A second call with the same
    // name does nothing, even with another textureFile.
    if (_loadedSheets.count(plist)) return;
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty()) {
        FileUtils::reportMissingResource("sprite sheet", plist);
        return;
    }
    const ValueMap dictionary = files->getValueMapFromFile(fullPath);
    const Value* frames = find(dictionary, "frames");
    if (!frames || frames->getType() != Value::Type::Map) {
        debugLog("SpriteFrameCache: \"%s\" has no frames; ignored", plist.c_str());
        return;
    }
    // The first name found wins: the caller's argument, then textureFileName, then
    // realTextureFileName, and last a name derived from the plist.
    std::string textureName = textureFile;
    if (textureName.empty()) {
        if (const Value* metadata = find(dictionary, "metadata");
            metadata && metadata->getType() == Value::Type::Map) {
            const ValueMap& meta = metadata->asValueMap();
            if (const Value* name = find(meta, "textureFileName")) textureName = name->asString();
            if (textureName.empty())
                if (const Value* name = find(meta, "realTextureFileName")) textureName = name->asString();
        }
    }
    if (textureName.empty()) {
        // As sheet tools do without metadata: the plist's name with ".png".
        const auto dot = plist.find_last_of('.');
        // "ui/hud.plist" becomes "ui/hud.png" here and "hud.png" on the next line, since the
        // folder is put back below. Without a slash, npos + 1 wraps to 0 and the whole name stays.
        textureName = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
        textureName = textureName.substr(textureName.find_last_of('/') + 1);
    }
    std::string texturePath = textureName;
    // A relative name is taken from the plist's own folder, and this holds for a name given by the
    // caller as well.
    if (!textureName.empty() && textureName.front() != '/') texturePath = folderOf(fullPath) + textureName;
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        debugLog("SpriteFrameCache: no texture \"%s\" for \"%s\"", textureName.c_str(), plist.c_str());
        return;
    }
    addSpriteFramesWithDictionary(dictionary, texture, plist);
    // Only a sheet whose texture loaded is recorded, so a call that returned early can be repeated
    // later.
    _loadedSheets.insert(plist);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture,
                                                     const std::string& sheetName) {
    const Value* framesValue = find(dictionary, "frames");
    if (!framesValue || framesValue->getType() != Value::Type::Map || !texture) return;
    int format = 2;
    if (const Value* metadata = find(dictionary, "metadata");
        metadata && metadata->getType() == Value::Type::Map)
        if (const Value* f = find(metadata->asValueMap(), "format")) format = f->asInt();
    if (format != 2 && format != 3)
        debugLog("SpriteFrameCache: \"%s\" has format %d; reading it as format 2", sheetName.c_str(), format);

    const Size textureSize = texture->getContentSize();
    for (const auto& [name, entry] : framesValue->asValueMap()) {
        if (entry.getType() != Value::Type::Map) {
            debugLog("SpriteFrameCache: frame \"%s\" of \"%s\" is not a dictionary; skipped", name.c_str(),
                     sheetName.c_str());
            continue;
        }
        const ValueMap& frame = entry.asValueMap();
        Rect rect;
        Vec2 offset;
        Size sourceSize;
        bool rotated = false;
        bool ok = false;
        // A format 3 entry without "textureRect" falls through to the "frame" group of keys.
        if (format == 3 && find(frame, "textureRect")) {
            ok = parseRect(*find(frame, "textureRect"), rect);
            // The offset is optional, but one that is present and does not parse rejects the whole
            // frame.
            if (const Value* v = find(frame, "spriteOffset")) ok = ok && parseVec2(*v, offset);
            if (const Value* v = find(frame, "spriteSourceSize")) {
                ok = ok && parseSize(*v, sourceSize);
            } else {
                // Without a source size the picture counts as untrimmed.
                sourceSize = rect.size;
            }
            if (const Value* v = find(frame, "textureRotated")) rotated = v->asBool();
        } else if (const Value* f = find(frame, "frame")) {
            ok = parseRect(*f, rect);
            if (const Value* v = find(frame, "offset")) ok = ok && parseVec2(*v, offset);
            if (const Value* v = find(frame, "sourceSize")) {
                ok = ok && parseSize(*v, sourceSize);
            } else {
                sourceSize = rect.size;
            }
            if (const Value* v = find(frame, "rotated")) rotated = v->asBool();
        }
        if (!ok || rect.size.width < 0.0f || rect.size.height < 0.0f) {
            debugLog("SpriteFrameCache: frame \"%s\" of \"%s\" has bad geometry; skipped", name.c_str(),
                     sheetName.c_str());
            continue;
        }
        // The texture region a rotated frame occupies has its sides swapped.
        const float usedW = rotated ? rect.size.height : rect.size.width;
        const float usedH = rotated ? rect.size.width : rect.size.height;
        // This is only a log line; the frame is still added below.
        if (rect.origin.x < 0.0f || rect.origin.y < 0.0f || rect.origin.x + usedW > textureSize.width ||
            rect.origin.y + usedH > textureSize.height)
            debugLog("SpriteFrameCache: frame \"%s\" of \"%s\" reaches outside its %gx%g texture",
                     name.c_str(), sheetName.c_str(), static_cast<double>(textureSize.width),
                     static_cast<double>(textureSize.height));
        SpriteFrame* spriteFrame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, sourceSize);
        addSpriteFrame(spriteFrame, name);
        _framesOfSheet[sheetName].insert(name);
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedSheets.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // The cache takes its reference before it releases the old frame, so storing the same frame
    // again under its name cannot destroy it.
    frame->retain();
    auto [it, inserted] = _frames.emplace(name, frame);
    // emplace leaves an existing entry alone, so a repeated name has to be swapped by hand; the
    // newest frame wins.
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) debugLog("SpriteFrameCache: no frame \"%s\"", name.c_str());
    return frame;
}

// The silent lookup, for callers that report a missing frame themselves. The cache keeps its
// reference, so a caller that holds on to the frame must retain it.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    SpriteFrame* frame = it->second;
    _frames.erase(it);
    frame->release();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _framesOfSheet.find(plist);
    if (it != _framesOfSheet.end()) {
        // Names that were already removed one by one do no harm, as removal by name ignores
        // unknown ones.
        for (const std::string& name : it->second) removeSpriteFrameByName(name);
        _framesOfSheet.erase(it);
    }
    // Forgetting the sheet is what allows addSpriteFramesWithFile to load it again.
    _loadedSheets.erase(plist);
}

void SpriteFrameCache::removeSpriteFrames() {
    // The frames are moved out first, so the cache is already empty while they are being released.
    auto old = std::move(_frames);
    _frames.clear();
    for (auto& [name, frame] : old) frame->release();
    _framesOfSheet.clear();
    _loadedSheets.clear();
}

} // namespace engine
