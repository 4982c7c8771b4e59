// Rasterises a bitmap font (BMFont text format and its page picture) from a TrueType face.
#pragma once

#include <string>

#include "Manifest.h"

namespace assetgen {

// Writes <folder>/<font.name> and <folder>/<font.page>: white glyphs with a dark outline, so
// that labels can tint them. Throws when the glyphs do not fit the manifest's page size.
void writeBitmapFont(const BitmapFont& font, const std::string& folder);

// The code points of a charset description ("ascii", "vietnamese", space-separated).
std::u32string charsetCodePoints(const std::string& charset);

} // namespace assetgen
