// The boss enemies that are not stick figures: tower, dice, ball, brick, stone giant,
// helicopter, alien ship, catapult, wall, egg and dinosaur, magnet, cloud, tank, and the bat.
// Everything faces right (+x); the game mirrors enemies that walk the other way.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "ArtRegistry.h"
#include "Draw.h"

namespace assetgen {

namespace {

const Rgb kInk = rgb(0x1e1e1e);
const Rgb kWhite = rgb(0xffffff);

// The limb poses and face arcs below are written in degrees, while cairo and the C++ maths
// functions take radians.
double rad(double deg) {
    return deg * M_PI / 180;
}

// A thick rounded stroke with an outline, for stone limbs and wooden beams.
void capsule(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb fill, Rgb outline,
             double outlineWidth = 3) {
    // The wider dark line goes first and the fill on top of it: a width of 28 with the default
    // outline gives strokes of 34 and 28. Round caps extend past both end points by half the
    // width. The save and restore keep the cap setting from leaking into the caller's later lines.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    line(cr, x0, y0, x1, y1, outline, width + 2 * outlineWidth);
    line(cr, x0, y0, x1, y1, fill, width);
    cairo_restore(cr);
}

// Two white eyes with pupils and brows slanting inwards; (cx, cy) between them.
void angryEyes(cairo_t* cr, double cx, double cy, double spacing, double radius, Rgb iris = kInk) {
    // Sizes depend on radius, so one function serves the bat at 4 as well as the brick at 10. The
    // pupils of both eyes shift to the right, the direction the enemies face; only the brows are
    // mirrored by side.
    for (double side : {-1.0, 1.0}) {
        double x = cx + side * spacing / 2;
        ellipsePath(cr, x, cy, radius, radius * 1.1);
        fillAndStroke(cr, kWhite, kInk, radius * 0.25);
        circlePath(cr, x + radius * 0.3, cy + radius * 0.15, radius * 0.5);
        fillPath(cr, iris);
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        line(cr, x - side * radius * 1.1, cy - radius * 1.7, x + side * radius * 0.9, cy - radius * 1.05,
             kInk, radius * 0.45);
        cairo_restore(cr);
    }
}

void drawTower(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const Rgb stone = rgb(0x9e9e9e), edge = rgb(0x424242);
    line(cr, w / 2, 4, w / 2, 44, rgb(0x5d4037), 3);
    polygonPath(cr, {{w / 2, 6}, {w / 2 + 32, 14}, {w / 2, 24}});
    fillAndStroke(cr, rgb(0xe53935), rgb(0x8e1b1b), 2);
    // Battlements.
    cairo_new_path(cr);
    // The top edge is divided into sevenths, so a merlon and a gap are equally wide. At w = 160
    // they are 20 pixels each and the merlons start at 10, 50, 90 and 130.
    const double top = 42, x0 = 10, x1 = w - 10;
    cairo_move_to(cr, x0, top + 24);
    for (int k = 0; k < 4; ++k) {
        double a = x0 + k * (x1 - x0) / 3.5;
        cairo_line_to(cr, a, top);
        cairo_line_to(cr, a + (x1 - x0) / 7, top);
        cairo_line_to(cr, a + (x1 - x0) / 7, top + 9);
        cairo_line_to(cr, a + (x1 - x0) / 3.5, top + 9);
    }
    cairo_line_to(cr, x1, top);
    cairo_line_to(cr, x1, top + 24);
    cairo_close_path(cr);
    fillAndStroke(cr, lighter(stone, 0.1), edge, 3);
    // Body with staggered blocks.
    cairo_rectangle(cr, 18, top + 24, w - 36, h - top - 30);
    fillAndStroke(cr, stone, edge, 3);
    // Courses are 22 high and start directly under the battlements. At h = 200 the lines fall on
    // rows 88 to 176, which makes five courses.
    for (int row = 0; row * 22 + top + 46 < h - 8; ++row) {
        double y = top + 46 + row * 22;
        line(cr, 20, y, w - 20, y, darker(stone, 0.25), 2);
        // Odd courses start 14 further right, half of the 28 pixel spacing, so vertical joints do
        // not line up from one course to the next. Each joint rises from its line to the course
        // above.
        for (double x = 30 + (row % 2) * 14; x < w - 24; x += 28)
            line(cr, x, y - 22, x, y, darker(stone, 0.25), 2);
    }
    // A dark window with glowing eyes, and the door.
    roundedRectPath(cr, w / 2 - 24, top + 50, 48, 36, 14);
    // The window and the door are painted after the joints so that they cover them.
    fillAndStroke(cr, rgb(0x263238), edge, 3);
    angryEyes(cr, w / 2, top + 70, 22, 6, rgb(0xffa000));
    cairo_move_to(cr, w / 2 - 20, h - 6);
    cairo_line_to(cr, w / 2 - 20, h - 44);
    // The arc runs over the top from left to right. It begins and ends exactly on the door's
    // sides, because its radius is half the door's width.
    cairo_arc(cr, w / 2, h - 44, 20, M_PI, 2 * M_PI);
    cairo_line_to(cr, w / 2 + 20, h - 6);
    cairo_close_path(cr);
    fillAndStroke(cr, rgb(0x8d6e63), rgb(0x4e342e), 3);
}

void drawDice(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    // Frame index 0 shows a one and index 5 a six.
    const int face = spec.index + 1;
    roundedRectPath(cr, 5, 7, w - 10, h - 10, 18);
    fillPath(cr, rgb(0xb0bec5)); // the side seen below
    // The white face ends 5 pixels above the bottom of the grey shape, and the strip left
    // uncovered is the visible side.
    roundedRectPath(cr, 5, 4, w - 10, h - 12, 18);
    fillAndStroke(cr, rgb(0xfafafa), rgb(0x37474f), 4);
    const double a = w * 0.28, b = w * 0.5, c = w * 0.72;
    const double ya = h * 0.27, yb = h * 0.46, yc = h * 0.65;
    std::vector<std::pair<double, double>> pips;
    auto add = [&](double x, double y) { pips.emplace_back(x, y); };
    // The pips are added in groups: the centre for odd numbers, one diagonal from two up, the
    // other from four up, and the middle pair for six. A five therefore gets the centre and both
    // diagonals.
    if (face % 2 == 1) add(b, yb);
    if (face >= 2) add(a, ya), add(c, yc);
    if (face >= 4) add(c, ya), add(a, yc);
    if (face == 6) add(a, yb), add(c, yb);
    for (auto [x, y] : pips) {
        // The single pip of the one is larger and red.
        circlePath(cr, x, y, face == 1 ? w * 0.12 : w * 0.085);
        fillPath(cr, face == 1 ? rgb(0xd32f2f) : rgb(0x212121));
    }
}

void drawBigBall(cairo_t* cr, const ArtSpec& spec) {
    const double cx = spec.width / 2.0, cy = spec.height / 2.0, r = std::min(cx, cy) - 5;
    const Rgb colors[] = {rgb(0xe53935), kWhite, rgb(0x1e88e5), rgb(0xfdd835)};
    // Eight wedges of 45 degrees go through the four colours twice, so opposite wedges match.
    for (int k = 0; k < 8; ++k) {
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, k * M_PI / 4, (k + 1) * M_PI / 4);
        cairo_close_path(cr);
        fillPath(cr, colors[k % 4]);
    }
    // The hub covers the point where the wedges meet. The rim follows the wedges and hides their
    // outer edges; it is 5 wide, so the inset of 5 leaves room for its outer half.
    circlePath(cr, cx, cy, r * 0.13);
    fillAndStroke(cr, kWhite, rgb(0x37474f), 3);
    circlePath(cr, cx, cy, r);
    strokePath(cr, rgb(0x263238), 5);
    ellipsePath(cr, cx - r * 0.4, cy - r * 0.45, r * 0.3, r * 0.16);
    fillPath(cr, withAlpha(kWhite, 0.45));
}

void drawBrick(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const Rgb brick = rgb(0xc0392b), mortar = rgb(0xe8d2b8);
    roundedRectPath(cr, 4, 4, w - 8, h - 8, 8);
    fillPath(cr, brick);
    const double rowH = (h - 8) / 3;
    for (int row = 1; row < 3; ++row) line(cr, 6, 4 + row * rowH, w - 6, 4 + row * rowH, mortar, 4);
    for (int row = 0; row < 3; ++row) {
        // Even rows have joints at 0.33 and 0.66 of the width, the middle row at 0.17, 0.5 and
        // 0.84. The shift of about half a brick gives the usual bond.
        double start = row % 2 == 0 ? w * 0.33 : w * 0.17;
        for (double x = start; x < w - 10; x += w / 3)
            line(cr, x, 6 + row * rowH, x, 2 + (row + 1) * rowH, mortar, 4);
    }
    // The border comes after the mortar and covers the ends of the joints.
    roundedRectPath(cr, 4, 4, w - 8, h - 8, 8);
    strokePath(cr, rgb(0x6d1a12), 4);
    angryEyes(cr, w / 2, h * 0.5, w * 0.3, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // From 200 to 340 degrees the arc passes through its highest point, so the mouth turns down.
    cairo_arc(cr, w / 2, h * 0.86, w * 0.12, rad(200), rad(340));
    strokePath(cr, kInk, 4);
}

// The stone giant: boulder body, stubby stone legs and arms, glowing eyes.
struct GiantPose {
    // Zero hangs straight down, 90 points forwards and 180 straight up. Values left unset keep the
    // giant standing upright.
    double nearLeg = 0, farLeg = 0; // degrees from straight down, forwards positive
    double nearArm = 0, farArm = 0; // the same for the arms
    // Affects just the near hand; the far arm is drawn without a stone.
    bool stoneInHand = false;
};

// Both giant animations go through this function and differ in the pose they pass. The far limbs
// are painted first in a darker grey, then the body and head, then the near limbs, so the depth
// comes from the order. Limb lengths scale with the canvas height, while the thicknesses and the
// boulder are in fixed pixels.
void drawGiant(cairo_t* cr, const ArtSpec& spec, const GiantPose& p) {
    const double w = spec.width, h = spec.height;
    const Rgb stone = rgb(0x8d8d8d), edge = rgb(0x3e3e3e), far = rgb(0x6f6f6f);
    const double legLen = h * 0.2, footH = 14;
    const double ground = h - 3;
    // The leg that reaches lowest decides the hip height, so its foot stands exactly on the ground
    // at any pose. For h = 200 the legs are 40 long: at 0 degrees the hip is on row 150, at 20
    // degrees on row 152.4.
    const double hipY =
        ground - footH / 2 - legLen * std::max(std::cos(rad(p.nearLeg)), std::cos(rad(p.farLeg)));
    const double hipX = w * 0.46;
    // Body, head and arms hang from the hip height and bob with the steps.
    const double bodyCy = hipY - h * 0.2;
    const double shoulderX = w * 0.5, shoulderY = bodyCy - h * 0.1;
    auto leg = [&](double angle, Rgb fill) {
        // Sine gives the horizontal and cosine the vertical part because the angle is measured
        // from straight down.
        double fx = hipX + legLen * std::sin(rad(angle)), fy = hipY + legLen * std::cos(rad(angle));
        capsule(cr, hipX, hipY, fx, fy, 28, fill, edge);
        // The foot reaches 16 pixels back and 20 forwards, so it points in the walking direction.
        roundedRectPath(cr, fx - 16, fy - footH / 2, 36, footH, 6);
        fillAndStroke(cr, fill, edge, 3);
    };
    auto arm = [&](double angle, Rgb fill, bool holdsStone) {
        double len = h * 0.27;
        double ex = shoulderX + len * std::sin(rad(angle)), ey = shoulderY + len * std::cos(rad(angle));
        capsule(cr, shoulderX, shoulderY, ex, ey, 24, fill, edge);
        circlePath(cr, ex, ey, 15);
        fillAndStroke(cr, fill, edge, 3);
        if (holdsStone) {
            // The stone rests above the hand whatever the arm's angle is, and is painted over the
            // hand.
            circlePath(cr, ex + 4, ey - 16, 14);
            fillAndStroke(cr, rgb(0xa1887f), rgb(0x4e342e), 3);
        }
    };
    leg(p.farLeg, far);
    arm(p.farArm, far, false);
    // Body: an irregular boulder with cracks and moss.
    cairo_new_path(cr);
    const double bx = w * 0.5, by = bodyCy;
    // Eight corners in pixels around the body's centre, in order around the outline.
    const double pts[][2] = {{-52, -30}, {-20, -50}, {30, -46}, {56, -18},
                             {54, 28},   {20, 46},   {-34, 44}, {-56, 14}};
    cairo_move_to(cr, bx + pts[0][0], by + pts[0][1]);
    // The loop runs to 8 and the remainder wraps back to corner 0, which closes the outline.
    // Control points lie 8% outside the corners, so the sides bulge and the body looks rounded.
    for (int k = 1; k <= 8; ++k) {
        const double* a = pts[(k - 1) % 8];
        const double* b = pts[k % 8];
        cairo_curve_to(cr, bx + a[0] * 1.08, by + a[1] * 1.08, bx + b[0] * 1.08, by + b[1] * 1.08, bx + b[0],
                       by + b[1]);
    }
    cairo_close_path(cr);
    fillAndStroke(cr, stone, edge, 4);
    line(cr, bx - 20, by - 10, bx - 4, by + 6, edge, 2.5);
    line(cr, bx - 4, by + 6, bx - 10, by + 24, edge, 2.5);
    line(cr, bx + 24, by - 20, bx + 34, by - 2, edge, 2.5);
    ellipsePath(cr, bx - 8, by - 44, 26, 8);
    fillPath(cr, rgb(0x7cb342));
    // Head.
    const double hx = bx + 22, hy = by - 62;
    roundedRectPath(cr, hx - 26, hy - 22, 52, 42, 16);
    fillAndStroke(cr, lighter(stone, 0.08), edge, 4);
    angryEyes(cr, hx + 6, hy, 20, 6, rgb(0xff6f00));
    line(cr, hx - 4, hy + 12, hx + 18, hy + 12, edge, 3);
    // The near limbs come last and pass in front of the body and the head.
    leg(p.nearLeg, stone);
    arm(p.nearArm, stone, p.stoneInHand);
}

void drawGiantWalk(cairo_t* cr, const ArtSpec& spec) {
    // Played back and forth: frame 0 → last is half a stride, the way back the other half.
    double t = spec.count > 1 ? double(spec.index) / (spec.count - 1) : 0.5;
    // The sine slows the swing at both ends, where the playback turns round. Five frames give -1,
    // -0.71, 0, 0.71 and 1. A single frame gets t = 0.5 and so straight limbs.
    double s = std::sin(-M_PI / 2 + M_PI * t);
    GiantPose p;
    p.nearLeg = 20 * s;
    p.farLeg = -20 * s;
    // Each arm swings against the leg on its side.
    p.nearArm = -25 * s;
    p.farArm = 25 * s;
    drawGiant(cr, spec, p);
}

void drawGiantThrow(cairo_t* cr, const ArtSpec& spec) {
    // At 205 degrees the arm is raised behind the head, at 165 it has come over the top, and at 75
    // it points forwards and slightly down.
    static const double nearArm[] = {205, 165, 75};
    GiantPose p;
    p.nearLeg = 10;
    p.farLeg = -10;
    p.farArm = -20;
    p.nearArm = nearArm[std::clamp(spec.index, 0, 2)];
    // The last frame shows the empty hand, so the stone leaves it between index 1 and 2. The angle
    // lookup is clamped, and a higher index keeps the final pose.
    p.stoneInHand = spec.index < 2;
    drawGiant(cr, spec, p);
}

void drawHeli(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const Rgb body = rgb(0x6b8e23), edge = rgb(0x33441a);
    // Both rotors turn 45 degrees per frame. The main rotor has two crossed blades and looks the
    // same again after two frames, the single tail blade after four.
    const double angle = spec.index * M_PI / 4;
    // Tail boom and tail rotor.
    polygonPath(cr, {{w * 0.12, h * 0.42}, {w * 0.5, h * 0.5}, {w * 0.5, h * 0.7}, {w * 0.12, h * 0.52}});
    fillAndStroke(cr, body, edge, 3);
    circlePath(cr, w * 0.1, h * 0.45, 12);
    fillPath(cr, withAlpha(rgb(0x90a4ae), 0.35));
    line(cr, w * 0.1 - 12 * std::cos(angle), h * 0.45 - 12 * std::sin(angle), w * 0.1 + 12 * std::cos(angle),
         h * 0.45 + 12 * std::sin(angle), rgb(0x263238), 3);
    // Skids.
    line(cr, w * 0.42, h * 0.93, w * 0.86, h * 0.93, rgb(0x263238), 4);
    line(cr, w * 0.52, h * 0.78, w * 0.5, h * 0.93, rgb(0x263238), 3);
    line(cr, w * 0.76, h * 0.78, w * 0.78, h * 0.93, rgb(0x263238), 3);
    // Body with the cockpit glass and a red pilot.
    ellipsePath(cr, w * 0.63, h * 0.58, w * 0.3, h * 0.26);
    fillAndStroke(cr, body, edge, 3);
    // The glass reaches past the nose of the helicopter, so it is clipped to the same ellipse as
    // the body. The pilot is painted inside the same clip.
    cairo_save(cr);
    ellipsePath(cr, w * 0.63, h * 0.58, w * 0.3, h * 0.26);
    cairo_clip(cr);
    ellipsePath(cr, w * 0.88, h * 0.5, w * 0.17, h * 0.24);
    fillPath(cr, rgb(0xb3e5fc));
    circlePath(cr, w * 0.8, h * 0.5, h * 0.1);
    fillPath(cr, rgb(0xc62828));
    cairo_restore(cr);
    starPath(cr, w * 0.55, h * 0.6, 8, 3.5, 5, 0);
    fillPath(cr, kWhite);
    // Mast and main rotor: the blur, then two blades foreshortened by their turn.
    line(cr, w * 0.62, h * 0.22, w * 0.62, h * 0.34, rgb(0x263238), 4);
    const double cx = w * 0.62, cy = h * 0.2, len = w * 0.46;
    ellipsePath(cr, cx, cy, len, 5);
    fillPath(cr, withAlpha(rgb(0x90a4ae), 0.3));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The rotor is seen from the side, so a blade's length shrinks with the cosine of its angle,
    // while the sine tilts it by at most 3 pixels. At index 0 one blade has full length and the
    // other is just a dot.
    for (double a : {angle, angle + M_PI / 2}) {
        double reach = len * std::cos(a);
        double depth = 3 * std::sin(a);
        line(cr, cx - reach, cy - depth, cx + reach, cy + depth, rgb(0x263238), 4);
    }
}

void drawUfo(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const double cx = w / 2;
    // Dome with the pilot.
    cairo_arc(cr, cx, h * 0.5, h * 0.4, M_PI, 2 * M_PI);
    // The dome is filled before the pilot, who therefore appears undimmed, and its edge is stroked
    // afterwards on top of him. The saucer then hides the dome's open lower edge.
    cairo_close_path(cr);
    fillPath(cr, withAlpha(rgb(0xb2ebf2), 0.85));
    circlePath(cr, cx, h * 0.36, h * 0.18);
    fillPath(cr, rgb(0x76ff03));
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * h * 0.08, h * 0.36);
        cairo_rotate(cr, side * 0.5);
        ellipsePath(cr, 0, 0, h * 0.05, h * 0.08);
        fillPath(cr, kInk);
        cairo_restore(cr);
    }
    cairo_arc(cr, cx, h * 0.5, h * 0.4, M_PI, 2 * M_PI);
    strokePath(cr, rgb(0x455a64), 2.5);
    // Saucer and its running lights.
    ellipsePath(cr, cx, h * 0.62, w * 0.47, h * 0.22);
    fillAndStroke(cr, rgb(0xb0bec5), rgb(0x455a64), 3);
    ellipsePath(cr, cx, h * 0.74, w * 0.34, h * 0.12);
    fillPath(cr, rgb(0x78909c));
    for (int k = 0; k < 5; ++k) {
        double x = w * (0.15 + 0.175 * k);
        // Every third light is on, and the pattern moves one light to the left per frame: 0 and 3,
        // then 2, then 1 and 4. It repeats after three frames, so a loop needs a multiple of three
        // to run without a jump.
        bool lit = (k + spec.index) % 3 == 0;
        if (lit) {
            circlePath(cr, x, h * 0.64, 8);
            fillPath(cr, withAlpha(rgb(0xffeb3b), 0.35));
        }
        circlePath(cr, x, h * 0.64, 4.5);
        fillPath(cr, lit ? rgb(0xffeb3b) : rgb(0x827717));
    }
}

void drawCatapult(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const Rgb wood = rgb(0xa1887f), edge = rgb(0x4e342e);
    // Cocked arm with the ball in its cup, behind the frame.
    const double px = w * 0.56, py = h * 0.48;
    // The pivot (px, py) is shared by the arm, both frame beams, the rope and the pin. The arm is
    // drawn first so that the frame stands in front of it.
    capsule(cr, px, py, w * 0.16, h * 0.2, 12, lighter(wood, 0.1), edge);
    // Rows grow downwards, so 20 to 200 degrees is the lower part of the circle: a tilted bowl,
    // open at the top. The ball is painted over it.
    cairo_arc(cr, w * 0.15, h * 0.17, 20, rad(20), rad(200));
    cairo_close_path(cr);
    fillAndStroke(cr, wood, edge, 3);
    circlePath(cr, w * 0.15, h * 0.1, 15);
    fillAndStroke(cr, rgb(0x37474f), kInk, 2);
    circlePath(cr, w * 0.15 - 5, h * 0.1 - 5, 4);
    fillPath(cr, withAlpha(kWhite, 0.5));
    // Frame and base.
    capsule(cr, w * 0.44, h * 0.7, px, py, 10, wood, edge);
    capsule(cr, w * 0.7, h * 0.7, px, py, 10, wood, edge);
    line(cr, px, py, w * 0.86, h * 0.7, rgb(0x6d4c41), 3); // the rope that holds it back
    roundedRectPath(cr, w * 0.08, h * 0.66, w * 0.84, h * 0.12, 4);
    fillAndStroke(cr, wood, edge, 3);
    circlePath(cr, px, py, 6);
    fillPath(cr, edge);
    for (double x : {w * 0.25, w * 0.75}) {
        const double cy = h * 0.82, r = h * 0.15;
        circlePath(cr, x, cy, r);
        fillAndStroke(cr, rgb(0x8d6e63), edge, 4);
        // Four lines through the hub at 45 degree steps make eight spokes.
        for (int k = 0; k < 4; ++k) {
            double a = k * M_PI / 4;
            line(cr, x - r * std::cos(a), cy - r * std::sin(a), x + r * std::cos(a), cy + r * std::sin(a),
                 edge, 2.5);
        }
        circlePath(cr, x, cy, 5);
        fillPath(cr, edge);
    }
}

void drawStoneWall(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    // The fixed seed gives the wall the same greys on every run. One value is taken per block, so
    // changing the number of blocks shifts the shades of those that follow.
    Random rnd(21);
    const double rowH = 30;
    // Rows are laid from the bottom up, so any space that is left over stays at the top.
    for (double y = h - 4 - rowH; y > 10; y -= rowH) {
        int row = int((h - y) / rowH);
        // Odd rows start a quarter of the wall's width further left, which is half a block.
        double x = row % 2 == 0 ? 4 : 4 - (w - 8) / 4;
        while (x < w - 4) {
            double bw = (w - 8) / 2;
            // Blocks are cut off at the wall's edges. At w = 108 a block is 50 wide: even rows run
            // 4-54 and 54-104, odd rows 4-29, 29-79 and 79-104.
            double x0 = std::max(4.0, x), x1 = std::min(w - 4, x + bw);
            Rgb grey = mix(rgb(0x9e9e9e), rgb(0x757575), rnd.next());
            roundedRectPath(cr, x0 + 1, y + 1, x1 - x0 - 2, rowH - 2, 8);
            fillAndStroke(cr, grey, rgb(0x37474f), 3);
            x += bw;
        }
    }
    // Moss along the top.
    for (int k = 0; k < 5; ++k) {
        circlePath(cr, 10 + k * (w - 20) / 4, 14, 9);
        fillPath(cr, rgb(0x7cb342));
    }
}

// The outline runs clockwise from the top, and the left half mirrors the right. The side points
// are at 0.68 of the height, below the middle, which makes the lower end the blunt one. drawEgg
// needs the same outline three times, for the fill, the clip and the edge.
void eggPath(cairo_t* cr, double w, double h) {
    const double cx = w / 2;
    cairo_move_to(cr, cx, 5);
    cairo_curve_to(cr, cx + w * 0.38, 5, cx + w * 0.47, h * 0.55, cx + w * 0.45, h * 0.68);
    cairo_curve_to(cr, cx + w * 0.42, h * 0.9, cx + w * 0.22, h - 4, cx, h - 4);
    cairo_curve_to(cr, cx - w * 0.22, h - 4, cx - w * 0.42, h * 0.9, cx - w * 0.45, h * 0.68);
    cairo_curve_to(cr, cx - w * 0.47, h * 0.55, cx - w * 0.38, 5, cx, 5);
    cairo_close_path(cr);
}

void drawEgg(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    eggPath(cr, w, h);
    fillPath(cr, rgb(0xfff3d6));
    cairo_save(cr);
    eggPath(cr, w, h);
    cairo_clip(cr);
    // The clip cuts off spots and shade that would reach over the shell's edge.
    for (auto [x, y, r] :
         {std::tuple{0.3, 0.55, 0.1}, std::tuple{0.66, 0.42, 0.08}, std::tuple{0.6, 0.78, 0.12},
          std::tuple{0.25, 0.85, 0.07}, std::tuple{0.45, 0.25, 0.06}})
        ellipsePath(cr, w * x, h * y, w * r * 1.2, w * r), fillPath(cr, rgb(0x81c784));
    ellipsePath(cr, w * 0.68, h * 0.6, w * 0.2, h * 0.3);
    fillPath(cr, withAlpha(rgb(0xd7ccc8), 0.4));
    cairo_restore(cr);
    // A crack near the top: it is about to hatch.
    cairo_move_to(cr, w * 0.25, h * 0.3);
    // Six strokes alternate between 0.24 and 0.3 of the height, from a quarter of the width to
    // about three quarters.
    for (int k = 1; k <= 6; ++k) cairo_line_to(cr, w * (0.25 + k * 0.085), h * (k % 2 == 0 ? 0.3 : 0.24));
    strokePath(cr, rgb(0x5d4037), 3);
    // The edge is stroked last, after the clip is gone, so it keeps its full width and covers the
    // cut ends of the spots.
    eggPath(cr, w, h);
    strokePath(cr, rgb(0x8d6e63), 4);
}

void drawDino(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const Rgb skin = rgb(0x43a047), belly = rgb(0xc5e1a5), edge = rgb(0x1b5e20);
    double t = spec.count > 1 ? double(spec.index) / (spec.count - 1) : 0.5;
    // The same back and forth swing as in drawGiantWalk, here for the legs alone.
    double s = std::sin(-M_PI / 2 + M_PI * t);
    const double ground = h - 3;
    const double legLen = h * 0.24;
    const double hipX = w * 0.45;
    auto leg = [&](double angle, Rgb fill) {
        // The hip height is fixed for the widest swing of 20 degrees, so the body stays level,
        // unlike the giant's. A leg near straight down would be too long and is cut at ground -
        // 10. For h = 200 it would end on row 187.9 and is held at 187, behind the foot.
        double hipY = ground - 12 - legLen * std::cos(rad(20));
        double kx = hipX + legLen * std::sin(rad(angle)), ky = hipY + legLen * std::cos(rad(angle));
        capsule(cr, hipX, hipY, kx, std::min(ky, ground - 10), 30, fill, edge);
        roundedRectPath(cr, kx - 16, ground - 16, 40, 14, 6);
        fillAndStroke(cr, fill, edge, 3);
    };
    leg(-20 * s, darker(skin, 0.2));
    // Tail, body, back spikes.
    cairo_move_to(cr, w * 0.35, h * 0.45);
    cairo_curve_to(cr, w * 0.2, h * 0.45, w * 0.1, h * 0.35, 4, h * 0.28);
    cairo_curve_to(cr, w * 0.12, h * 0.55, w * 0.25, h * 0.68, w * 0.4, h * 0.68);
    cairo_close_path(cr);
    fillAndStroke(cr, skin, edge, 3);
    for (int k = 0; k < 5; ++k) {
        double x = w * (0.22 + k * 0.09);
        // The spikes rise from 0.38 of the height to 0.34 at the third and fall back again,
        // following the back. The body painted next hides their bases.
        double y = h * (0.38 - (k < 3 ? k * 0.02 : (4 - k) * 0.02)) - 4;
        polygonPath(cr, {{x - 9, y + 10}, {x, y - 10}, {x + 9, y + 10}});
        fillAndStroke(cr, darker(skin, 0.25), edge, 2);
    }
    ellipsePath(cr, w * 0.48, h * 0.52, w * 0.22, h * 0.18);
    fillAndStroke(cr, skin, edge, 3);
    ellipsePath(cr, w * 0.52, h * 0.58, w * 0.13, h * 0.1);
    fillPath(cr, belly);
    // Neck and head with a toothy jaw.
    polygonPath(cr, {{w * 0.56, h * 0.38}, {w * 0.7, h * 0.2}, {w * 0.76, h * 0.36}, {w * 0.66, h * 0.55}});
    // The neck is filled without an outline so that no line separates it from the body. The head
    // is drawn over its upper end.
    fillPath(cr, skin);
    roundedRectPath(cr, w * 0.64, h * 0.1, w * 0.33, h * 0.2, 16);
    fillAndStroke(cr, skin, edge, 3);
    roundedRectPath(cr, w * 0.68, h * 0.26, w * 0.26, h * 0.08, 8);
    fillAndStroke(cr, skin, edge, 3);
    for (int k = 0; k < 4; ++k) {
        double x = w * (0.72 + k * 0.055);
        // The teeth follow the jaw, because they hang over its upper edge.
        polygonPath(cr, {{x, h * 0.27}, {x + 6, h * 0.27}, {x + 3, h * 0.32}});
        fillPath(cr, kWhite);
    }
    circlePath(cr, w * 0.78, h * 0.16, 7);
    fillAndStroke(cr, kWhite, kInk, 2);
    circlePath(cr, w * 0.795, h * 0.165, 3.5);
    fillPath(cr, kInk);
    line(cr, w * 0.74, h * 0.11, w * 0.82, h * 0.135, kInk, 3.5);
    circlePath(cr, w * 0.95, h * 0.15, 2.5);
    fillPath(cr, edge);
    // A small arm.
    capsule(cr, w * 0.62, h * 0.56, w * 0.7, h * 0.62, 8, skin, edge, 2);
    capsule(cr, w * 0.7, h * 0.62, w * 0.74, h * 0.56, 7, skin, edge, 2);
    leg(20 * s, skin);
}

void drawMagnet(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const double cx = w / 2, cy = h * 0.42, r = w * 0.3;
    const double legBottom = h - 8;
    // Two strokes of 36 and 30 over the same path give a 3 pixel border, so the path is built
    // twice.
    auto horseshoe = [&] {
        cairo_move_to(cr, cx - r, legBottom);
        cairo_line_to(cr, cx - r, cy);
        cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
        cairo_line_to(cr, cx + r, legBottom);
    };
    // Flat caps end the legs exactly at legBottom, level with the steel tips. Round ones would
    // stick out below them.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    horseshoe();
    strokePath(cr, rgb(0x7f0000), 36);
    horseshoe();
    strokePath(cr, rgb(0xe53935), 30);
    // Steel tips.
    for (double x : {cx - r, cx + r}) {
        cairo_rectangle(cr, x - 15, legBottom - 24, 30, 24);
        fillAndStroke(cr, rgb(0xcfd8dc), rgb(0x546e7a), 3);
    }
    angryEyes(cr, cx, cy - r + 2, w * 0.22, 6);
    // Sparks of pull between the tips.
    for (int k = 0; k < 3; ++k) {
        double y = legBottom - 6 - k * 9;
        // Each arc is a short cap at the top of a circle centred below it. The next one is 9
        // pixels higher, slightly wider and fainter: 0.8, 0.6, then 0.4.
        cairo_arc(cr, cx, y + 30, 22 + k * 2, rad(235), rad(305));
        strokePath(cr, withAlpha(rgb(0x29b6f6), 0.8 - k * 0.2), 2.5);
    }
}

void drawCloud(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    // Positions and sizes are fractions: x of the width, y and r of the height, so a blob stays
    // round on any canvas.
    struct Blob {
        double x, y, r;
    };
    // Index 0 has one arrangement and any other index the second, so switching between two frames
    // makes the cloud billow. The face below does not move.
    const std::vector<Blob> blobs =
        spec.index == 0
            ? std::vector<Blob>{{0.25, 0.58, 0.3}, {0.43, 0.4, 0.36}, {0.64, 0.4, 0.34}, {0.8, 0.6, 0.28}}
            : std::vector<Blob>{
                  {0.27, 0.52, 0.28}, {0.48, 0.36, 0.32}, {0.68, 0.5, 0.36}, {0.86, 0.66, 0.22}};
    auto shape = [&] {
        for (const Blob& b : blobs) circlePath(cr, w * b.x, h * b.y, h * b.r);
        roundedRectPath(cr, w * 0.1, h * 0.55, w * 0.8, h * 0.38, h * 0.19);
    };
    // The thick outline goes first and the fill covers its inner half and the lines where blobs
    // overlap. What remains is one rim around the whole cloud.
    shape();
    strokePath(cr, rgb(0x37474f), 7);
    shape();
    fillPath(cr, rgb(0x607d8b));
    // The lighter blobs are smaller and moved up and left, like light from that side. One fill for
    // all of them keeps overlaps from becoming brighter.
    for (const Blob& b : blobs) circlePath(cr, w * b.x - 4, h * b.y - 5, h * b.r * 0.7);
    fillPath(cr, withAlpha(rgb(0x90a4ae), 0.55));
    angryEyes(cr, w * 0.52, h * 0.6, w * 0.16, 8);
    cairo_arc(cr, w * 0.52, h * 0.9, w * 0.06, rad(200), rad(340));
    strokePath(cr, kInk, 3.5);
}

void drawTank(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const Rgb olive = rgb(0x7c8c3c), edge = rgb(0x33391a);
    // The wheels turn 22.5 degrees per frame. Their spokes form a right-angled cross, so the
    // picture repeats after four frames.
    const double turn = spec.index * M_PI / 8;
    // Barrel, turret, hatch.
    roundedRectPath(cr, w * 0.62, h * 0.3, w * 0.36, h * 0.08, 3);
    fillAndStroke(cr, darker(olive, 0.2), edge, 3);
    cairo_rectangle(cr, w * 0.94, h * 0.27, w * 0.05, h * 0.14);
    fillAndStroke(cr, darker(olive, 0.3), edge, 2);
    cairo_move_to(cr, w * 0.32, h * 0.52);
    cairo_curve_to(cr, w * 0.32, h * 0.2, w * 0.68, h * 0.2, w * 0.7, h * 0.52);
    cairo_close_path(cr);
    fillAndStroke(cr, olive, edge, 3);
    roundedRectPath(cr, w * 0.44, h * 0.17, w * 0.1, h * 0.07, 4);
    fillAndStroke(cr, darker(olive, 0.15), edge, 2);
    starPath(cr, w * 0.5, h * 0.4, 11, 4.5, 5, 0);
    fillPath(cr, kWhite);
    // Hull.
    polygonPath(cr, {{w * 0.06, h * 0.68}, {w * 0.12, h * 0.5}, {w * 0.88, h * 0.5}, {w * 0.96, h * 0.68}});
    fillAndStroke(cr, olive, edge, 3);
    // Tread with marks that move from frame to frame, and turning wheels.
    const double ty = h * 0.66, th = h * 0.32;
    roundedRectPath(cr, w * 0.04, ty, w * 0.92, th, th / 2);
    fillAndStroke(cr, rgb(0x37474f), rgb(0x1c262b), 3);
    // Over the whole animation the marks advance by exactly one spacing, so the last frame leads
    // back into the first. With four frames the shifts are 0, 4.5, 9 and 13.5.
    const double step = 18, shift = spec.index * step / spec.count;
    for (double x = w * 0.1 + shift; x < w * 0.9; x += step) {
        cairo_rectangle(cr, x, ty + 2, 7, 4);
        // The lower marks mirror the upper ones and move left while those move right. The tread
        // thus runs clockwise, the way the wheels turn when the tank drives right.
        cairo_rectangle(cr, w - x - 7, ty + th - 6, 7, 4);
    }
    fillPath(cr, rgb(0x607d8b));
    for (int k = 0; k < 6; ++k) {
        double x = w * (0.14 + k * 0.144), y = ty + th / 2, r = th * 0.32;
        circlePath(cr, x, y, r);
        fillAndStroke(cr, rgb(0x90a4ae), rgb(0x263238), 2.5);
        for (int q = 0; q < 2; ++q) {
            double a = turn + q * M_PI / 2;
            line(cr, x - r * 0.8 * std::cos(a), y - r * 0.8 * std::sin(a), x + r * 0.8 * std::cos(a),
                 y + r * 0.8 * std::sin(a), rgb(0x37474f), 2.5);
        }
        circlePath(cr, x, y, 3.5);
        fillPath(cr, rgb(0x263238));
    }
}

void drawBat(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const Rgb fur = rgb(0x5e35b1), edge = rgb(0x311b92), membrane = rgb(0x7e57c2);
    // Four frames give angles of 0, 38, 0 and -38 degrees; a positive value lifts the wing tips.
    const double flap = 38 * std::sin(2 * M_PI * spec.index / spec.count);
    const double cx = w / 2, sy = h * 0.46;
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * 10, sy);
        // Mirroring before the rotation lets both wings use one outline and one angle and still
        // move symmetrically. The outline is in pixels with its origin at the shoulder, and the
        // body painted afterwards covers the roots.
        cairo_scale(cr, side, 1);
        cairo_rotate(cr, rad(-flap));
        cairo_move_to(cr, 0, -4);
        cairo_curve_to(cr, 14, -18, 30, -22, 44, -16);
        cairo_curve_to(cr, 40, -6, 38, 2, 36, 8);
        cairo_curve_to(cr, 30, 2, 26, 4, 24, 12);
        cairo_curve_to(cr, 18, 6, 12, 8, 8, 14);
        cairo_curve_to(cr, 4, 8, 2, 8, 0, 10);
        cairo_close_path(cr);
        fillAndStroke(cr, membrane, edge, 2.5);
        cairo_restore(cr);
    }
    ellipsePath(cr, cx, h * 0.58, 15, 20);
    fillAndStroke(cr, fur, edge, 2.5);
    // Both ears are collected in one path and painted together. The head comes next and hides
    // their lower ends.
    polygonPath(cr, {{cx - 13, h * 0.3}, {cx - 10, h * 0.12}, {cx - 2, h * 0.26}});
    polygonPath(cr, {{cx + 13, h * 0.3}, {cx + 10, h * 0.12}, {cx + 2, h * 0.26}});
    fillAndStroke(cr, fur, edge, 2);
    circlePath(cr, cx, h * 0.34, 14);
    fillAndStroke(cr, fur, edge, 2.5);
    angryEyes(cr, cx, h * 0.33, 12, 4, rgb(0xd50000));
    polygonPath(cr, {{cx - 6, h * 0.43}, {cx - 3, h * 0.5}, {cx, h * 0.43}});
    polygonPath(cr, {{cx + 6, h * 0.43}, {cx + 3, h * 0.5}, {cx, h * 0.43}});
    fillPath(cr, kWhite);
}

} // namespace

// One drawing function per name. The giant has two entries, for walking and throwing, which share
// drawGiant.
void registerEnemyArt(ArtRegistry& registry) {
    registry.add("tower", drawTower);
    registry.add("dice", drawDice);
    registry.add("bigball", drawBigBall);
    registry.add("brick", drawBrick);
    registry.add("giant_walk", drawGiantWalk);
    registry.add("giant_throw", drawGiantThrow);
    registry.add("heli", drawHeli);
    registry.add("ufo", drawUfo);
    registry.add("catapult", drawCatapult);
    registry.add("stone_wall", drawStoneWall);
    registry.add("egg", drawEgg);
    registry.add("dino", drawDino);
    registry.add("magnet", drawMagnet);
    registry.add("cloud", drawCloud);
    registry.add("tank", drawTank);
    registry.add("bat", drawBat);
}

} // namespace assetgen
