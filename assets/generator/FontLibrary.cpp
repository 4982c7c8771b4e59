// The DejaVu faces the drawings and the bitmap font use, loaded once through FreeType.
#include "FontLibrary.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <stdexcept>

namespace assetgen {

namespace {

struct Library {
    FT_Library freetype = nullptr;
    std::string dir;
    // Faces live as long as the process: cairo keeps using the FreeType face behind each.
    std::map<std::string, cairo_font_face_t*> faces;
};

// A local static is built on first use, so no start-up order between source files matters.
Library& library() {
    static Library instance;
    return instance;
}

} // namespace

// Can be called again: FreeType starts only once, and faces already cached under a file name are
// kept even when the folder changes.
void FontLibrary::init(const std::string& fontDir) {
    Library& lib = library();
    if (!lib.freetype && FT_Init_FreeType(&lib.freetype) != 0)
        throw std::runtime_error("FreeType cannot start");
    lib.dir = fontDir;
    // An empty folder stays empty, which leaves the file names relative to the working directory.
    if (!lib.dir.empty() && lib.dir.back() != '/') lib.dir += '/';
    // Loading both faces now reports a missing font before any drawing starts.
    faceForFile("DejaVuSans.ttf");
    faceForFile("DejaVuSans-Bold.ttf");
}

// The cache keeps ownership of the returned face, so callers must not destroy it. A file that
// fails to load is not cached, and the next call tries it again.
cairo_font_face_t* FontLibrary::faceForFile(const std::string& fileName) {
    Library& lib = library();
    auto found = lib.faces.find(fileName);
    if (found != lib.faces.end()) return found->second;
    if (!lib.freetype) throw std::runtime_error("fonts used before FontLibrary::init");
    FT_Face ftFace = nullptr;
    std::string path = lib.dir + fileName;
    if (FT_New_Face(lib.freetype, path.c_str(), 0, &ftFace) != 0)
        throw std::runtime_error("cannot load font " + path + " (fonts-dejavu-core, scripts/setup)");
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    lib.faces.emplace(fileName, face);
    return face;
}

cairo_font_face_t* FontLibrary::face(FontWeight weight) {
    return faceForFile(weight == FontWeight::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

const std::string& FontLibrary::fontDir() {
    return library().dir;
}

void drawCentredText(cairo_t* cr, const std::string& utf8, TextStyle style, double cx, double cy,
                     double maxWidth) {
    // The save and restore pair keeps the caller's font, colour and line settings unchanged.
    cairo_save(cr);
    cairo_set_font_face(cr, FontLibrary::face(style.weight));
    cairo_set_font_size(cr, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    double fit = maxWidth - style.outlineWidth;
    // Text width grows roughly in step with size, so one proportional step is enough: without an
    // outline, text 284 wide at size 12 drops to size 6 for a maxWidth of 142. The extents are
    // measured again because the centring below uses them.
    if (maxWidth > 0 && ext.width > fit) {
        style.size *= fit / ext.width;
        cairo_set_font_size(cr, style.size);
        cairo_text_extents(cr, utf8.c_str(), &ext);
    }
    // Centre the ink box, not the advance box, so capitals sit in the middle.
    double x = cx - ext.width / 2 - ext.x_bearing;
    // y_bearing is negative for ink above the baseline: ink 14 high with bearing -14 puts the
    // baseline at cy + 7.
    double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, utf8.c_str());
    if (style.outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, style.outline);
        // Doubled because half of the stroke falls inside the letters, where the fill is painted
        // over it.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace assetgen
