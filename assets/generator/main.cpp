// vornel_assetgen: draws every picture, sheet, font and sound of the manifest into the
// resource folders, or a contact sheet of all the art.
//
//   vornel_assetgen --manifest M --out DIR [--font-dir DIR] [--lame PATH]
//   vornel_assetgen --manifest M --contact-sheet OUT.png [--group NAME] [--box PIXELS] [--font-dir DIR]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "AssetBuilder.h"
#include "ContactSheet.h"
#include "FontLibrary.h"
#include "Manifest.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: vornel_assetgen --manifest FILE (--out DIR | --contact-sheet FILE [--group "
                         "NAME] [--box PIXELS])\n"
                         "                       [--font-dir DIR] [--lame PATH]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string manifestPath, outDir, contactSheet, group, lame = "lame";
    int box = 150;
    std::string fontDir = "/usr/share/fonts/truetype/dejavu";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        std::string value = argv[++i];
        if (arg == "--manifest")
            manifestPath = value;
        else if (arg == "--out")
            outDir = value;
        else if (arg == "--contact-sheet")
            contactSheet = value;
        else if (arg == "--group")
            group = value;
        else if (arg == "--font-dir")
            fontDir = value;
        else if (arg == "--box")
            box = std::max(16, std::atoi(value.c_str()));
        else if (arg == "--lame")
            lame = value;
        else
            return usage();
    }
    if (manifestPath.empty() || (outDir.empty() == contactSheet.empty())) return usage();
    try {
        assetgen::Manifest manifest = assetgen::loadManifest(manifestPath);
        assetgen::FontLibrary::init(fontDir);
        if (!contactSheet.empty())
            assetgen::writeContactSheet(manifest, contactSheet, group, box);
        else
            assetgen::AssetBuilder(manifest, outDir, lame).build();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vornel_assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
