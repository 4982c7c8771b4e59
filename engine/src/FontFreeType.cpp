// FreeType faces and their glyph caches.
#include "FontFreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {

// Opens font files with FreeType, reads their line metrics and renders glyphs on demand. get()
// finds or creates one object for each pair of path and pixel size; its glyph() then fills a
// second cache, by character, which advance() reads too. The faces share one library handle,
// created on first use; if that fails, get() returns null for fonts not already cached. FreeType's
// measures arrive in fixed point and leave as float pixels.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            debugLog("FontFreeType: FreeType did not initialise; labels will be empty");
            l = nullptr;
        }
        return l;
    }();
    return lib;
}

std::map<std::pair<std::string, int>, std::unique_ptr<FontFreeType>>& faces() {
    static std::map<std::pair<std::string, int>, std::unique_ptr<FontFreeType>> cache;
    return cache;
}

// The low six bits are the fraction: 96 becomes 1.5 pixels.
float fromFixed(FT_Pos value) {
    return static_cast<float>(value) / 64.0f;
}

} // namespace

// Owns the FreeType face, so early returns in get() and the clearing of the cache both release it.
struct FontFreeType::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

FontFreeType* FontFreeType::get(const std::string& fontPath, int pixelSize) {
    // Clamped before the key is made, so sizes 0 and 1 share one entry.
    if (pixelSize < 1) pixelSize = 1;
    auto key = std::make_pair(fontPath, pixelSize);
    auto& cache = faces();
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    FT_Library lib = library();
    if (!lib) return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face->face) != 0) {
        debugLog("FontFreeType: \"%s\" is not a font that can be opened", fontPath.c_str());
        // Cleared so that the destructor does not hand FreeType a face that was never opened.
        // Failures are not cached: the next call tries the file again.
        face->face = nullptr;
        return nullptr;
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    if (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        debugLog("FontFreeType: \"%s\" has no size %d", fontPath.c_str(), pixelSize);
        return nullptr;
    }
    std::unique_ptr<FontFreeType> font(new FontFreeType(fontPath, pixelSize, std::move(face)));
    FontFreeType* raw = font.get();
    cache.emplace(std::move(key), std::move(font));
    return raw;
}

void FontFreeType::purgeAll() {
    faces().clear();
}

FontFreeType::FontFreeType(std::string path, int pixelSize, std::unique_ptr<Face> face)
    : _path(std::move(path)), _pixelSize(pixelSize), _face(std::move(face)) {
    const FT_Size_Metrics& m = _face->face->size->metrics;
    _ascender = fromFixed(m.ascender);
    _descender = std::fabs(fromFixed(m.descender));
    _lineHeight = fromFixed(m.height);
    // A font may state a line height below its own extent. With ascender 15, descender 4 and
    // height 17, the result is 19, so that neighbouring lines do not overlap.
    if (_lineHeight < _ascender + _descender) _lineHeight = _ascender + _descender;
}

FontFreeType::~FontFreeType() = default;

bool FontFreeType::hasGlyph(char32_t code) const {
    return FT_Get_Char_Index(_face->face, code) != 0;
}

// The reference stays valid as more glyphs are added, because unordered_map does not move its
// elements; purgeAll() ends it.
const FontFreeType::Glyph& FontFreeType::glyph(char32_t code) {
    if (auto it = _glyphs.find(code); it != _glyphs.end()) return it->second;
    Glyph g;
    FT_Face face = _face->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        g.advance = fromFixed(slot->advance.x);
        const FT_Bitmap& bitmap = slot->bitmap;
        // Only grey bitmaps are copied. A glyph without pixels, such as a space, keeps its advance
        // and an empty bitmap.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.width > 0 && bitmap.rows > 0) {
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(bitmap.width);
            g.rows = static_cast<int>(bitmap.rows);
            g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
            for (int y = 0; y < g.rows; ++y) {
                // Rows in FreeType's buffer are `pitch` bytes apart, which can exceed the width;
                // the copy is packed without padding.
                const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
                std::copy(row, row + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
            }
        }
    } else {
        debugLog("FontFreeType: glyph U+%04X of \"%s\" did not load", static_cast<unsigned>(code),
                 _path.c_str());
    }
    // A glyph that failed to load is stored too, blank and with advance 0, so it is logged once
    // rather than on each use.
    return _glyphs.emplace(code, std::move(g)).first->second;
}

float FontFreeType::kerning(char32_t left, char32_t right) {
    FT_Face face = _face->face;
    if (!FT_HAS_KERNING(face)) return 0.0f;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_DEFAULT, &delta) != 0)
        return 0.0f;
    return fromFixed(delta.x);
}

} // namespace engine
