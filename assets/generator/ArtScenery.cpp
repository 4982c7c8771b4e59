// Full-screen and playfield pictures: splash, home and game backgrounds, the city theme, the
// wall under the path, the path and its ladder, the boss warning, bullet holes, the
// high-score background.
#include <cmath>
#include <tuple>

#include "ArtRegistry.h"
#include "Characters.h"
#include "Draw.h"
#include "FontLibrary.h"

namespace assetgen {

namespace {

// Paints the large pictures straight onto the cairo context, back to front, so later shapes cover
// the edges of earlier ones. Sizes come from spec.width and spec.height, mixed with fixed pixel
// offsets, and only the warning also reads spec.index. Scattered details take their numbers from a
// Random with a fixed seed inside the drawing, so no state passes from one picture to the next.
// registerSceneryArt at the end binds each draw function to its name, which is how the rest of the
// generator reaches them.
const Rgb kWhite = rgb(0xffffff);

// The layout depends only on the arguments, since each call seeds its own generator. alpha is an
// upper limit: the splash passes 0.8, so its stars range from 0.32 to 0.8.
void stars(cairo_t* cr, double w, double h, int count, unsigned seed, double alpha) {
    Random rnd(seed);
    for (int k = 0; k < count; ++k) {
        circlePath(cr, rnd.range(0, w), rnd.range(0, h), rnd.range(0.6, 1.8));
        fillPath(cr, withAlpha(kWhite, alpha * rnd.range(0.4, 1.0)));
    }
}

// All four shapes go into one path that is filled once, so a translucent colour does not darken
// where they overlap. x is the centre of the left circle, not of the cloud: with x = 330 and s =
// 70 it spans about 295 to 430.
void cloudPuff(cairo_t* cr, double x, double y, double s, Rgb color) {
    circlePath(cr, x, y, s * 0.5);
    circlePath(cr, x + s * 0.45, y - s * 0.2, s * 0.6);
    circlePath(cr, x + s * 0.95, y, s * 0.48);
    roundedRectPath(cr, x - s * 0.2, y - s * 0.1, s * 1.4, s * 0.55, s * 0.27);
    fillPath(cr, color);
}

void drawSplash(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const double ground = h * 0.68;
    // A sunset sky, so the dark figures stand out against it.
    cairo_save(cr);
    // verticalGradient takes no rectangle, so the clip holds it above the ground line. The restore
    // must come before the ground is painted, or the clip would cut the ground away.
    cairo_rectangle(cr, 0, 0, w, ground);
    cairo_clip(cr);
    verticalGradient(cr, 0, rgb(0x2c3e63), ground, rgb(0xf6a55a));
    cairo_restore(cr);
    stars(cr, w, ground * 0.35, 50, 3, 0.8);
    // The sun is centred on the ground line; the ground rectangle painted next hides its lower
    // half.
    circlePath(cr, w / 2, ground, 170);
    fillPath(cr, withAlpha(rgb(0xffe082), 0.5));
    cairo_rectangle(cr, 0, ground, w, h - ground);
    fillPath(cr, rgb(0x16202b));
    line(cr, 0, ground, w, ground, rgb(0x5c8a3a), 6);
    // Two enemies run in from the edges...
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        // The translation comes before the scale, so each runner is flipped about its own axis.
        // Side -1 stands at 14% of the width unmirrored, side 1 at 86% mirrored, and they start
        // from different stride values, 0 and 2.
        cairo_translate(cr, w / 2 + side * w * 0.36, 0);
        cairo_scale(cr, -side, 1);
        beginFigure(cr, 0, ground, 170);
        drawRunnerFigure(cr, "plain", grounded(pose(runStride(1.0 + side))), 1.0);
        endFigure(cr);
        cairo_restore(cr);
    }
    // ...and the hero in the middle fires a bullet to each side.
    Stride st = standStride();
    st.armFar = -88;
    st.armNear = 88;
    st.elbowFar = st.elbowNear = 0;
    st.thighFar = -14;
    st.thighNear = 14;
    const double heroScale = 240;
    beginFigure(cr, w / 2, ground, heroScale);
    drawCharacter(cr, "stickman", grounded(pose(st)), 1.2);
    endFigure(cr);
    // The bullets follow the hero's size: 0.72 of a scale of 240 puts them 172.8 above the ground.
    const double by = ground - heroScale * 0.72;
    for (double side : {-1.0, 1.0}) {
        double x = w / 2 + side * 190;
        // Three speed lines trail on the hero's side of the bullet. The first runs from 24 to 50
        // behind its centre at alpha 0.5, the last from 60 to 94 at 0.26, so they fade with
        // distance.
        for (int k = 0; k < 3; ++k)
            line(cr, x - side * (24 + k * 18), by + (k - 1) * 6, x - side * (50 + k * 22), by + (k - 1) * 6,
                 withAlpha(kWhite, 0.5 - k * 0.12), 3);
        roundedRectPath(cr, x - 16, by - 7, 32, 14, 7);
        fillAndStroke(cr, kWhite, rgb(0x546e7a), 2);
    }
    // This dark copy, 4 to the right and 6 lower, is the shadow and has to be drawn before the
    // title.
    drawCentredText(cr, "Kadrin Vornel", {FontWeight::Bold, 92, withAlpha(rgb(0x000000), 0.4)}, w / 2 + 4,
                    118, w - 80);
    drawCentredText(cr, "Kadrin Vornel", {FontWeight::Bold, 92, rgb(0xffd54f), rgb(0x4e342e), 4}, w / 2, 112,
                    w - 80);
}

void drawHomeBackground(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    verticalGradient(cr, 0, rgb(0xf7f3ea), h, rgb(0xe8dfcc));
    // A faint target behind the menu: the player pokes bullet holes into this wall.
    for (int k = 6; k >= 1; --k) {
        circlePath(cr, w / 2, h * 0.5, k * 70.0);
        fillPath(cr, k % 2 == 0 ? rgb(0xf1eadc) : rgb(0xf6f1e7));
    }
    for (double y = 40; y < h; y += 80) line(cr, 0, y, w, y, withAlpha(rgb(0xd9cfbd), 0.5), 1.5);
    // A low skyline along the bottom edge.
    Random rnd(11);
    // Steps of 50 to 90 with widths of 40 to 80 let buildings overlap or leave gaps. One fill
    // after the loop gives them a single flat silhouette.
    for (double x = -10; x < w; x += rnd.range(50, 90)) {
        double bh = rnd.range(30, 90);
        cairo_rectangle(cr, x, h - bh, rnd.range(40, 80), bh);
    }
    fillPath(cr, rgb(0xded4c2));
}

void drawHoleRim(cairo_t* cr, const ArtSpec& spec) {
    const double cx = spec.width / 2.0, cy = spec.height / 2.0;
    Random rnd(9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 7; ++k) {
        // Seven cracks sit 2π/7, about 0.90 radians, apart. The jitter of 0.3 either way still
        // leaves neighbours at least 0.29 apart at their base angles.
        double a = k * 2 * M_PI / 7 + rnd.range(-0.3, 0.3);
        double len = rnd.range(20, 29);
        double bend = rnd.range(-0.25, 0.25);
        // A crack starts at radius 14, under the ring drawn later, and ends at 20 to 29, outside
        // it. Bending the middle one way and the tip the other gives it a kink.
        cairo_move_to(cr, cx + 14 * std::cos(a), cy + 14 * std::sin(a));
        cairo_line_to(cr, cx + len * 0.6 * std::cos(a + bend), cy + len * 0.6 * std::sin(a + bend));
        cairo_line_to(cr, cx + len * std::cos(a - bend), cy + len * std::sin(a - bend));
        strokePath(cr, withAlpha(rgb(0x3e3a36), 0.75), 1.8);
    }
    // With the even-odd rule two concentric circles fill only the band between them, so the centre
    // stays transparent. The rule remains set for the second, lighter ring from 11 to 13.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    circlePath(cr, cx, cy, 18);
    circlePath(cr, cx, cy, 11);
    fillPath(cr, withAlpha(rgb(0x4a433d), 0.9));
    circlePath(cr, cx, cy, 13);
    circlePath(cr, cx, cy, 11);
    fillPath(cr, rgb(0x8a817a));
}

void drawHoleStencil(cairo_t* cr, const ArtSpec& spec) {
    // Opaque where the hole is: the home scene cuts the background away there.
    const double cx = spec.width / 2.0, cy = spec.height / 2.0;
    Random rnd(9);
    cairo_new_path(cr);
    // The corners lie at radius 11.3 to 13.7, and even the middle of an edge stays just outside
    // 11. The jagged outline therefore falls within the rim's band of 11 to 18 when both are
    // centred on the same point; change the radii of the two drawings together.
    for (int k = 0; k < 14; ++k) {
        double a = k * 2 * M_PI / 14;
        double r = 12.5 + rnd.range(-1.2, 1.2);
        if (k == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    fillPath(cr, rgb(0x000000));
}

void drawGameBackground(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const double horizon = h - 296; // the ground line, counted from the top
    verticalGradient(cr, 0, rgb(0x6ec1ec), horizon, rgb(0xdff3fb));
    // The earth is opaque and covers whatever the sky gradient painted below the horizon, so no
    // clip is needed here.
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    fillPath(cr, rgb(0x8d6e53));
    circlePath(cr, 150, 110, 80);
    fillPath(cr, withAlpha(rgb(0xfff59d), 0.35));
    circlePath(cr, 150, 110, 48);
    fillPath(cr, rgb(0xfff176));
    // Cloud positions are absolute and do not follow the canvas width; the rightmost one reaches
    // to about x = 1147.
    for (auto [x, y, s] :
         {std::tuple{330.0, 90.0, 70.0}, std::tuple{640.0, 150.0, 90.0}, std::tuple{900.0, 70.0, 60.0},
          std::tuple{1040.0, 190.0, 75.0}, std::tuple{470.0, 230.0, 55.0}})
        cloudPuff(cr, x, y, s, withAlpha(kWhite, 0.92));
}

void drawTheme(cairo_t* cr, const ArtSpec& spec) {
    // The skyline that stands on the ground line, behind the playfield.
    const double w = spec.width, h = spec.height;
    Random rnd(17);
    // The hill is a closed shape: along a wave sampled every 8 pixels, then down to the bottom
    // corners. The two sines move its top at most 28 around 45% of the height, and the sky above
    // is left transparent.
    cairo_move_to(cr, 0, h);
    for (double x = 0; x <= w; x += 8)
        cairo_line_to(cr, x, h * 0.45 + 18 * std::sin(x / 140) + 10 * std::sin(x / 47));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fillPath(cr, rgb(0xb9dcc0));
    // The step is at the end of the body, since it depends on the width drawn for this building.
    // Windows use the same random sequence, so changing their number also changes every later
    // building and tree.
    for (double x = -20; x < w;) {
        double bw = rnd.range(50, 95), bh = rnd.range(60, 170);
        Rgb tone = mix(rgb(0x90a4ae), rgb(0x78909c), rnd.next());
        cairo_rectangle(cr, x, h - bh, bw, bh);
        fillPath(cr, tone);
        // The loop limits keep windows off the walls: a building 50 wide gets columns at 9 and 25,
        // while the next at 41 fails the limit of 38.
        for (double wy = h - bh + 12; wy < h - 14; wy += 20)
            for (double wx = x + 9; wx < x + bw - 12; wx += 16) {
                cairo_rectangle(cr, wx, wy, 7, 9);
                fillPath(cr, rnd.next() < 0.3 ? rgb(0xfff59d) : lighter(tone, 0.35));
            }
        x += bw + rnd.range(8, 40);
    }
    // Trees come after the buildings and stand in front of them.
    for (double x = 30; x < w; x += rnd.range(110, 190)) {
        cairo_rectangle(cr, x - 3, h - 34, 6, 34);
        fillPath(cr, rgb(0x6d4c41));
        circlePath(cr, x, h - 44, 20);
        circlePath(cr, x - 12, h - 32, 14);
        circlePath(cr, x + 12, h - 32, 14);
        fillPath(cr, rgb(0x66bb6a));
    }
}

void drawUnderground(cairo_t* cr, const ArtSpec& spec) {
    // The brick wall under the path, down to the bottom of the screen.
    const double w = spec.width, h = spec.height;
    cairo_rectangle(cr, 0, 0, w, h);
    // This base colour shows through as mortar, because every brick is inset by 2 on each side,
    // leaving joints of 4.
    fillPath(cr, rgb(0x5d4037));
    Random rnd(23);
    const double rowH = 32, brickW = 72;
    for (int row = 0; row * rowH < h; ++row) {
        // Odd rows start at -36, half a brick to the left, which staggers the joints without a gap
        // at the left edge.
        double offset = row % 2 == 0 ? 0 : -brickW / 2;
        for (double x = offset; x < w; x += brickW) {
            Rgb tone = mix(rgb(0x8d6e63), rgb(0x795548), rnd.next());
            roundedRectPath(cr, x + 2, row * rowH + 2, brickW - 4, rowH - 4, 4);
            fillPath(cr, tone);
            cairo_rectangle(cr, x + 6, row * rowH + 5, brickW - 16, 3);
            fillPath(cr, withAlpha(kWhite, 0.08));
        }
    }
    // The shading must come last, as it darkens the finished bricks towards the bottom.
    verticalGradient(cr, 0, withAlpha(rgb(0x000000), 0.0), h, withAlpha(rgb(0x000000), 0.35));
}

void drawPath(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    cairo_rectangle(cr, 0, 0, w, h);
    fillPath(cr, rgb(0x795548));
    // Grass takes the top 45%, a darker band the next 15%, and the brown base stays visible below.
    cairo_rectangle(cr, 0, 0, w, h * 0.45);
    fillPath(cr, rgb(0x66bb6a));
    cairo_rectangle(cr, 0, h * 0.45, w, h * 0.15);
    fillPath(cr, rgb(0x388e3c));
    for (double x = 3; x < w; x += 9) {
        cairo_rectangle(cr, x, 0, 2, h * 0.3);
        fillPath(cr, rgb(0x43a047));
    }
}

void drawLadder(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const Rgb wood = rgb(0xbc8a5f), edge = rgb(0x4e342e);
    // Rungs are drawn first and run from 12 to w - 12, so their ends disappear beneath the rails,
    // which cover 6 to 16 and the mirrored strip.
    for (double y = 16; y < h - 4; y += 26) {
        cairo_rectangle(cr, 12, y, w - 24, 7);
        fillAndStroke(cr, lighter(wood, 0.1), edge, 2);
    }
    for (double x : {6.0, w - 16}) {
        cairo_rectangle(cr, x, 1, 10, h - 2);
        fillAndStroke(cr, wood, edge, 2);
    }
}

void drawWarning(cairo_t* cr, const ArtSpec& spec) {
    // Three frames that flash: the tint and the banner get stronger, the stripes move.
    const double w = spec.width, h = spec.height;
    const int i = spec.index;
    // The middle stays clear and the red grows outwards, reaching alpha 0.3, 0.45 or 0.6 for index
    // 0, 1 or 2.
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, h * 0.25, w / 2, h / 2, w * 0.62);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.85, 0.1, 0.1, 0);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.85, 0.1, 0.1, 0.3 + 0.15 * i);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    // This releases the reference from the create call; the context holds its own while the
    // pattern is its source.
    cairo_pattern_destroy(glow);
    for (double y : {0.0, h - 44}) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, y, w, 44);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, y, w, 44);
        fillPath(cr, rgb(0xfdd835));
        // Stripes repeat every 60 and each frame shifts them by 20, so going from the third frame
        // back to the first continues the motion evenly. The clip trims their ends to the band.
        for (double x = -80 + i * 20; x < w + 80; x += 60)
            polygonPath(cr, {{x, y + 44}, {x + 30, y + 44}, {x + 74, y}, {x + 44, y}});
        fillPath(cr, rgb(0x212121));
        cairo_restore(cr);
    }
    const Rgb banner = i == 2 ? rgb(0xffebee) : (i == 1 ? rgb(0xf44336) : rgb(0xc62828));
    // The third frame swaps the scheme to red ink on a pale banner, because white would vanish
    // there.
    const Rgb ink = i == 2 ? rgb(0xc62828) : kWhite;
    roundedRectPath(cr, w / 2 - 270, h / 2 - 70, 540, 140, 30);
    fillAndStroke(cr, withAlpha(banner, 0.92), ink, 6);
    polygonPath(cr, {{w / 2 - 200, h / 2 + 44}, {w / 2 - 150, h / 2 - 46}, {w / 2 - 100, h / 2 + 44}});
    fillAndStroke(cr, rgb(0xfdd835), rgb(0x212121), 4);
    drawCentredText(cr, "!", {FontWeight::Bold, 60, rgb(0x212121)}, w / 2 - 150, h / 2 + 12);
    drawCentredText(cr, "WARNING", {FontWeight::Bold, 76, ink}, w / 2 + 60, h / 2, 330);
}

void drawHighScoreBackground(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    verticalGradient(cr, 0, rgb(0x0d1b2a), h, rgb(0x243b55));
    for (int k = 0; k < 9; ++k) {
        // Nine beams fan out around straight up, 0.22 radians apart and 0.1 wide, so they never
        // overlap. Their common origin lies below the canvas, which keeps the meeting point out of
        // sight.
        double a = -M_PI / 2 + (k - 4) * 0.22;
        cairo_move_to(cr, w / 2, h * 1.1);
        cairo_line_to(cr, w / 2 + 2 * h * std::cos(a - 0.05), h * 1.1 + 2 * h * std::sin(a - 0.05));
        cairo_line_to(cr, w / 2 + 2 * h * std::cos(a + 0.05), h * 1.1 + 2 * h * std::sin(a + 0.05));
        cairo_close_path(cr);
        fillPath(cr, withAlpha(kWhite, 0.035));
    }
    stars(cr, w, h, 140, 5, 0.7);
}

} // namespace

// Names must be unique across all the register functions, since add throws on a repeat.
void registerSceneryArt(ArtRegistry& registry) {
    registry.add("splash", drawSplash);
    registry.add("home_bg", drawHomeBackground);
    registry.add("hole_rim", drawHoleRim);
    registry.add("hole_stencil", drawHoleStencil);
    registry.add("game_bg", drawGameBackground);
    registry.add("theme", drawTheme);
    registry.add("underground", drawUnderground);
    registry.add("path", drawPath);
    registry.add("ladder", drawLadder);
    registry.add("warning", drawWarning);
    registry.add("highscore_bg", drawHighScoreBackground);
}

} // namespace assetgen
