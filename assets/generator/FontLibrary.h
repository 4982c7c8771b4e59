// The DejaVu faces the drawings and the bitmap font use, loaded once through FreeType.
#pragma once

#include <cairo.h>

#include <string>

#include "Draw.h"

namespace assetgen {

enum class FontWeight { Regular, Bold };

class FontLibrary {
public:
    // Loads "DejaVuSans.ttf" and "DejaVuSans-Bold.ttf" from the folder; throws when missing.
    static void init(const std::string& fontDir);
    static cairo_font_face_t* face(FontWeight weight);
    // Loads another file of the folder (the bitmap font's source); cached by name.
    static cairo_font_face_t* faceForFile(const std::string& fileName);
    static const std::string& fontDir();
};

struct TextStyle {
    FontWeight weight = FontWeight::Bold;
    double size = 20;
    Rgb fill{1, 1, 1, 1};
    Rgb outline{0, 0, 0, 0};
    double outlineWidth = 0;
};

// Draws one line centred on (cx, cy); shrinks the size until it fits maxWidth (0: no limit).
void drawCentredText(cairo_t* cr, const std::string& utf8, TextStyle style, double cx, double cy,
                     double maxWidth = 0);

} // namespace assetgen
