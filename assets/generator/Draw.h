// Small cairo helpers shared by every drawing: colours, paths, outlined fills.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <utility>

namespace assetgen {

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;
};

constexpr Rgb rgb(unsigned hex, double alpha = 1.0) {
    return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, alpha};
}

Rgb mix(Rgb a, Rgb b, double t);
Rgb withAlpha(Rgb c, double alpha);
Rgb darker(Rgb c, double amount = 0.3);
Rgb lighter(Rgb c, double amount = 0.3);

void setColor(cairo_t* cr, Rgb c);

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void circlePath(cairo_t* cr, double cx, double cy, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg);
void polygonPath(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);

// These consume the current path.
void fillPath(cairo_t* cr, Rgb fill);
void strokePath(cairo_t* cr, Rgb outline, double lineWidth);
void fillAndStroke(cairo_t* cr, Rgb fill, Rgb outline, double lineWidth);

void line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb color, double lineWidth);
// Fills the whole current clip with a top-to-bottom gradient between the two rows.
void verticalGradient(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom);

// A deterministic pseudo-random sequence, so the drawings come out the same on every build.
class Random {
public:
    explicit Random(unsigned seed) : _state(seed * 2654435761u + 1u) {
        if (_state == 0) _state = 1; // xorshift never leaves zero
    }
    double next(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    unsigned _state;
};

} // namespace assetgen
