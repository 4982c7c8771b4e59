// One PNG that shows every picture and frame with its name.
#include "ContactSheet.h"

#include <algorithm>
#include <stdexcept>

#include "Draw.h"
#include "FontLibrary.h"
#include "PictureRenderer.h"

namespace assetgen {

namespace {

constexpr int kHeaderHeight = 44;

// Sizes in pixels, worked out once in writeContactSheet and the same for every cell.
struct Layout {
    int box; // the largest picture size shown unshrunk
    int cellWidth;
    int cellHeight; // the picture box and two lines of text
    int columns;    // as many as fit about 2000 pixels
};

// Borrows the entries from the manifest, which must outlive the group.
struct Group {
    std::string title;
    const std::vector<PictureEntry>* entries;
};

// Renders the picture at its full size and shrinks it only while painting. (x, y) is the cell's
// top left corner.
void drawCell(cairo_t* cr, const Layout& layout, const PictureEntry& e, double x, double y) {
    const int cellWidth = layout.cellWidth, box = layout.box;
    Surface picture = renderPicture(e.spec);
    const double w = e.spec.width, h = e.spec.height;
    // The cap of 1.0 keeps small pictures from being enlarged. With box 150 and cells 200 wide, a
    // 376 x 200 picture gets min(1, 0.5, 0.75) = 0.5 and is drawn at 188 x 100.
    const double scale = std::min({1.0, (cellWidth - 12) / w, box / h});
    const double pw = w * scale, ph = h * scale;
    const double px = x + (cellWidth - pw) / 2, py = y + 6 + (box - ph) / 2;
    // A checkerboard shows where the picture is transparent.
    cairo_save(cr);
    // The clip trims the squares that overrun the right and bottom edges. The restore below lifts
    // it before the border is drawn, which lies outside this rectangle.
    cairo_rectangle(cr, px, py, pw, ph);
    cairo_clip(cr);
    for (double cy = py; cy < py + ph; cy += 8)
        for (double cx = px; cx < px + pw; cx += 8) {
            bool dark = (int((cx - px) / 8) + int((cy - py) / 8)) % 2 == 1;
            cairo_rectangle(cr, cx, cy, 8, 8);
            fillPath(cr, dark ? rgb(0xd5dade) : rgb(0xf7f8f9));
        }
    // Translating before scaling keeps px and py in sheet pixels.
    cairo_translate(cr, px, py);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, px - 0.5, py - 0.5, pw + 1, ph + 1);
    strokePath(cr, rgb(0x90a4ae), 1);
    drawCentredText(cr, e.name, {FontWeight::Regular, 12, rgb(0x212121)}, x + cellWidth / 2.0, y + box + 18,
                    cellWidth - 8);
    std::string size = std::to_string(e.spec.width) + " x " + std::to_string(e.spec.height) +
                       (e.alsoFile ? " (also a file)" : "");
    drawCentredText(cr, size, {FontWeight::Regular, 10, rgb(0x78909c)}, x + cellWidth / 2.0, y + box + 34,
                    cellWidth - 8);
}

} // namespace

void writeContactSheet(const Manifest& manifest, const std::string& path, const std::string& onlyGroup,
                       int box) {
    // A box of 150 gives cells of 200 x 196 in 10 columns, and a box of 400 gives 4 columns. The
    // lower limit of 3 makes the sheet wider than 2000 pixels for large boxes.
    const Layout layout{box, box + 50, box + 46, std::clamp(2000 / (box + 50), 3, 10)};
    std::vector<Group> groups;
    for (const Sheet& s : manifest.sheets) groups.push_back({s.name + ".plist", &s.frames});
    groups.push_back({"pictures", &manifest.pictures});
    if (!onlyGroup.empty()) {
        // A sheet can be named with or without ".plist".
        std::erase_if(
            groups, [&](const Group& g) { return g.title != onlyGroup && g.title != onlyGroup + ".plist"; });
        if (groups.empty()) throw std::runtime_error("no group named \"" + onlyGroup + "\" in the manifest");
    }
    int height = 0;
    // Adding columns - 1 rounds the rows up: 23 entries in 10 columns need 3 rows. An empty group
    // takes only its header.
    for (const Group& g : groups)
        height += kHeaderHeight +
                  int((g.entries->size() + layout.columns - 1) / layout.columns) * layout.cellHeight;
    const int width = layout.columns * layout.cellWidth;
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_rectangle(cr, 0, 0, width, height);
    fillPath(cr, rgb(0xeceff1));
    double y = 0;
    for (const Group& g : groups) {
        cairo_rectangle(cr, 0, y, width, kHeaderHeight - 6);
        fillPath(cr, rgb(0x37474f));
        drawCentredText(cr, g.title, {FontWeight::Bold, 20, rgb(0xffffff)}, width / 2.0,
                        y + (kHeaderHeight - 6) / 2.0);
        y += kHeaderHeight;
        for (std::size_t k = 0; k < g.entries->size(); ++k)
            drawCell(cr, layout, (*g.entries)[k], double(k % layout.columns) * layout.cellWidth,
                     y + double(k / layout.columns) * layout.cellHeight);
        // Must advance by the same amounts as the height sum above, since the surface was sized
        // from it.
        y += double((g.entries->size() + layout.columns - 1) / layout.columns) * layout.cellHeight;
    }
    cairo_destroy(cr);
    writePng(sheet.get(), path);
}

} // namespace assetgen
