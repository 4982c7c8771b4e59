// Applies the game's resource lists to the engine's file utilities and frame cache.
#include "app/GameResources.h"

#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"

namespace GameResources {

void useSearchPaths() {
    engine::FileUtils::getInstance()->setSearchPaths(
        std::vector<std::string>(kSearchPaths.begin(), kSearchPaths.end()));
}

void addSearchPaths() {
    for (const char* path : kSearchPaths) engine::FileUtils::getInstance()->addSearchPath(path);
}

void addGameSheets() {
    for (const char* sheet : kGameSheets)
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

} // namespace GameResources
