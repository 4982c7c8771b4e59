// The asset manifest as the tests read it: every name with its kind, folder and size.
#pragma once

#include <string>
#include <vector>

namespace assets_test {

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::string anim; // frames of one animation share it
};

struct Sheet {
    std::string name; // without ".plist"
    std::vector<Picture> frames;
};

struct Manifest {
    std::string pictureFolder, soundFolder, fontFolder;
    std::vector<Sheet> sheets;
    std::vector<Picture> files; // loose pictures, including the frames that are also files
    std::vector<std::string> truetype;
    std::vector<std::string> bitmapFonts;
    std::vector<std::string> bitmapFontPages;
    std::vector<std::string> sounds;
};

// The build's manifest (VORNEL_ASSET_MANIFEST); fails the calling test when unreadable.
const Manifest& manifest();

// The build's resource root (VORNEL_RESOURCES_DIR), ending in a separator.
std::string resourceRoot();

} // namespace assets_test
