// Small cairo helpers shared by every drawing.
#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Blends all four channels, alpha included: t = 0 gives a and t = 1 gives b. Nothing clamps t.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgb withAlpha(Rgb c, double alpha) {
    c.a = alpha;
    return c;
}

Rgb darker(Rgb c, double amount) {
    return mix(c, Rgb{0, 0, 0, c.a}, amount);
}

Rgb lighter(Rgb c, double amount) {
    return mix(c, Rgb{1, 1, 1, c.a}, amount);
}

void setColor(cairo_t* cr, Rgb c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Capped at half the shorter side so that the corners cannot overlap: a 100 x 20 box with
    // radius 30 gets 10 and has round ends.
    double r = std::min({radius, w / 2, h / 2});
    // Without a new sub-path cairo_arc would draw a line from the previous current point. Between
    // the arcs that same behaviour supplies the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// Draws a unit circle under a scaled matrix. The matrix is restored before the caller strokes, so
// the line keeps an even width, while the path survives the restore. Neither radius may be 0,
// since cairo rejects a matrix that cannot be inverted.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg) {
    // Y grows downwards, so taking off a quarter turn makes the first tip point up at rotation 0.
    double start = rotationDeg * M_PI / 180 - M_PI / 2;
    cairo_new_sub_path(cr);
    // Outer and inner corners alternate: 5 points make 10 corners, 36 degrees apart.
    for (int k = 0; k < points * 2; ++k) {
        double radius = (k % 2 == 0) ? outer : inner;
        double angle = start + k * M_PI / points;
        double x = cx + radius * std::cos(angle);
        double y = cy + radius * std::sin(angle);
        if (k == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    cairo_new_sub_path(cr);
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

void fillPath(cairo_t* cr, Rgb fill) {
    setColor(cr, fill);
    cairo_fill(cr);
}

void strokePath(cairo_t* cr, Rgb outline, double lineWidth) {
    setColor(cr, outline);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

// The stroke comes last so that its inner half lies over the fill.
void fillAndStroke(cairo_t* cr, Rgb fill, Rgb outline, double lineWidth) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    strokePath(cr, outline, lineWidth);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb color, double lineWidth) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    strokePath(cr, color, lineWidth);
}

// Cairo extends the end colours, so rows above y0 are plain top and rows below y1 plain bottom.
void verticalGradient(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    // The context holds its own reference to the pattern; this drops only the local one.
    cairo_pattern_destroy(pattern);
}

double Random::next() {
    // xorshift32: good enough for scattering stars and stones.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // The low 24 bits are divided by 2^24, so the largest result stays just below 1.
    return (_state & 0xFFFFFF) / double(0x1000000);
}

} // namespace assetgen
