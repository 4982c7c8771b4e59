// Sprite frames by name, filled from sheet plists (format 2; format 3 tolerated). A sheet's
// texture is the file its metadata names, looked up beside the plist.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/Value.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // A missing or damaged plist, or a missing texture, adds nothing and logs. Adding the
    // same sheet twice is harmless; a frame name already present is replaced.
    void addSpriteFramesWithFile(const std::string& plist);
    // With a texture file of one's own instead of the metadata's.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture,
                                       const std::string& sheetName);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null, with a log line, for an unknown name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Null without a log line.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();

    std::unordered_map<std::string, SpriteFrame*> _frames; // retained
    std::unordered_map<std::string, std::unordered_set<std::string>> _framesOfSheet;
    std::unordered_set<std::string> _loadedSheets;
};

} // namespace engine
