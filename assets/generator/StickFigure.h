// Stick figures: a jointed skeleton in figure units, posed for standing, walking and running,
// and drawn limb by limb so that hats, guns and dresses can go between the layers.
#pragma once

#include <cairo.h>

#include "Draw.h"

namespace assetgen {

struct Vec2d {
    double x = 0;
    double y = 0;
};

inline Vec2d operator+(Vec2d a, Vec2d b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2d operator-(Vec2d a, Vec2d b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2d operator*(Vec2d a, double k) {
    return {a.x * k, a.y * k};
}

// Figure units: ground at y = 0, y upwards, facing +x; a standing figure is 1 tall.
// "Near" limbs are drawn in front of the torso, "far" ones behind it.
struct Skeleton {
    Vec2d hip, shoulder, neck, head;
    double headRadius = 0.1;
    Vec2d kneeFar, footFar, kneeNear, footNear;
    Vec2d elbowFar, handFar, elbowNear, handNear;
};

// Joint angles in degrees from straight down; positive swings towards the facing side. A knee
// fold bends the shin backwards, an elbow fold the forearm forwards.
struct Stride {
    double lean = 0; // torso, from vertical
    double thighFar = 0, kneeFar = 0, thighNear = 0, kneeNear = 0;
    double armFar = 0, elbowFar = 0, armNear = 0, elbowNear = 0;
};

Skeleton pose(const Stride& stride);
// Moves the skeleton up or down so that its lower foot stands on y = 0.
Skeleton grounded(Skeleton skeleton);

Stride standStride();
Stride walkStride(double phase); // one full step of both legs per 2π
Stride runStride(double phase);

enum class Face { None, Calm, Angry, Sad };

struct FigureLook {
    Rgb body;
    Rgb head;
    Rgb headRing;
    Rgb eyes{1, 1, 1, 1};
    Face face = Face::Calm;
    double line = 0.065; // limb thickness in figure units
};

// Saves the cairo state and maps figure units onto the canvas: the figure's x = 0 over cx,
// its ground on canvasGroundY, `scale` pixels per unit. Pair with endFigure.
void beginFigure(cairo_t* cr, double cx, double canvasGroundY, double scale);
void endFigure(cairo_t* cr);

void drawLimb(cairo_t* cr, Vec2d a, Vec2d b, Vec2d c, Rgb color, double width);
void drawFarLimbs(cairo_t* cr, const Skeleton& s, const FigureLook& look);
void drawTorso(cairo_t* cr, const Skeleton& s, const FigureLook& look);
void drawNearLeg(cairo_t* cr, const Skeleton& s, const FigureLook& look);
void drawHead(cairo_t* cr, const Skeleton& s, const FigureLook& look);
void drawNearArm(cairo_t* cr, const Skeleton& s, const FigureLook& look);
// All layers, back to front.
void drawFigure(cairo_t* cr, const Skeleton& s, const FigureLook& look);

} // namespace assetgen
