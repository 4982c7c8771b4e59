// The stick-figure drawings: the five player characters, their portraits, the crying man,
// and the running, climbing and parachuting enemies.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "ArtRegistry.h"
#include "Characters.h"

namespace assetgen {

namespace {

const Rgb kInk = rgb(0x1e1e1e);
const Rgb kWhite = rgb(0xffffff);

// Pixels per figure unit and the ground row for a figure (plus headroom for hats, in figure
// units) standing in the canvas with a small margin. The ground row leaves room for the round
// ends of the strokes below the feet.
struct FigureBox {
    // Canvas column where the figure's x = 0 lands. Some callers shift it left by a fraction of
    // scale before handing it to beginFigure.
    double cx;
    // Canvas row where figure height 0 lands. Rows grow downwards but figure heights grow upwards,
    // so a point at height y ends up at ground - y * scale.
    double ground;
    double scale;
};

FigureBox fitFigure(const ArtSpec& spec, double headroom, double margin = 2) {
    constexpr double kStrokeRoom = 0.04;
    double scale = (spec.height - 2 * margin) / (1.0 + headroom + 2 * kStrokeRoom);
    return {spec.width / 2.0, spec.height - margin - kStrokeRoom * scale, scale};
}

// The phase of frame i of an n-frame cycle; the quarter-step start makes two-frame cycles
// show both legs apart instead of both legs together.
double cyclePhase(const ArtSpec& spec) {
    // With two frames the phases are π/4 and 5π/4, whose sines are +0.71 and -0.71. Starting at
    // zero would give 0 and π, where both sines vanish. A single frame gets π/2. The count must
    // not be zero, since it is the divisor.
    return 2 * M_PI * (spec.index + 0.25) / spec.count;
}

// A band around the head (clipped to it) with two tails flying backwards.
void headband(cairo_t* cr, const Skeleton& s, Rgb color, double flutter) {
    // The band is a plain rectangle cut to the head's circle, so its ends follow the curve of the
    // head. The clip has to be restored before the tails are drawn, because they lie outside that
    // circle.
    const double r = s.headRadius;
    cairo_save(cr);
    circlePath(cr, s.head.x, s.head.y, r);
    cairo_clip(cr);
    cairo_rectangle(cr, s.head.x - r, s.head.y + 0.018, 2 * r, 0.034);
    fillPath(cr, color);
    cairo_restore(cr);
    // The knot sits just inside the back of the head, at the band's middle height: 0.018 + 0.034 /
    // 2 = 0.035.
    const Vec2d knot{s.head.x - r * 0.95, s.head.y + 0.035};
    for (int k = 0; k < 2; ++k) {
        // The second tail lags by 1.7 radians, so the two do not wave in step. Its end also sits
        // 0.045 higher or lower than the first one's would, because k enters the end point as
        // well.
        double wave = std::sin(flutter + k * 1.7) * 0.025;
        cairo_move_to(cr, knot.x, knot.y);
        cairo_curve_to(cr, knot.x - 0.05, knot.y + 0.02 + wave, knot.x - 0.09,
                       knot.y - 0.03 - k * 0.03 - wave, knot.x - 0.15, knot.y - 0.01 - k * 0.045 + wave);
        strokePath(cr, color, 0.028);
    }
}

// Hair over the top of the head, clipped to it.
void fringe(cairo_t* cr, const Skeleton& s, Rgb hair) {
    // The hair shape is drawn larger than the head, out to 1.1 r sideways and 1.2 r upwards, and
    // the clip trims it to a neat outline. The clip is 2% larger than the head so that no rim of
    // the head shows around the hair. The first curve is the hairline, lower at the back (0.1 r)
    // than at the front (0.55 r).
    const double r = s.headRadius;
    cairo_save(cr);
    circlePath(cr, s.head.x, s.head.y, r * 1.02);
    cairo_clip(cr);
    cairo_move_to(cr, s.head.x - r * 1.1, s.head.y + r * 0.1);
    cairo_curve_to(cr, s.head.x - r * 0.3, s.head.y + r * 0.7, s.head.x + r * 0.5, s.head.y + r * 0.2,
                   s.head.x + r * 1.1, s.head.y + r * 0.55);
    cairo_line_to(cr, s.head.x + r * 1.1, s.head.y + r * 1.2);
    cairo_line_to(cr, s.head.x - r * 1.1, s.head.y + r * 1.2);
    cairo_close_path(cr);
    fillPath(cr, hair);
    cairo_restore(cr);
}

// A cap: crown over the head and a brim pointing forwards (+1) or backwards (−1).
void cap(cairo_t* cr, const Skeleton& s, Rgb color, double brimSide) {
    // The crown is a rectangle clipped to a circle 5% larger than the head, so it fits over the
    // skull and its lower edge is straight. The brim is drawn after the clip is gone, because it
    // reaches 0.085 beyond the head.
    const double r = s.headRadius;
    cairo_save(cr);
    circlePath(cr, s.head.x, s.head.y, r * 1.05);
    cairo_clip(cr);
    cairo_rectangle(cr, s.head.x - r * 1.2, s.head.y + r * 0.25, r * 2.4, r * 1.2);
    fillPath(cr, color);
    cairo_restore(cr);
    double x0 = s.head.x + brimSide * r * 0.6;
    double x1 = s.head.x + brimSide * (r + 0.085);
    // With a backward brim x1 lies left of x0, so the left edge is their minimum and the width
    // their absolute difference. For r = 0.1 and side -1 the brim runs from 0.185 to 0.06 behind
    // the head's centre and is 0.125 wide.
    roundedRectPath(cr, std::min(x0, x1), s.head.y + r * 0.18, std::abs(x1 - x0), 0.03, 0.012);
    fillPath(cr, darker(color, 0.2));
}

// The player characters and their portraits share these looks and accessories.
FigureLook playerLook(const std::string& variant) {
    // Just the body colour differs between characters. An unknown name throws instead of falling
    // back to a default, so a new character must be added to this chain before it can be drawn;
    // its accessories are then chosen by the same name in drawCharacter.
    FigureLook look;
    look.face = Face::Calm;
    look.head = kWhite;
    look.eyes = kInk;
    look.line = 0.072;
    if (variant == "stickman")
        look.body = kInk;
    else if (variant == "g")
        look.body = rgb(0x2e7d32);
    else if (variant == "hitgirl")
        look.body = rgb(0x7b1fa2);
    else if (variant == "ladygirl")
        look.body = rgb(0x4e342e);
    else if (variant == "hitman")
        look.body = rgb(0x263238);
    else
        throw std::runtime_error("unknown player character \"" + variant + "\"");
    // This must follow the chain, since the ring around the white head takes the colour chosen
    // there.
    look.headRing = look.body;
    return look;
}

} // namespace

// Draws in figure units between the caller's beginFigure and endFigure. Later shapes cover earlier
// ones, so the order of the calls is the depth order: hair behind the head, far limbs, torso,
// clothes, near leg, head, headwear, near arm. The look is fetched first, so an unknown variant
// throws before anything is painted. The flutter angle moves the headband tails and the ponytail;
// the other variants ignore it.
void drawCharacter(cairo_t* cr, const std::string& variant, const Skeleton& s, double flutter) {
    FigureLook look = playerLook(variant);
    const double r = s.headRadius;
    if (variant == "hitgirl") {
        // A ponytail behind the head that swings with the stride.
        cairo_save(cr);
        // Moving the origin to the back of the head before rotating makes the ponytail swing about
        // its root. The angle stays between 0.35 and 0.65 radians, so the hair rocks around a
        // tilted rest position.
        cairo_translate(cr, s.head.x - r * 1.05, s.head.y - r * 0.1);
        cairo_rotate(cr, 0.5 + 0.15 * std::sin(flutter));
        ellipsePath(cr, -0.03, -0.02, 0.045, 0.1);
        fillPath(cr, rgb(0x4a148c));
        cairo_restore(cr);
    }
    if (variant == "ladygirl") {
        // The long hair goes down before the body and the head, which leaves it visible behind the
        // head and over the back. It reaches 1.6 r below the head's centre, but just 0.55 r
        // forwards, so it does not frame the face from the front.
        roundedRectPath(cr, s.head.x - r * 1.15, s.head.y - r * 1.6, r * 1.7, r * 2.5, r * 0.6);
        fillPath(cr, rgb(0x8d5524));
    }
    drawFarLimbs(cr, s, look);
    drawTorso(cr, s, look);
    if (variant == "ladygirl") {
        // The dress hangs from the shoulders to above the knees.
        Vec2d top = s.neck + Vec2d{0, -0.05};
        // The top edge is taken from the neck and the hem from the hip, so the dress tilts with
        // the torso when the figure leans. It widens from 0.08 at the shoulders to 0.32 at the
        // hem, which sags slightly in the middle.
        cairo_move_to(cr, top.x - 0.04, top.y);
        cairo_line_to(cr, top.x + 0.04, top.y);
        cairo_line_to(cr, s.hip.x + 0.16, s.hip.y - 0.2);
        cairo_curve_to(cr, s.hip.x + 0.05, s.hip.y - 0.23, s.hip.x - 0.05, s.hip.y - 0.23, s.hip.x - 0.16,
                       s.hip.y - 0.2);
        cairo_close_path(cr);
        fillAndStroke(cr, rgb(0xec407a), rgb(0xad1457), 0.02);
    }
    if (variant == "hitman") {
        // Jacket, white shirt and a red tie over the torso.
        Vec2d n = s.neck;
        // Jacket corners come from both the neck and the hip and follow a leaning torso. Shirt and
        // tie are placed from the neck alone. The tie is painted last and ends 0.18 below the
        // neck, past the shirt's point at 0.11, so its tip lies on the jacket.
        Vec2d h = s.hip;
        cairo_move_to(cr, n.x - 0.06, n.y - 0.02);
        cairo_line_to(cr, n.x + 0.06, n.y - 0.02);
        cairo_line_to(cr, h.x + 0.07, h.y + 0.02);
        cairo_line_to(cr, h.x - 0.07, h.y + 0.02);
        cairo_close_path(cr);
        fillPath(cr, rgb(0x212121));
        polygonPath(cr, {{n.x - 0.035, n.y - 0.02}, {n.x + 0.035, n.y - 0.02}, {n.x, n.y - 0.11}});
        fillPath(cr, kWhite);
        polygonPath(cr, {{n.x - 0.012, n.y - 0.025},
                         {n.x + 0.012, n.y - 0.025},
                         {n.x + 0.022, n.y - 0.15},
                         {n.x, n.y - 0.18},
                         {n.x - 0.022, n.y - 0.15}});
        fillPath(cr, rgb(0xd32f2f));
    }
    // The near leg comes after the clothes and therefore passes in front of the dress and the
    // jacket.
    drawNearLeg(cr, s, look);
    drawHead(cr, s, look);
    // Headwear has to wait for drawHead, which would otherwise paint over it. The cap gets -1 and
    // so has its brim at the back.
    if (variant == "stickman") headband(cr, s, rgb(0xe53935), flutter);
    if (variant == "g") cap(cr, s, rgb(0xfbc02d), -1);
    if (variant == "hitgirl" || variant == "ladygirl")
        fringe(cr, s, variant == "hitgirl" ? rgb(0x4a148c) : rgb(0x8d5524));
    if (variant == "hitgirl") {
        // A small mask over the eyes.
        roundedRectPath(cr, s.head.x - 0.01, s.head.y - 0.005, 0.095, 0.035, 0.015);
        fillPath(cr, rgb(0xe91e63));
        // The mask covers the eyes that belong to the head, so two pupils are painted again on top
        // of it. Their offsets, 0.012 and 0.058, lie inside the mask's span of -0.01 to 0.085.
        circlePath(cr, s.head.x + 0.012, s.head.y + 0.012, r * 0.11);
        circlePath(cr, s.head.x + 0.058, s.head.y + 0.012, r * 0.11);
        fillPath(cr, kInk);
    }
    if (variant == "hitman") {
        roundedRectPath(cr, s.head.x - 0.012, s.head.y - 0.005, 0.1, 0.036, 0.012);
        fillPath(cr, kInk);
        // The arm of the glasses runs from their rear edge to just inside the back of the head.
        line(cr, s.head.x - 0.012, s.head.y + 0.022, s.head.x - r * 0.95, s.head.y + 0.03, kInk, 0.012);
    }
    // Last of all, so the swinging arm passes in front of the torso, clothes and head.
    drawNearArm(cr, s, look);
}

namespace {

// A single frame means a standing figure; more frames are read as one full running cycle. The
// flutter uses the same phase as the legs, so cloth and hair repeat with the stride and the loop
// has no jump.
void drawPlayer(cairo_t* cr, const ArtSpec& spec) {
    Stride st = spec.count == 1 ? standStride() : runStride(cyclePhase(spec));
    Skeleton s = grounded(pose(st));
    FigureBox box = fitFigure(spec, 0.02);
    beginFigure(cr, box.cx - 0.02 * box.scale, box.ground, box.scale);
    drawCharacter(cr, spec.variant, s, cyclePhase(spec));
    endFigure(cr);
}

void drawPortrait(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    // Asking playerLook for the tint also rejects an unknown variant before the panel is painted.
    // The stickman gets a fixed pale blue, because its ink colour has no hue that could survive
    // lightening.
    Rgb tint = lighter(playerLook(spec.variant).body, 0.75);
    if (spec.variant == "stickman") tint = rgb(0xe3f2fd);
    roundedRectPath(cr, 3, 3, w - 6, h - 6, 18);
    fillAndStroke(cr, tint, rgb(0x757575), 4);
    // A floor line for the figure to stand on.
    line(cr, 14, h - 22, w - 14, h - 22, withAlpha(rgb(0x757575), 0.5), 3);
    Skeleton s = grounded(pose(standStride()));
    // fitFigure is not used here because the feet must meet the floor line at h - 22. For h = 250
    // the scale is 210 / 1.05 = 200, so a figure one unit tall spans rows 228 to 28. If the floor
    // line moves, the ground passed to beginFigure must move with it.
    double scale = (h - 40) / 1.05;
    beginFigure(cr, w / 2, h - 22, scale);
    // A portrait does not move, so a constant flutter fixes the shape of the cloth and hair.
    drawCharacter(cr, spec.variant, s, 0.6);
    endFigure(cr);
}

// The death offer's picture: a hunched figure with its hands at its face, crying a puddle.
void drawCryMan(cairo_t* cr, const ArtSpec& spec) {
    // The pose starts from the standing one and replaces selected joints: the body leans forward,
    // both elbows bend sharply to bring the hands up, and both knees give a little. Joints not
    // named here keep their standing values.
    Stride st = standStride();
    st.lean = 16;
    st.armNear = 35;
    st.elbowNear = 140;
    st.armFar = 25;
    st.elbowFar = 140;
    st.thighFar = -8;
    st.thighNear = 10;
    st.kneeNear = st.kneeFar = 14;
    Skeleton s = grounded(pose(st));
    FigureLook look = playerLook("stickman");
    look.face = Face::Sad;
    look.eyes = kWhite;
    look.line = 0.085;
    // The wider margin of 6 makes room for the puddle. Its centre is 0.03 * scale above row h - 6
    // and its half height is 5, so it ends above the canvas's bottom edge.
    FigureBox box = fitFigure(spec, 0.05, 6);
    const Rgb tear = rgb(0x42a5f5);
    // Drawn before beginFigure, so this is in canvas pixels and lies under the feet. The puddle
    // stays centred while the figure is shifted left by 0.06 units.
    ellipsePath(cr, box.cx, box.ground + 0.01 * box.scale, spec.width * 0.4, 5);
    fillPath(cr, withAlpha(tear, 0.6));
    beginFigure(cr, box.cx - 0.06 * box.scale, box.ground, box.scale);
    drawFarLimbs(cr, s, look);
    drawTorso(cr, s, look);
    drawNearLeg(cr, s, look);
    drawHead(cr, s, look);
    headband(cr, s, rgb(0xe53935), 2.0);
    // Tears fly off both sides of the face and drip below it.
    auto drop = [&](double x, double y, double size) {
        // The point of the drop is up and the round part down, as heights grow upwards here. A
        // drop of size 0.026 reaches 0.042 above its centre and 0.026 below it.
        cairo_move_to(cr, x, y + size * 1.6);
        cairo_curve_to(cr, x + size, y + size * 0.2, x + size, y - size, x, y - size);
        cairo_curve_to(cr, x - size, y - size, x - size, y + size * 0.2, x, y + size * 1.6);
        fillPath(cr, tear);
    };
    drop(s.head.x + 0.16, s.head.y + 0.02, 0.026);
    drop(s.head.x + 0.2, s.head.y - 0.08, 0.022);
    drop(s.head.x - 0.13, s.head.y + 0.0, 0.026);
    drop(s.head.x - 0.17, s.head.y - 0.1, 0.022);
    drop(s.head.x + 0.06, s.head.y - 0.2, 0.02);
    // The near arm comes after the face and the tears, which puts the hand in front of both.
    drawNearArm(cr, s, look);
    endFigure(cr);
}

// Enemies: solid heads in the body colour, white angry eyes, one accessory per kind.
FigureLook enemyLook(Rgb body) {
    // Derives the complete look from one colour: the ring around the head is a darker shade of it.
    // The eye colour keeps the default from FigureLook unless a caller changes it.
    FigureLook look;
    look.body = body;
    look.head = body;
    look.headRing = darker(body, 0.25);
    look.face = Face::Angry;
    look.line = 0.075;
    return look;
}

// The climber and the parachutist ask for "plain" too, so changing that colour changes three kinds
// of drawing. Unknown names throw.
Rgb runnerColor(const std::string& variant) {
    if (variant == "plain") return rgb(0xc62828);
    if (variant == "cap") return rgb(0xef6c00);
    if (variant == "demon") return rgb(0x6a1b9a);
    if (variant == "gunner") return rgb(0x558b2f);
    if (variant == "pirate") return rgb(0x283593);
    throw std::runtime_error("unknown runner \"" + variant + "\"");
}

// The loop draws both horns from one outline, up the side to the tip and back. Just the position
// and the sideways bend of the tip depend on side, so the tips point away from each other.
// drawHead has to come later to cover the flat bases.
void demonHorns(cairo_t* cr, const Skeleton& s) {
    const Rgb red = rgb(0xd32f2f);
    const double r = s.headRadius;
    for (double side : {-1.0, 1.0}) {
        double bx = s.head.x + side * r * 0.45 + 0.01;
        cairo_move_to(cr, bx - 0.03, s.head.y + r * 0.75);
        cairo_curve_to(cr, bx - 0.02, s.head.y + r * 1.5, bx + side * 0.02, s.head.y + r * 1.7,
                       bx + side * 0.045, s.head.y + r * 1.85);
        cairo_curve_to(cr, bx + 0.01, s.head.y + r * 1.4, bx + 0.03, s.head.y + r * 1.1, bx + 0.03,
                       s.head.y + r * 0.75);
        cairo_close_path(cr);
        fillAndStroke(cr, red, darker(red, 0.35), 0.012);
    }
}

// The tail hangs from the hip, and its tip bobs 0.04 up and down with the stride. The arrowhead is
// placed relative to the tip and moves along with it.
void demonTail(cairo_t* cr, const Skeleton& s, double phase) {
    const Rgb color = rgb(0x4a148c);
    Vec2d a = s.hip;
    Vec2d tip{a.x - 0.3, a.y + 0.08 + 0.04 * std::sin(phase)};
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, a.x - 0.12, a.y - 0.1, a.x - 0.2, a.y + 0.15, tip.x, tip.y);
    strokePath(cr, color, 0.03);
    polygonPath(cr,
                {{tip.x + 0.02, tip.y + 0.03}, {tip.x - 0.06, tip.y + 0.01}, {tip.x + 0.015, tip.y - 0.04}});
    fillPath(cr, rgb(0xd32f2f));
}

void pirateHat(cairo_t* cr, const Skeleton& s) {
    const double r = s.headRadius;
    // This y is the hat's base, 0.45 r above the head's centre; the later heights are measured
    // from it. The top is at base + 1.45 r, so the hat rises 1.9 r above the head's centre, which
    // is why drawRunner gives pirates extra headroom.
    const double x = s.head.x, y = s.head.y + r * 0.45;
    cairo_move_to(cr, x - r * 1.5, y + r * 0.25);
    cairo_curve_to(cr, x - r * 0.8, y - r * 0.1, x + r * 0.8, y - r * 0.1, x + r * 1.5, y + r * 0.25);
    cairo_curve_to(cr, x + r * 0.9, y + r * 0.45, x + r * 0.7, y + r * 1.3, x, y + r * 1.45);
    cairo_curve_to(cr, x - r * 0.7, y + r * 1.3, x - r * 0.9, y + r * 0.45, x - r * 1.5, y + r * 0.25);
    cairo_close_path(cr);
    fillAndStroke(cr, rgb(0x212121), rgb(0x000000), 0.01);
    circlePath(cr, x + r * 0.1, y + r * 0.7, r * 0.22);
    fillPath(cr, kWhite);
    line(cr, x - r * 1.2, y + r * 0.22, x + r * 1.2, y + r * 0.22, rgb(0xffc107), 0.012);
}

void eyePatch(cairo_t* cr, const Skeleton& s) {
    const double r = s.headRadius;
    line(cr, s.head.x - r * 0.95, s.head.y + r * 0.55, s.head.x + r * 0.95, s.head.y - r * 0.2, kInk, 0.012);
    // The patch sits at the same offset as the front pupil in drawCharacter's masks. The strap
    // crosses the head diagonally, and the hat drawn afterwards hides its upper end.
    ellipsePath(cr, s.head.x + 0.058, s.head.y + 0.012, r * 0.26, r * 0.22);
    fillPath(cr, kInk);
}

// The same path is stroked twice, wide and dark, then narrow and light, which leaves a rim of
// 0.007 on both sides. It is built again for the second pass because stroking uses the path up.
// The arc starts at the back, runs under the hook and ends on the way up in front, so the hook is
// open at the top.
void pirateHook(cairo_t* cr, Vec2d hand) {
    const Rgb steel = rgb(0xb0bec5);
    cairo_move_to(cr, hand.x, hand.y);
    cairo_line_to(cr, hand.x + 0.03, hand.y);
    cairo_arc(cr, hand.x + 0.06, hand.y - 0.01, 0.035, M_PI, 2.3 * M_PI);
    strokePath(cr, darker(steel, 0.4), 0.03);
    cairo_move_to(cr, hand.x, hand.y);
    cairo_line_to(cr, hand.x + 0.03, hand.y);
    cairo_arc(cr, hand.x + 0.06, hand.y - 0.01, 0.035, M_PI, 2.3 * M_PI);
    strokePath(cr, steel, 0.016);
}

// Everything is measured from the shoulder, just like the hands that drawRunnerFigure sets for the
// gunner. The far hand at (0.27, -0.1) falls on the front of the body and the near hand at (0.1,
// -0.14) just under it, beside the magazine. Moving the rifle means moving those hands as well.
void rifle(cairo_t* cr, const Skeleton& s) {
    const double y = s.shoulder.y - 0.11;
    const double x = s.shoulder.x;
    const Rgb metal = rgb(0x37474f);
    roundedRectPath(cr, x - 0.1, y - 0.025, 0.14, 0.05, 0.015); // stock
    fillAndStroke(cr, rgb(0x795548), darker(rgb(0x795548), 0.4), 0.01);
    roundedRectPath(cr, x + 0.02, y - 0.02, 0.28, 0.045, 0.01); // body
    fillAndStroke(cr, metal, rgb(0x1c262b), 0.01);
    cairo_rectangle(cr, x + 0.29, y + 0.0, 0.17, 0.02); // barrel
    fillPath(cr, rgb(0x263238));
    roundedRectPath(cr, x + 0.12, y - 0.085, 0.035, 0.07, 0.01); // magazine
    fillPath(cr, rgb(0x263238));
}

} // namespace

// Works in figure units inside the caller's beginFigure and endFigure. The skeleton is taken by
// value, so the gunner's new arm joints do not reach the caller. As in drawCharacter, the order of
// the calls is the depth order.
void drawRunnerFigure(cairo_t* cr, const std::string& v, Skeleton s, double phase) {
    FigureLook look = enemyLook(runnerColor(v));
    if (v == "demon") look.eyes = rgb(0xffeb3b);
    if (v == "gunner") {
        // Both hands on the rifle; only the legs run.
        s.handNear = s.shoulder + Vec2d{0.1, -0.14};
        s.elbowNear = s.shoulder + Vec2d{0.02, -0.15};
        s.handFar = s.shoulder + Vec2d{0.27, -0.1};
        s.elbowFar = s.shoulder + Vec2d{0.15, -0.17};
    }
    if (v == "demon") demonTail(cr, s, phase);
    drawFarLimbs(cr, s, look);
    drawTorso(cr, s, look);
    if (v == "pirate") {
        // A red sash at the waist.
        ellipsePath(cr, s.hip.x, s.hip.y + 0.02, 0.05, 0.028);
        fillPath(cr, rgb(0xd32f2f));
    }
    drawNearLeg(cr, s, look);
    // The horns go behind the head, unlike the caps, bands and hats, which are painted after it.
    if (v == "demon") demonHorns(cr, s);
    drawHead(cr, s, look);
    if (v == "plain") headband(cr, s, rgb(0x212121), phase);
    if (v == "cap") cap(cr, s, rgb(0x1565c0), 1);
    if (v == "gunner") {
        // Helmet with a rim.
        const double r = s.headRadius;
        cairo_save(cr);
        // Heights grow upwards, so an arc from 0 to π is the upper half of the circle. Closing it
        // gives the flat lower edge on which the rim line lies.
        cairo_arc(cr, s.head.x, s.head.y + r * 0.05, r * 1.15, 0, M_PI);
        cairo_close_path(cr);
        fillAndStroke(cr, rgb(0x33691e), rgb(0x1b3a0c), 0.012);
        cairo_restore(cr);
        line(cr, s.head.x - r * 1.3, s.head.y + r * 0.05, s.head.x + r * 1.3, s.head.y + r * 0.05,
             rgb(0x1b3a0c), 0.02);
        rifle(cr, s);
    }
    if (v == "pirate") {
        eyePatch(cr, s);
        pirateHat(cr, s);
    }
    drawNearArm(cr, s, look);
    // The hook is placed at the near hand and has to follow the arm, or the arm would cover it.
    if (v == "pirate") pirateHook(cr, s.handNear);
}

namespace {

void drawRunner(cairo_t* cr, const ArtSpec& spec) {
    const std::string& v = spec.variant;
    const double phase = cyclePhase(spec);
    // Horns and the pirate hat stand higher than the other headgear and need the larger headroom.
    // The price is a slightly smaller body: at height 104 the scale is 84.7 instead of 88.5.
    const double headroom = (v == "demon" || v == "pirate") ? 0.1 : 0.05;
    FigureBox box = fitFigure(spec, headroom);
    // The gunner moves further left because the barrel reaches 0.46 units in front of the
    // shoulder.
    double cx = box.cx - (v == "gunner" ? 0.16 : 0.02) * box.scale;
    beginFigure(cr, cx, box.ground, box.scale);
    drawRunnerFigure(cr, v, grounded(pose(runStride(phase))), phase);
    endFigure(cr);
}

// A red plain enemy seen from behind, climbing: hands and feet alternate on the rungs.
void drawClimber(cairo_t* cr, const ArtSpec& spec) {
    // This sine drives all the joints. Four frames give 0, 1, 0, -1, so the sides take turns with
    // a neutral pose between them. One or two frames would both give zero and show no movement.
    const double a = std::sin(2 * M_PI * spec.index / spec.count);
    Skeleton s;
    s.hip = {0, 0.5};
    s.neck = {0, 0.79};
    s.shoulder = {0, 0.755};
    s.head = {0, 0.9};
    // The hands move in opposite directions: at a = 1 the far one is at 1.19 and the near one at
    // 1.01. Elbows follow with a little over half the travel.
    s.handFar = {-0.15, 1.1 + 0.09 * a};
    s.elbowFar = {-0.21, 0.92 + 0.05 * a};
    s.handNear = {0.15, 1.1 - 0.09 * a};
    s.elbowNear = {0.21, 0.92 - 0.05 * a};
    // Clamping at zero keeps the standing foot on its rung while the other one rises by up to
    // 0.14. At a = 1 the far foot is lifted, together with the far hand.
    const double liftFar = std::max(0.0, a) * 0.14;
    const double liftNear = std::max(0.0, -a) * 0.14;
    s.footFar = {-0.12, 0.02 + liftFar};
    s.kneeFar = {-0.17, 0.27 + liftFar * 0.7};
    s.footNear = {0.12, 0.02 + liftNear};
    s.kneeNear = {0.17, 0.27 + liftNear * 0.7};
    s = grounded(s);
    FigureLook look = enemyLook(runnerColor("plain"));
    look.face = Face::None;
    // The large headroom is for the raised hand, which reaches well above the head.
    FigureBox box = fitFigure(spec, 0.24);
    beginFigure(cr, box.cx, box.ground, box.scale);
    // Seen from behind, neither side is farther away, so the four limbs share one colour and
    // thickness, and the torso covers their inner ends.
    for (auto [a0, b0, c0] :
         {std::tuple{s.shoulder, s.elbowFar, s.handFar}, std::tuple{s.shoulder, s.elbowNear, s.handNear},
          std::tuple{s.hip, s.kneeFar, s.footFar}, std::tuple{s.hip, s.kneeNear, s.footNear}})
        drawLimb(cr, a0, b0, c0, look.body, look.line);
    drawTorso(cr, s, look);
    // The headband's tails hang behind the neck; the head hides their tops.
    const double r = s.headRadius;
    const Rgb band = rgb(0x212121);
    line(cr, s.head.x - 0.01, s.head.y, s.head.x - 0.05 + 0.02 * a, s.head.y - r - 0.07, band, 0.028);
    line(cr, s.head.x + 0.01, s.head.y, s.head.x + 0.045 + 0.02 * a, s.head.y - r - 0.06, band, 0.028);
    drawHead(cr, s, look);
    // The band uses the same offsets as headband, but goes around the back of the head with its
    // knot in the middle. It comes after drawHead, while the tails had to come before it.
    cairo_save(cr);
    circlePath(cr, s.head.x, s.head.y, r);
    cairo_clip(cr);
    cairo_rectangle(cr, s.head.x - r, s.head.y + 0.018, 2 * r, 0.034);
    fillPath(cr, band);
    cairo_restore(cr);
    circlePath(cr, s.head.x, s.head.y + 0.035, 0.022);
    fillPath(cr, band);
    endFigure(cr);
}

// A plain enemy hanging from a striped canopy, arms up on the lines.
void drawParachute(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const double canopyBottom = h * 0.36;
    const double cx = w / 2;
    // Figure in the lower part of the frame, feet on the frame's bottom edge.
    Skeleton s;
    s.hip = {0, 0.5};
    s.neck = {0, 0.79};
    s.shoulder = {0, 0.755};
    s.head = {0, 0.9};
    s.handFar = {-0.15, 1.06};
    s.elbowFar = {-0.2, 0.9};
    s.handNear = {0.15, 1.06};
    s.elbowNear = {0.2, 0.9};
    s.kneeFar = {-0.07, 0.25};
    s.footFar = {-0.1, 0.02};
    s.kneeNear = {0.08, 0.26};
    s.footNear = {0.06, 0.0};
    // For h = 200 the canopy ends at row 72, the scale is 124 / 1.1 = 112.7 and the ground is row
    // 197. Hands at height 1.06 then land on row 77.5, just under the canopy.
    const double scale = (h - canopyBottom - 4) / 1.1;
    const double ground = h - 3;
    // The cords are drawn in canvas pixels before the figure exists, so the hands have to be
    // converted by hand. Centre, ground and scale must be the ones given to beginFigure below, or
    // the cords miss the hands.
    auto toCanvas = [&](Vec2d p) { return Vec2d{cx + p.x * scale, ground - p.y * scale}; };

    // Lines from the canopy's rim to the hands.
    const Vec2d hl = toCanvas(s.handFar), hr = toCanvas(s.handNear);
    const Rgb cord = rgb(0x5d4037);
    // Two cords go to each hand. They start 2 pixels above the hem, where the canopy painted next
    // covers their ends.
    for (auto [x0, hand] :
         {std::pair{8.0, hl}, std::pair{w * 0.33, hl}, std::pair{w * 0.67, hr}, std::pair{w - 8.0, hr}})
        line(cr, x0, canopyBottom - 2, hand.x, hand.y, cord, 2);

    // Canopy: a dome of alternating gores with a scalloped hem.
    const int gores = 6;
    const double rx = w / 2 - 6, ry = canopyBottom - 8;
    for (int k = 0; k < gores; ++k) {
        // Canvas rows grow downwards, so π to 2π is the upper half. Each of the six gores takes 30
        // degrees of it.
        double a0 = M_PI + k * M_PI / gores, a1 = M_PI + (k + 1) * M_PI / gores;
        cairo_move_to(cr, cx, canopyBottom);
        cairo_line_to(cr, cx + rx * std::cos(a0), canopyBottom + ry * std::sin(a0));
        cairo_save(cr);
        // The circle is stretched into an ellipse just while the arc is added. Points already in
        // the path keep their place after the restore.
        cairo_translate(cr, cx, canopyBottom);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, a0, a1);
        cairo_restore(cr);
        cairo_close_path(cr);
        fillPath(cr, k % 2 == 0 ? rgb(0xe53935) : rgb(0xfafafa));
    }
    cairo_save(cr);
    cairo_translate(cr, cx, canopyBottom);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    // The scaling must be gone before the stroke, or the pen would be stretched too and the
    // outline would vary in thickness.
    cairo_restore(cr);
    // The dome arc ends at the right, so the scallops run from right to left and continue from the
    // current point. The first one goes from cx + rx to cx + rx * 2/3. The last one ends where the
    // arc began.
    for (int k = gores; k > 0; --k) {
        double x0 = cx - rx + 2 * rx * k / gores;
        double x1 = cx - rx + 2 * rx * (k - 1) / gores;
        cairo_curve_to(cr, x0, canopyBottom - 10, x1, canopyBottom - 10, x1, canopyBottom);
    }
    strokePath(cr, rgb(0x8e1b1b), 3);

    beginFigure(cr, cx, ground, scale);
    FigureLook look = enemyLook(runnerColor("plain"));
    for (auto [a0, b0, c0] :
         {std::tuple{s.shoulder, s.elbowFar, s.handFar}, std::tuple{s.shoulder, s.elbowNear, s.handNear},
          std::tuple{s.hip, s.kneeFar, s.footFar}, std::tuple{s.hip, s.kneeNear, s.footNear}})
        drawLimb(cr, a0, b0, c0, look.body, look.line);
    drawTorso(cr, s, look);
    drawHead(cr, s, look);
    headband(cr, s, rgb(0x212121), 1.0);
    endFigure(cr);
}

} // namespace

// These names are the keys under which the drawings can be requested. drawCharacter and
// drawRunnerFigure are not registered, since they take a skeleton instead of an ArtSpec.
void registerCharacterArt(ArtRegistry& registry) {
    registry.add("player", drawPlayer);
    registry.add("portrait", drawPortrait);
    registry.add("cry_man", drawCryMan);
    registry.add("runner", drawRunner);
    registry.add("climber", drawClimber);
    registry.add("parachute", drawParachute);
}

} // namespace assetgen
