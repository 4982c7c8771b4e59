// Rasterises a bitmap font (BMFont text format and its page picture) from a TrueType face.
#include "BitmapFontWriter.h"

#include <cairo.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "FontLibrary.h"
#include "SheetPacker.h"

namespace assetgen {

namespace {

// The letters of Vietnamese beyond ASCII, lower and upper case.
const char* const kVietnamese = "àáảãạăằắẳẵặâầấẩẫậèéẻẽẹêềếểễệìíỉĩịòóỏõọôồốổỗộơờớởỡợùúủũụưừứửữựỳýỷỹỵđ"
                                "ÀÁẢÃẠĂẰẮẲẴẶÂẦẤẨẪẬÈÉẺẼẸÊỀẾỂỄỆÌÍỈĨỊÒÓỎÕỌÔỒỐỔỖỘƠỜỚỞỠỢÙÚỦŨỤƯỪỨỬỮỰỲÝỶỸỴĐ";

// Decodes well-formed UTF-8. The lead byte's range gives the number of continuation bytes, its low
// bits start the code point, and each continuation byte adds six more bits. For example E1 BA BF
// takes 1, then 0x3A, then 0x3F, which makes U+1EBF.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        // The byte must be unsigned: where char is signed, bytes from 0x80 up would be negative
        // and pass for ASCII.
        unsigned char c = text[i];
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        // The test on i + k keeps a sequence cut off by the end of the text from reading past it.
        for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        out += cp;
        i += extra + 1;
    }
    return out;
}

// The inverse of decodeUtf8 up to U+FFFF. It has no four-byte form, and the two charsets below
// need none: U+1EBF becomes E1 BA BF.
std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

// Measured in the first pass of writeBitmapFont and read again when drawing. A width of 0 marks a
// character without ink, such as the space.
struct Glyph {
    char32_t id;
    int width = 0, height = 0;    // the cell on the page
    int xoffset = 0, yoffset = 0; // from the pen position and the line's top
    int xadvance = 0;
    cairo_text_extents_t ink{};
};

} // namespace

// Appends the words' characters in the order given and removes no duplicates, so "ascii ascii"
// would list each character twice. An empty description gives an empty result.
std::u32string charsetCodePoints(const std::string& charset) {
    std::u32string out;
    std::istringstream words(charset);
    std::string word;
    while (words >> word) {
        if (word == "ascii") {
            // The printable range 32 to 126, 95 characters; 127 is a control character.
            for (char32_t c = 32; c < 127; ++c) out += c;
        } else if (word == "vietnamese") {
            out += decodeUtf8(kVietnamese);
        } else {
            throw std::runtime_error("unknown charset \"" + word + "\"");
        }
    }
    return out;
}

// Works in two passes, because a glyph's place on the page is known only once all cells have been
// measured and packed. FontLibrary::init must have run before.
void writeBitmapFont(const BitmapFont& font, const std::string& folder) {
    constexpr int kOutline = 2;
    constexpr int kPad = 1; // room for anti-aliasing at the cell's edge
    constexpr int kSpacing = 2;

    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, font.pageWidth, font.pageHeight);
    cairo_t* cr = cairo_create(page);
    cairo_set_font_face(cr, FontLibrary::faceForFile(font.file));
    cairo_set_font_size(cr, font.size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // The baseline's distance from the line's top, with room for the outline above the tallest
    // letter. An ascent of 18.6 and a descent of 4.7 give a base of 21 and a line height of 28.
    const int base = int(std::ceil(fe.ascent)) + kOutline;
    const int lineHeight = int(std::ceil(fe.ascent + fe.descent)) + 2 * kOutline;

    std::vector<Glyph> glyphs;
    std::vector<FrameSize> cells;
    for (char32_t id : charsetCodePoints(font.charset)) {
        Glyph g;
        g.id = id;
        std::string utf8 = encodeUtf8(id);
        cairo_text_extents(cr, utf8.c_str(), &g.ink);
        g.xadvance = int(std::lround(g.ink.x_advance)) + 1;
        // A character without ink keeps zero size and offsets, and only its advance moves the pen.
        if (g.ink.width > 0 && g.ink.height > 0) {
            // Rounding outwards to whole pixels keeps all the ink inside the cell. A bearing of
            // 1.3 and a width of 8.2 give left 1 and right 10, hence xoffset -2 and a cell width
            // of 15.
            int left = int(std::floor(g.ink.x_bearing)),
                right = int(std::ceil(g.ink.x_bearing + g.ink.width));
            // y_bearing counts from the baseline and is negative above it; adding base turns it
            // into a distance from the line's top.
            int top = int(std::floor(base + g.ink.y_bearing)),
                bottom = int(std::ceil(base + g.ink.y_bearing + g.ink.height));
            g.xoffset = left - kOutline - kPad;
            g.yoffset = top - kOutline - kPad;
            g.width = right - left + 2 * (kOutline + kPad);
            g.height = bottom - top + 2 * (kOutline + kPad);
        }
        glyphs.push_back(g);
        // Characters without ink still take a 1x1 cell, so that cells, glyphs and packed.rects
        // share one index.
        cells.push_back({std::max(g.width, 1), std::max(g.height, 1)});
    }
    PackedSheet packed = packShelves(cells, font.pageWidth, kSpacing);
    if (packed.height > font.pageHeight || packed.width > font.pageWidth) {
        cairo_destroy(cr);
        cairo_surface_destroy(page);
        throw std::runtime_error(font.name + ": the glyphs need " + std::to_string(packed.width) + "x" +
                                 std::to_string(packed.height) + ", more than the page size of the manifest");
    }

    std::ostringstream fnt;
    fnt << "info face=\"" << font.file.substr(0, font.file.rfind('.')) << "\" size=" << font.size
        << " bold=" << (font.file.find("Bold") != std::string::npos ? 1 : 0)
        << " italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << kSpacing
        << "," << kSpacing << " outline=" << kOutline << "\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << font.pageWidth
        << " scaleH=" << font.pageHeight
        << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    fnt << "page id=0 file=\"" << font.page << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    // Mitred joins would spike past the outline width at sharp corners and could leave the cell.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        Glyph& g = glyphs[i];
        const PackedRect& r = packed.rects[i];
        int x = g.width > 0 ? r.x : 0, y = g.width > 0 ? r.y : 0;
        if (g.width > 0) {
            std::string utf8 = encodeUtf8(g.id);
            // The offsets run from the pen to the cell's corner, so subtracting them puts that
            // corner at (x, y). With x = 20 and xoffset = -2 the pen stands at 22.
            cairo_move_to(cr, x - g.xoffset, y + base - g.yoffset);
            cairo_text_path(cr, utf8.c_str());
            cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 1);
            // A stroke is centred on the path, so twice the outline width leaves kOutline pixels
            // outside the letter. The white fill comes second and covers the inner half.
            cairo_set_line_width(cr, 2 * kOutline);
            cairo_stroke_preserve(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_fill(cr);
        }
        fnt << "char id=" << std::uint32_t(g.id) << " x=" << x << " y=" << y << " width=" << g.width
            << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    fnt << "kernings count=0\n";
    cairo_destroy(cr);

    std::string pagePath = folder + "/" + font.page;
    cairo_status_t status = cairo_surface_write_to_png(page, pagePath.c_str());
    cairo_surface_destroy(page);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + pagePath);
    // The description is written only after the page picture has succeeded.
    std::ofstream out(folder + "/" + font.name, std::ios::binary);
    out << fnt.str();
    if (!out) throw std::runtime_error("cannot write " + folder + "/" + font.name);
}

} // namespace assetgen
