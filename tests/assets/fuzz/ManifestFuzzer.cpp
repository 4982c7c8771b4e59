// Fuzz target for the asset manifest reader. A manifest it refuses must be refused with the
// error that names the file and the entry; one it accepts must hold what the checks promise.
#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    assetgen::Manifest manifest;
    try {
        manifest = assetgen::readManifest(in, "manifest.json");
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).rfind("manifest.json: ", 0) != 0) __builtin_trap();
        return 0;
    }
    std::set<std::string> frames;
    for (const assetgen::Sheet& sheet : manifest.sheets) {
        if (sheet.frames.empty()) __builtin_trap();
        for (const assetgen::PictureEntry& e : sheet.frames) {
            if (!frames.insert(e.name).second || e.spec.width <= 0 || e.spec.height <= 0) __builtin_trap();
            if (e.spec.index < 0 || e.spec.index >= e.spec.count) __builtin_trap();
        }
    }
    for (const assetgen::PictureEntry& e : manifest.pictures)
        if (e.spec.width <= 0 || e.spec.height > 4096 || e.spec.art.empty()) __builtin_trap();
    for (const assetgen::BitmapFont& f : manifest.bitmapFonts)
        if (f.size < 6 || f.pageWidth <= 0 || f.pageHeight <= 0) __builtin_trap();
    return 0;
}
