// Shots, projectiles and effects: the player's bullet (white, red after its bounce), balls,
// stones, hooks, the thunder strike, explosions, the death puff and the shield bubble.
#include <algorithm>
#include <cmath>
#include <utility>

#include "ArtRegistry.h"
#include "Draw.h"

namespace assetgen {

namespace {

const Rgb kWhite = rgb(0xffffff);

void drawBullet(cairo_t* cr, const ArtSpec& spec) {
    // White on the way out; red once it has bounced and is coming back for the player.
    const double w = spec.width, h = spec.height;
    // Any variant other than "red" gives the white bullet.
    const bool red = spec.variant == "red";
    // A corner radius of half the height turns the rectangle into a capsule. The outline is 2 wide
    // and centred on the path, so the inset of 1.5 leaves half a pixel free at the edges.
    roundedRectPath(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
    fillAndStroke(cr, red ? rgb(0xe53935) : kWhite, red ? rgb(0x7f0000) : rgb(0x546e7a), 2);
    if (red) {
        // The red bullet has a highlight in its upper half; the white one has a grey shade in its
        // lower half, where a white highlight would not show.
        roundedRectPath(cr, w * 0.2, h * 0.25, w * 0.45, h * 0.2, h * 0.1);
        fillPath(cr, withAlpha(kWhite, 0.6));
    } else {
        roundedRectPath(cr, w * 0.15, h * 0.55, w * 0.7, h * 0.18, h * 0.09);
        fillPath(cr, rgb(0xcfd8dc));
    }
}

// The outline is centred on the radius and so extends past r by half its width. At r = 20 it is
// 2.4 wide and adds 1.2; below r = 12.5 it stays at 1.5. Callers have to leave that much room. The
// highlight sits up and to the left.
void shinyBall(cairo_t* cr, double cx, double cy, double r, Rgb fill, Rgb edge) {
    circlePath(cr, cx, cy, r);
    fillAndStroke(cr, fill, edge, std::max(1.5, r * 0.12));
    circlePath(cr, cx - r * 0.35, cy - r * 0.35, r * 0.28);
    fillPath(cr, withAlpha(kWhite, 0.55));
}

void drawSmallBall(cairo_t* cr, const ArtSpec& spec) {
    shinyBall(cr, spec.width / 2.0, spec.height / 2.0, std::min(spec.width, spec.height) / 2.0 - 2,
              rgb(0xff9800), rgb(0xa84300));
}

void drawCannonball(cairo_t* cr, const ArtSpec& spec) {
    // The smaller half-size decides the radius, so the ball stays round on a canvas that is not
    // square.
    const double cx = spec.width / 2.0, cy = spec.height / 2.0, r = std::min(cx, cy) - 3;
    shinyBall(cr, cx, cy, r, rgb(0x37474f), rgb(0x101418));
    // A lit fuse, so a thrown ball reads as a bomb-like shot.
    line(cr, cx + r * 0.55, cy - r * 0.55, cx + r * 0.85, cy - r * 0.9, rgb(0x8d6e63), 3);
    // The star is centred almost exactly on the end of the fuse and covers its tip.
    starPath(cr, cx + r * 0.88, cy - r * 0.92, r * 0.3, r * 0.12, 6, 0);
    fillPath(cr, rgb(0xffca28));
}

void drawStone(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    // Corners are fractions of the canvas, so the stone stretches with it, while the line widths
    // stay fixed in pixels.
    polygonPath(cr, {{w * 0.2, h * 0.15},
                     {w * 0.62, h * 0.06},
                     {w * 0.92, h * 0.35},
                     {w * 0.86, h * 0.8},
                     {w * 0.45, h * 0.94},
                     {w * 0.1, h * 0.72},
                     {w * 0.06, h * 0.38}});
    fillAndStroke(cr, rgb(0x9e9e9e), rgb(0x424242), 2.5);
    polygonPath(cr, {{w * 0.2, h * 0.18}, {w * 0.6, h * 0.1}, {w * 0.5, h * 0.42}, {w * 0.14, h * 0.4}});
    fillPath(cr, rgb(0xbdbdbd));
    // The crack starts at (0.5, 0.42), the lower right corner of the light facet, so that it reads
    // as an edge of the stone. Moving that corner means moving this start as well.
    line(cr, w * 0.5, h * 0.42, w * 0.62, h * 0.8, rgb(0x616161), 2);
}

void drawHook(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const Rgb steel = rgb(0xb0bec5), edge = rgb(0x37474f);
    // The outline is built once per stroke, because a stroke uses it up. A dark stroke of 9 under
    // a steel one of 5 leaves a 2 pixel rim on both sides.
    auto shape = [&] {
        cairo_move_to(cr, w * 0.18, h * 0.12);
        cairo_line_to(cr, w * 0.18, h * 0.55);
        // The negative arc runs from the left through the bottom to the right, which makes the
        // bend of the hook. A normal cairo_arc with these angles would go over the top. The centre
        // minus the radius is 0.18 w, so the bend joins the shank without a step.
        cairo_arc_negative(cr, w * 0.45, h * 0.55, w * 0.27, M_PI, 0.15 * M_PI);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    shape();
    strokePath(cr, edge, 9);
    shape();
    strokePath(cr, steel, 5);
    // The barb and the rope eye.
    polygonPath(cr, {{w * 0.66, h * 0.65}, {w * 0.92, h * 0.5}, {w * 0.76, h * 0.42}});
    fillAndStroke(cr, steel, edge, 2);
    circlePath(cr, w * 0.18, h * 0.12, 4);
    strokePath(cr, rgb(0x8d6e63), 3);
}

void drawOrb(cairo_t* cr, const ArtSpec& spec) {
    // The faint halo fills the full radius and the solid ball 65% of it, leaving a glowing ring
    // around the ball.
    const double cx = spec.width / 2.0, cy = spec.height / 2.0, r = std::min(cx, cy) - 2;
    circlePath(cr, cx, cy, r);
    fillPath(cr, withAlpha(rgb(0xffb300), 0.4));
    shinyBall(cr, cx, cy, r * 0.65, rgb(0xff6f00), rgb(0xbf360c));
}

// A jagged bolt from (x, y0) down to (x, y1): uneven steps that wander and come back.
void boltPath(cairo_t* cr, double x, double y0, double y1, double amplitude, unsigned seed) {
    // The same seed and arguments give the same path, and drawBolt relies on that to stack
    // strokes. Points shift by at most 0.3 of a step, so neighbours stay at least 0.4 of a step
    // apart and the bolt never turns back upwards. From row 0 to 90, point 4 lies between rows 37
    // and 43.
    Random rnd(seed);
    const int steps = 9;
    double drift = 0;
    cairo_move_to(cr, x, y0);
    for (int k = 1; k < steps; ++k) {
        double y = y0 + (y1 - y0) * (k + rnd.range(-0.3, 0.3)) / steps;
        // The clamp keeps the wandering within the amplitude on both sides. The first and last
        // points ignore the drift and lie exactly on x.
        drift = std::clamp(drift + rnd.range(-1.0, 1.0) * amplitude, -amplitude, amplitude);
        cairo_line_to(cr, x + drift, y);
    }
    cairo_line_to(cr, x, y1);
}

void drawBolt(cairo_t* cr, const ArtSpec& spec) {
    // Frames 1-3 the bolt grows down, 4-6 it flickers at full length, 7-9 it fades into sparks.
    const double w = spec.width, h = spec.height;
    const int i = spec.index;
    // spec.index counts from 0, so the growing frames reach h/3, 2h/3 and h. Points are placed in
    // proportion to the reach, so the growing bolt is one shape being stretched.
    const double reach = i < 3 ? h * (i + 1) / 3.0 : h - 4;
    // Frames with index 6, 7 and 8 get opacities of 0.78, 0.56 and 0.34.
    const double fade = i < 6 ? 1.0 : 1.0 - (i - 5) * 0.22;
    // Indexes 3 to 5 use the seeds 10, 11 and 12, so the bolt jumps to a new shape each time. The
    // other frames share seed 7 and keep one shape.
    const unsigned seed = 7 + (i >= 3 && i < 6 ? i : 0);
    const double amplitude = w * 0.3;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double glow = i >= 3 && i < 6 ? 20 - (i - 3) * 3 : 14;
    // Four strokes from wide to narrow build the glow, the dark edge, the yellow body and the
    // white core. All of them need the same seed, or the layers would follow different paths.
    boltPath(cr, w / 2, 0, reach, amplitude, seed);
    strokePath(cr, withAlpha(rgb(0xfff176), 0.5 * fade), glow);
    boltPath(cr, w / 2, 0, reach, amplitude, seed);
    strokePath(cr, withAlpha(rgb(0xf57f17), fade), 9);
    boltPath(cr, w / 2, 0, reach, amplitude, seed);
    strokePath(cr, withAlpha(rgb(0xffea00), fade), 6);
    boltPath(cr, w / 2, 0, reach, amplitude, seed);
    strokePath(cr, withAlpha(kWhite, fade), 2);
    if (i >= 3) {
        // The strike lights the ground.
        ellipsePath(cr, w / 2, h - 7, w * 0.46, 7);
        fillPath(cr, withAlpha(rgb(0xffea00), 0.6 * fade));
        for (int k = 0; k < 5; ++k) {
            // The five rays run from 198 to 342 degrees, which is above the ground line because
            // rows grow downwards. The factor 0.8 flattens the fan.
            double a = M_PI * (1.1 + 0.2 * k);
            double len = (i >= 6 ? 0.42 : 0.32) * w;
            line(cr, w / 2, h - 7, w / 2 + len * std::cos(a), h - 7 + len * std::sin(a) * 0.8,
                 withAlpha(rgb(0xf9a825), fade), 3);
        }
    }
}

void drawSpark(cairo_t* cr, const ArtSpec& spec) {
    // The strike running along the ground: a crackling ball of light.
    const double w = spec.width, h = spec.height;
    // On a 100 by 100 canvas the radius is 28 and the halo 44.8. Centred on row 55, the halo ends
    // at row 99.8, just inside the canvas.
    const double cx = w / 2, cy = h * 0.55, r = std::min(w, h) * 0.28;
    circlePath(cr, cx, cy, r * 1.6);
    fillPath(cr, withAlpha(rgb(0xfff59d), 0.35));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int k = 0; k < 6; ++k) {
        double a = k * M_PI / 3 + 0.3;
        // Each crooked ray is drawn twice, a wide dark line under a narrow bright one. It starts
        // at 0.6 r, and the ball painted later hides that inner end.
        for (auto [color, width] : {std::pair{rgb(0xf57f17), 5.0}, std::pair{rgb(0xffea00), 2.5}}) {
            cairo_move_to(cr, cx + r * 0.6 * std::cos(a), cy + r * 0.6 * std::sin(a));
            cairo_line_to(cr, cx + r * 1.2 * std::cos(a + 0.3), cy + r * 1.2 * std::sin(a + 0.3));
            cairo_line_to(cr, cx + r * 1.6 * std::cos(a - 0.1), cy + r * 1.6 * std::sin(a - 0.1));
            strokePath(cr, color, width);
        }
    }
    circlePath(cr, cx, cy, r);
    fillAndStroke(cr, rgb(0xe1f5fe), rgb(0x29b6f6), 3);
    circlePath(cr, cx, cy, r * 0.45);
    fillPath(cr, kWhite);
}

// Index 0 is the flash, 1 the full burst, and anything higher the smoke. The first two return
// early.
void drawExplosion(cairo_t* cr, const ArtSpec& spec) {
    const double cx = spec.width / 2.0, cy = spec.height / 2.0, full = std::min(cx, cy) - 3;
    const int i = spec.index;
    if (i == 0) {
        starPath(cr, cx, cy, full * 0.7, full * 0.3, 10, 0);
        fillAndStroke(cr, rgb(0xffeb3b), rgb(0xff6f00), 3);
        circlePath(cr, cx, cy, full * 0.22);
        fillPath(cr, kWhite);
        return;
    }
    if (i == 1) {
        starPath(cr, cx, cy, full, full * 0.62, 12, 15);
        fillAndStroke(cr, rgb(0xff7043), rgb(0xbf360c), 3);
        starPath(cr, cx, cy, full * 0.72, full * 0.45, 10, 0);
        fillPath(cr, rgb(0xffb300));
        circlePath(cr, cx, cy, full * 0.3);
        fillPath(cr, rgb(0xfff59d));
        return;
    }
    // The fixed seed makes the smoke identical on every run. The generator first supplies the
    // seven radii and then an angle and a distance per ember, so an added call would change
    // whatever is drawn after it.
    Random rnd(42);
    for (int k = 0; k < 7; ++k) {
        double a = k * 2 * M_PI / 7;
        double d = full * 0.45;
        circlePath(cr, cx + d * std::cos(a), cy + d * std::sin(a), full * rnd.range(0.3, 0.42));
    }
    // The circles are collected in one path and filled once, so the translucent grey does not get
    // darker where they overlap. The middle circle fills the centre of the ring.
    circlePath(cr, cx, cy, full * 0.5);
    fillPath(cr, withAlpha(rgb(0x757575), 0.85));
    for (int k = 0; k < 6; ++k) {
        double a = rnd.range(0, 2 * M_PI), d = rnd.range(0.2, 0.7) * full;
        circlePath(cr, cx + d * std::cos(a), cy + d * std::sin(a), 4);
        fillPath(cr, rgb(0xff9800));
    }
}

void drawPoof(cairo_t* cr, const ArtSpec& spec) {
    const double cx = spec.width / 2.0, cy = spec.height / 2.0, full = std::min(cx, cy) - 3;
    const int i = spec.index;
    const double grow[] = {0.45, 0.8, 0.95};
    const double alpha[] = {1.0, 0.95, 0.6};
    // The clamp protects just the two tables; a later index reuses their last entries. The turning
    // of the puffs and the size of the stars use the raw index.
    const int step = std::clamp(i, 0, 2);
    const double r = full * grow[step];
    // Puffs of white smoke around the spot, with sparkles flying out. Drawn opaque into a
    // group and faded as a whole, so the puffs' inner outlines stay hidden.
    cairo_push_group(cr);
    // Restarting from the same seed in each frame keeps the relative sizes of the puffs, so the
    // cloud grows without its lumps changing.
    Random rnd(5);
    for (int k = 0; k < 8; ++k) {
        double a = k * M_PI / 4 + 0.2 * i;
        double d = r * 0.55;
        circlePath(cr, cx + d * std::cos(a), cy + d * std::sin(a), r * rnd.range(0.32, 0.42));
    }
    circlePath(cr, cx, cy, r * 0.6);
    // The path is needed for both the stroke and the fill, and rebuilding it would draw new random
    // radii. The fill covers the inner half of the 6 pixel stroke, leaving a rim of 3 around the
    // joined puffs. The copy belongs to this function and has to be destroyed.
    cairo_path_t* puffs = cairo_copy_path(cr);
    strokePath(cr, rgb(0x9e9e9e), 6);
    cairo_append_path(cr, puffs);
    fillPath(cr, rgb(0xf5f5f5));
    cairo_path_destroy(puffs);
    for (int k = 0; k < 6; ++k) {
        double a = k * M_PI / 3 + 0.5;
        // The stars stay outside the cloud and shrink from 9 to 7 to 5 as it grows.
        double d = r * (i == 0 ? 1.05 : 1.0) + 6;
        starPath(cr, cx + d * std::cos(a), cy + d * std::sin(a), 9 - 2 * i, 3, 4, 45 * i);
        fillPath(cr, rgb(0xffd54f));
    }
    // The group must be popped before painting; the single paint then applies the frame's opacity
    // to the finished picture.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha[step]);
}

// Thin translucent layers let whatever is behind the bubble show through. The outer ring covers r
// - 2 to r + 2, so the inset of 3 keeps it on the canvas, and 4 pixels separate it from the inner
// ring. The bright arc from 198 to 261 degrees is the reflection at the upper left.
void drawShield(cairo_t* cr, const ArtSpec& spec) {
    const double cx = spec.width / 2.0, cy = spec.height / 2.0, r = std::min(cx, cy) - 3;
    circlePath(cr, cx, cy, r);
    fillPath(cr, withAlpha(rgb(0x81d4fa), 0.3));
    circlePath(cr, cx, cy, r);
    strokePath(cr, withAlpha(rgb(0x0288d1), 0.9), 4);
    circlePath(cr, cx, cy, r - 7);
    strokePath(cr, withAlpha(rgb(0xb3e5fc), 0.7), 2);
    cairo_arc(cr, cx, cy, r * 0.75, M_PI * 1.1, M_PI * 1.45);
    strokePath(cr, withAlpha(kWhite, 0.85), 5);
}

} // namespace

// The names are the keys for requesting these drawings, so renaming one also affects whoever asks
// for it.
void registerEffectArt(ArtRegistry& registry) {
    registry.add("bullet", drawBullet);
    registry.add("small_ball", drawSmallBall);
    registry.add("cannonball", drawCannonball);
    registry.add("stone", drawStone);
    registry.add("hook", drawHook);
    registry.add("orb", drawOrb);
    registry.add("bolt", drawBolt);
    registry.add("spark", drawSpark);
    registry.add("explosion", drawExplosion);
    registry.add("poof", drawPoof);
    registry.add("shield", drawShield);
}

} // namespace assetgen
