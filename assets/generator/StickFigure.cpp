// Stick figures: posing and drawing the jointed skeleton.
#include "StickFigure.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Lengths in figure units. Upright with straight legs they add up to about 1: hip at 0.49, neck at
// 0.78, head centre at 0.892 and crown at 0.992.
constexpr double kThigh = 0.25;
constexpr double kShin = 0.24;
constexpr double kTorso = 0.29;
constexpr double kUpperArm = 0.17;
constexpr double kForearm = 0.16;
constexpr double kHeadRadius = 0.1;

double rad(double deg) {
    return deg * M_PI / 180;
}

// A limb direction: angle from straight down, positive towards +x.
Vec2d down(double deg) {
    return {std::sin(rad(deg)), -std::cos(rad(deg))};
}

Vec2d up(double deg) {
    return {std::sin(rad(deg)), std::cos(rad(deg))};
}

} // namespace

// Works outwards from the hip, each joint being its parent plus a direction times a bone length,
// so the order of the lines matters. Bent legs leave the feet above y = 0, which grounded()
// corrects.
Skeleton pose(const Stride& st) {
    Skeleton s;
    s.hip = {0, kThigh + kShin};
    s.neck = s.hip + up(st.lean) * kTorso;
    // Slightly below the neck on the same leaning line, so the arms stay attached to the torso at
    // any lean.
    s.shoulder = s.hip + up(st.lean) * (kTorso - 0.035);
    s.headRadius = kHeadRadius;
    s.head = s.neck + up(st.lean * 1.3) * (kHeadRadius + 0.012);
    s.kneeFar = s.hip + down(st.thighFar) * kThigh;
    // Knee angles are subtracted and elbow angles added, so positive values fold both joints the
    // natural way: a thigh at 30 with a knee of 15 puts the shin at 15 degrees.
    s.footFar = s.kneeFar + down(st.thighFar - st.kneeFar) * kShin;
    s.kneeNear = s.hip + down(st.thighNear) * kThigh;
    s.footNear = s.kneeNear + down(st.thighNear - st.kneeNear) * kShin;
    s.elbowFar = s.shoulder + down(st.armFar) * kUpperArm;
    s.handFar = s.elbowFar + down(st.armFar + st.elbowFar) * kForearm;
    s.elbowNear = s.shoulder + down(st.armNear) * kUpperArm;
    s.handNear = s.elbowNear + down(st.armNear + st.elbowNear) * kForearm;
    return s;
}

Skeleton grounded(Skeleton s) {
    // Feet at 0.01 and 0.03 shift everything by −0.01: the lower one lands on the ground and the
    // other keeps its lift.
    Vec2d shift{0, -std::min(s.footFar.y, s.footNear.y)};
    // Lists every joint of Skeleton; a joint added there must be added here, or it would stay
    // behind when the figure moves.
    for (Vec2d* p : {&s.hip, &s.shoulder, &s.neck, &s.head, &s.kneeFar, &s.footFar, &s.kneeNear, &s.footNear,
                     &s.elbowFar, &s.handFar, &s.elbowNear, &s.handNear})
        *p = *p + shift;
    return s;
}

Stride standStride() {
    Stride st;
    st.thighFar = -5;
    st.thighNear = 5;
    st.kneeFar = st.kneeNear = 3;
    st.armFar = -12;
    st.armNear = 14;
    st.elbowFar = st.elbowNear = 12;
    return st;
}

// The far leg runs half a cycle behind the near one, and each arm swings against the leg on its
// side. At phase 0 both thighs hang straight, with the near knee folded by 40 degrees and the far
// one by 8, as the negative cosine is cut to 0.
Stride walkStride(double phase) {
    auto leg = [](double p, double& thigh, double& knee) {
        thigh = 22 * std::sin(p);
        knee = 8 + 32 * std::max(0.0, std::cos(p));
    };
    Stride st;
    st.lean = 3;
    leg(phase, st.thighNear, st.kneeNear);
    leg(phase + M_PI, st.thighFar, st.kneeFar);
    st.armNear = -22 * std::sin(phase);
    st.armFar = 22 * std::sin(phase);
    st.elbowNear = st.elbowFar = 18;
    return st;
}

Stride runStride(double phase) {
    // A leg folds most in mid-swing (thigh passing the hip forwards), least in the stance.
    auto leg = [](double p, double& thigh, double& knee) {
        thigh = 30 * std::sin(p);
        // The last term adds up to 8 degrees while the thigh trails: with the thigh at −30 the
        // knee folds by 23.
        knee = 15 + 70 * std::max(0.0, std::cos(p)) + 8 * std::max(0.0, -std::sin(p));
    };
    Stride st;
    st.lean = 12;
    leg(phase, st.thighNear, st.kneeNear);
    leg(phase + M_PI, st.thighFar, st.kneeFar);
    st.armNear = -42 * std::sin(phase);
    st.armFar = 42 * std::sin(phase);
    st.elbowNear = st.elbowFar = 80;
    return st;
}

// Translates before scaling, so cx and canvasGroundY are in pixels. The negative y scale turns the
// axis upwards, and everything drawn until endFigure, line widths included, is in figure units.
void beginFigure(cairo_t* cr, double cx, double canvasGroundY, double scale) {
    cairo_save(cr);
    cairo_translate(cr, cx, canvasGroundY);
    cairo_scale(cr, scale, -scale);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

void endFigure(cairo_t* cr) {
    cairo_restore(cr);
}

// Strokes both bones as one path, so that the joint at b is rounded and has no seam.
void drawLimb(cairo_t* cr, Vec2d a, Vec2d b, Vec2d c, Rgb color, double width) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    strokePath(cr, color, width);
}

void drawFarLimbs(cairo_t* cr, const Skeleton& s, const FigureLook& look) {
    // Far limbs a shade lighter, which reads as depth in flat art.
    Rgb far = lighter(look.body, 0.3);
    drawLimb(cr, s.shoulder, s.elbowFar, s.handFar, far, look.line);
    drawLimb(cr, s.hip, s.kneeFar, s.footFar, far, look.line);
}

void drawTorso(cairo_t* cr, const Skeleton& s, const FigureLook& look) {
    line(cr, s.hip.x, s.hip.y, s.neck.x, s.neck.y, look.body, look.line * 1.1);
}

void drawNearLeg(cairo_t* cr, const Skeleton& s, const FigureLook& look) {
    drawLimb(cr, s.hip, s.kneeNear, s.footNear, look.body, look.line);
}

void drawNearArm(cairo_t* cr, const Skeleton& s, const FigureLook& look) {
    drawLimb(cr, s.shoulder, s.elbowNear, s.handNear, look.body, look.line);
}

void drawHead(cairo_t* cr, const Skeleton& s, const FigureLook& look) {
    const double r = s.headRadius;
    circlePath(cr, s.head.x, s.head.y, r);
    fillAndStroke(cr, look.head, look.headRing, look.line * 0.7);
    // Without a face only the head disc and its ring are drawn.
    if (look.face == Face::None) return;

    // Eyes look the way the figure faces (+x), as in a three-quarter view.
    const Vec2d e1 = s.head + Vec2d{0.012, 0.012};
    const Vec2d e2 = s.head + Vec2d{0.058, 0.012};
    const Rgb ink = rgb(0x1b1b1b);
    if (look.face == Face::Calm) {
        circlePath(cr, e1.x, e1.y, r * 0.13);
        circlePath(cr, e2.x, e2.y, r * 0.13);
        fillPath(cr, look.eyes);
        // With y upwards, running backwards from −30 to −120 degrees passes the lowest point of
        // the circle, which makes a smile.
        cairo_arc_negative(cr, s.head.x + 0.035, s.head.y - 0.01, r * 0.38, rad(-30), rad(-120));
        strokePath(cr, look.eyes, r * 0.09);
        return;
    }
    // Angry and sad faces: white eyes with pupils, brows slanted inwards or outwards.
    for (Vec2d e : {e1, e2}) {
        circlePath(cr, e.x, e.y, r * 0.2);
        fillPath(cr, look.eyes);
        // Pupils sit a little forward, in the facing direction; the sad face also lowers them.
        circlePath(cr, e.x + r * 0.07, e.y - (look.face == Face::Sad ? r * 0.06 : 0), r * 0.1);
        fillPath(cr, ink);
    }
    // The sign flips the slant of both brows: at 1 their outer ends are high and their inner ends
    // low, at −1 the reverse.
    const double browRise = look.face == Face::Angry ? 1 : -1;
    const double b = r * 0.32;
    line(cr, e1.x - r * 0.22, e1.y + b + browRise * r * 0.12, e1.x + r * 0.18, e1.y + b - browRise * r * 0.08,
         ink, r * 0.12);
    line(cr, e2.x - r * 0.18, e2.y + b - browRise * r * 0.08, e2.x + r * 0.22, e2.y + b + browRise * r * 0.12,
         ink, r * 0.12);
    if (look.face == Face::Sad) {
        // From 40 to 140 degrees the arc passes the top of its circle, so the corners of the mouth
        // hang down.
        cairo_arc(cr, s.head.x + 0.035, s.head.y - 0.06, r * 0.3, rad(40), rad(140));
        strokePath(cr, ink, r * 0.1);
    } else {
        line(cr, s.head.x + 0.015, s.head.y - 0.045, s.head.x + 0.07, s.head.y - 0.05, ink, r * 0.1);
    }
}

// Later layers cover earlier ones, so the near arm comes last and can pass in front of the head.
// Callers that insert something between layers should keep this order.
void drawFigure(cairo_t* cr, const Skeleton& s, const FigureLook& look) {
    drawFarLimbs(cr, s, look);
    drawTorso(cr, s, look);
    drawNearLeg(cr, s, look);
    drawHead(cr, s, look);
    drawNearArm(cr, s, look);
}

} // namespace assetgen
