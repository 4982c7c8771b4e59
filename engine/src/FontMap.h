// Resolves the TrueType font names the game writes ("UVNBaiSau_R.TTF") to font files: the
// resources' "fonts/fontmap.plist" first, then a real file of that name in the search
// paths, then DejaVu Sans with a log line.
#pragma once

#include <string>

namespace engine {

class FontMap {
public:
    // The font every unresolved name falls back to (Debian's fonts-dejavu-core).
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // An absolute path of a font file; the fallback (reported as a missing resource, once
    // per name) when nothing matches.
    static std::string resolve(const std::string& fontName);
    // Forgets the map and the answers given (after the search paths changed, say).
    static void reset();
};

} // namespace engine
