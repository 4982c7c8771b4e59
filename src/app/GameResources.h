// The one list of the game's resources: the search paths, the sheets, the textures the loading
// scene loads and the sounds it preloads. The launch, the loading scene, the desktop demo, the
// tests and the benchmarks all take their names from here.
#pragma once

#include <array>

namespace GameResources {

// Folders under the resource root, in search order.
inline constexpr std::array<const char*, 3> kSearchPaths = {"iphone-hd", "Sound", "fonts"};
// The splash's sheet, registered at launch.
inline constexpr const char* kSplashSheet = "loadingscene.plist";
// The game's sheets, over the textures the loading scene loads.
inline constexpr std::array<const char*, 4> kGameSheets = {"vornel47.plist", "vornel47_2.plist",
                                                           "vornel47_3.plist", "vornel47_4.plist"};
// The cross-promotion sheet; its texture loads on demand.
inline constexpr const char* kPromotionSheet = "quangcao.plist";
// Loaded asynchronously by the loading scene, in this order.
inline constexpr std::array<const char*, 8> kLoadingTextures = {
    "bg.jpg",         "vornel47.png",  "vornel47_2.png", "vornel47_3.png",
    "vornel47_4.png", "warning 1.png", "warning 2.png",  "warning 3.png"};
// Preloaded by the loading scene, the background tune through the effect preloader too.
inline constexpr std::array<const char*, 5> kPreloadedSounds = {"die-effect.wav", "fire-effect.wav",
                                                                "jump.wav", "object-destroy-1.wav", "bg.mp3"};

// Replaces the engine's search paths with the game's (the launch).
void useSearchPaths();
// Appends the game's search paths to the engine's (tests keep their own folder first).
void addSearchPaths();
// Registers the four game sheets with the sprite-frame cache.
void addGameSheets();

} // namespace GameResources
