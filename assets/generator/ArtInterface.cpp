// Interface pictures: button containers (no text: their captions are labels), round icon
// buttons, dialog panels and rows, the gem, the tick, the pointing hand, text banners.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ArtRegistry.h"
#include "Draw.h"
#include "FontLibrary.h"

namespace assetgen {

namespace {

// Shared by every icon below. The icons are drawn in white whatever the variant, so only the face
// behind them carries the accent colour.
const Rgb kWhite = rgb(0xffffff);

// Converts degrees to the radians that cairo_arc expects. With y pointing down, angles grow
// clockwise on screen: 0 is right, 90 is down, 180 is left and 270 (or -90) is up.
double rad(double deg) {
    return deg * M_PI / 180;
}

// Finds the accent by a linear search for an exact match of the variant name. An unknown name
// throws rather than falling back to a default, so a new variant of a kind that calls this needs
// an entry here first.
Rgb accentFor(const std::string& variant) {
    // The keys ending in _panel exist because "pause", "gift" and "switch" already name button
    // colours; drawPanel adds the suffix itself to get the paler band colours.
    static const std::pair<const char*, unsigned> accents[] = {
        {"menu", 0xf39c12},        {"main", 0x27ae60},       {"dialog", 0x2e86de},      {"resume", 0x27ae60},
        {"home", 0xe67e22},        {"ok", 0x27ae60},         {"share", 0x3b5998},       {"plain", 0x90a4ae},
        {"tall", 0xa1887f},        {"podium", 0xf5b041},     {"switch", 0x8e44ad},      {"cup", 0xe67e22},
        {"like", 0x3498db},        {"fb", 0x3b5998},         {"close", 0xe74c3c},       {"back", 0xe74c3c},
        {"jump", 0x2ecc71},        {"fire", 0xe74c3c},       {"pause", 0x34495e},       {"gift", 0xe84393},
        {"login", 0x1e88e5},       {"quit", 0xe53935},       {"rate", 0xffb300},        {"price", 0xcbbfa9},
        {"balance", 0xcbbfa9},     {"score", 0xe0c16a},      {"offer", 0xffcdd2},       {"board", 0xffccbc},
        {"pause_panel", 0xbbdefb}, {"gift_panel", 0xffe082}, {"switch_panel", 0xc8e6c9}};
    for (auto [name, hex] : accents)
        if (variant == name) return rgb(hex);
    throw std::runtime_error("no colour for the variant \"" + variant + "\"");
}

// A caption container: a white face over a coloured lip, outlined in the accent colour.
void drawButton(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const Rgb accent = accentFor(spec.variant);
    // The lip is 8% of the shorter side but at least 5: a 200 by 100 button gets 8, while a 200 by
    // 50 one would get 4 and is raised to 5.
    const double lip = std::max(5.0, std::min(w, h) * 0.08);
    const double radius = std::min(w, h) * 0.32;
    // The lip is a full copy of the face moved down by the lip height. Painting the face over it
    // afterwards leaves just the bottom strip visible. Both are shortened by the lip, so the lower
    // one ends at h - 3, inside the picture.
    roundedRectPath(cr, 3, 3 + lip, w - 6, h - 6 - lip, radius);
    fillAndStroke(cr, accent, darker(accent, 0.3), 3);
    roundedRectPath(cr, 3, 3, w - 6, h - 6 - lip, radius);
    fillAndStroke(cr, rgb(0xfdfdfd), accent, 4);
    // A faint accent tint over the upper part of the face. It is inset from the edges so that it
    // does not touch the outline.
    roundedRectPath(cr, 10, 8, w - 20, (h - lip) * 0.3, radius * 0.6);
    fillPath(cr, withAlpha(accent, 0.1));
    // A small mark at the left end, clear of the centred caption, tells the buttons apart.
    const double face = h - 6 - lip, mark = face * 0.42, mx = 12 + mark / 2 + 6, my = 3 + face / 2;
    // Just these three variants get a mark. Any other variant that has an accent colour is drawn
    // without one, and that is not an error.
    if (spec.variant == "share") {
        roundedRectPath(cr, mx - mark / 2, my - mark / 2, mark, mark, mark * 0.2);
        fillPath(cr, accent);
        drawCentredText(cr, "f", {FontWeight::Bold, mark * 0.85, kWhite}, mx + mark * 0.03, my + mark * 0.05);
    } else if (spec.variant == "resume") {
        polygonPath(cr, {{mx - mark * 0.35, my - mark * 0.45},
                         {mx + mark * 0.45, my},
                         {mx - mark * 0.35, my + mark * 0.45}});
        fillPath(cr, accent);
    } else if (spec.variant == "home") {
        polygonPath(cr, {{mx - mark * 0.5, my - mark * 0.02},
                         {mx, my - mark * 0.5},
                         {mx + mark * 0.5, my - mark * 0.02}});
        fillPath(cr, accent);
        // The walls start at 0.05 of the mark above the centre while the roof ends at 0.02 above
        // it, so the two shapes overlap slightly and no seam shows between them.
        cairo_rectangle(cr, mx - mark * 0.33, my - mark * 0.05, mark * 0.66, mark * 0.5);
        fillPath(cr, accent);
    }
}

// Draws three steps standing on one base line. Each top offset plus its height gives 0.35 s: 0 +
// 0.35, -0.18 + 0.53 and 0.1 + 0.25. Change one of a pair and the other must follow.
void iconPodium(cairo_t* cr, double cx, double cy, double s) {
    cairo_rectangle(cr, cx - s * 0.45, cy, s * 0.3, s * 0.35);
    cairo_rectangle(cr, cx - s * 0.15, cy - s * 0.18, s * 0.3, s * 0.53);
    cairo_rectangle(cr, cx + s * 0.15, cy + s * 0.1, s * 0.3, s * 0.25);
    fillPath(cr, kWhite);
    // The star's lowest reach is 0.38 - 0.17 = 0.21 s above the centre, just clear of the middle
    // step, whose top is at 0.18 s.
    starPath(cr, cx, cy - s * 0.38, s * 0.17, s * 0.07, 5, 0);
    fillPath(cr, kWhite);
}

// Draws two arcs of 140 degrees, each ending in an arrowhead. The second is the first turned by
// half a circle: 20 to 160 degrees, then 200 to 340, which leaves 40 degree gaps for the heads.
void iconSwitch(cairo_t* cr, double cx, double cy, double s) {
    for (int k = 0; k < 2; ++k) {
        double a0 = k * M_PI + rad(20), a1 = a0 + rad(140);
        cairo_arc(cr, cx, cy, s * 0.3, a0, a1);
        strokePath(cr, kWhite, s * 0.1);
        double tx = cx + s * 0.3 * std::cos(a1), ty = cy + s * 0.3 * std::sin(a1);
        // The unit tangent at the end of the arc, in the direction of growing angle. The head's
        // tip lies 0.16 s along it, and its two base corners lie 0.12 s to either side, along the
        // radius.
        double dx = -std::sin(a1), dy = std::cos(a1);
        polygonPath(cr, {{tx + dx * s * 0.16, ty + dy * s * 0.16},
                         {tx - dy * s * 0.12, ty + dx * s * 0.12},
                         {tx + dy * s * 0.12, ty - dx * s * 0.12}});
        fillPath(cr, kWhite);
    }
}

// Builds the bowl from two mirrored curves that meet at the bottom centre, then adds the handles,
// the stem and the foot. A change to one curve needs the mirrored change in the other.
void iconCup(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.28, cy - s * 0.32);
    cairo_line_to(cr, cx + s * 0.28, cy - s * 0.32);
    cairo_curve_to(cr, cx + s * 0.28, cy + s * 0.05, cx + s * 0.1, cy + s * 0.1, cx, cy + s * 0.1);
    cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.1, cx - s * 0.28, cy + s * 0.05, cx - s * 0.28,
                   cy - s * 0.32);
    cairo_close_path(cr);
    fillPath(cr, kWhite);
    // Each handle is stroked on its own. cairo_arc joins a new arc to the current point with a
    // straight line, so collecting both rings in one path would draw a bar across the cup.
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, cx + side * s * 0.3, cy - s * 0.18, s * 0.1, 0, 2 * M_PI);
        strokePath(cr, kWhite, s * 0.06);
    }
    // The stem begins 0.02 s above the bottom of the bowl so that they overlap, and it ends at
    // 0.26 s, exactly where the foot begins.
    cairo_rectangle(cr, cx - s * 0.05, cy + s * 0.08, s * 0.1, s * 0.18);
    cairo_rectangle(cr, cx - s * 0.2, cy + s * 0.26, s * 0.4, s * 0.08);
    fillPath(cr, kWhite);
}

// Draws the cuff as a separate bar and the hand as one closed outline. The cuff ends 0.22 s left
// of the centre and the hand starts at 0.17 s, so a 0.05 s strip of the face shows between them.
void iconLike(cairo_t* cr, double cx, double cy, double s) {
    roundedRectPath(cr, cx - s * 0.38, cy - s * 0.05, s * 0.16, s * 0.4, s * 0.03);
    fillPath(cr, kWhite);
    cairo_move_to(cr, cx - s * 0.17, cy - s * 0.05);
    cairo_line_to(cr, cx - s * 0.02, cy - s * 0.38);
    cairo_curve_to(cr, cx + s * 0.08, cy - s * 0.4, cx + s * 0.1, cy - s * 0.25, cx + s * 0.05, cy - s * 0.1);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.1);
    cairo_curve_to(cr, cx + s * 0.42, cy - s * 0.08, cx + s * 0.4, cy + s * 0.05, cx + s * 0.34,
                   cy + s * 0.08);
    cairo_line_to(cr, cx + s * 0.28, cy + s * 0.32);
    cairo_curve_to(cr, cx + s * 0.25, cy + s * 0.36, cx + s * 0.2, cy + s * 0.36, cx + s * 0.15,
                   cy + s * 0.36);
    cairo_line_to(cr, cx - s * 0.17, cy + s * 0.36);
    cairo_close_path(cr);
    fillPath(cr, kWhite);
}

// Used both for the round button and for drawFbLogo. The small shifts right and down are fractions
// of s, so the letter keeps its place at either size.
void iconLetterF(cairo_t* cr, double cx, double cy, double s) {
    drawCentredText(cr, "f", {FontWeight::Bold, s * 0.85, kWhite}, cx + s * 0.03, cy + s * 0.04);
}

// Two diagonals of equal length crossing at the centre. The line cap is state of the cairo
// context, so it has to be set before the lines are drawn.
void iconCross(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    line(cr, cx - s * 0.25, cy - s * 0.25, cx + s * 0.25, cy + s * 0.25, kWhite, s * 0.14);
    line(cr, cx + s * 0.25, cy - s * 0.25, cx - s * 0.25, cy + s * 0.25, kWhite, s * 0.14);
}

// A single seven-point outline that starts at the tip and runs clockwise. The head is 0.68 s wide
// and the shaft 0.26 s.
void iconJump(cairo_t* cr, double cx, double cy, double s) {
    polygonPath(cr, {{cx, cy - s * 0.4},
                     {cx + s * 0.34, cy - s * 0.02},
                     {cx + s * 0.13, cy - s * 0.02},
                     {cx + s * 0.13, cy + s * 0.36},
                     {cx - s * 0.13, cy + s * 0.36},
                     {cx - s * 0.13, cy - s * 0.02},
                     {cx - s * 0.34, cy - s * 0.02}});
    fillPath(cr, kWhite);
}

void iconFire(cairo_t* cr, double cx, double cy, double s) {
    circlePath(cr, cx, cy, s * 0.28);
    strokePath(cr, kWhite, s * 0.07);
    // Four ticks at 90 degree steps. They run from 0.18 s to 0.42 s and so cross the ring at 0.28
    // s, while stopping short of the centre dot, whose radius is 0.07 s.
    for (int k = 0; k < 4; ++k) {
        double a = k * M_PI / 2;
        line(cr, cx + s * 0.18 * std::cos(a), cy + s * 0.18 * std::sin(a), cx + s * 0.42 * std::cos(a),
             cy + s * 0.42 * std::sin(a), kWhite, s * 0.07);
    }
    circlePath(cr, cx, cy, s * 0.07);
    fillPath(cr, kWhite);
}

// The bars span -0.24 s to -0.08 s and 0.08 s to 0.24 s, so the gap between them is as wide as one
// bar.
void iconPause(cairo_t* cr, double cx, double cy, double s) {
    roundedRectPath(cr, cx - s * 0.24, cy - s * 0.3, s * 0.16, s * 0.6, s * 0.04);
    roundedRectPath(cr, cx + s * 0.08, cy - s * 0.3, s * 0.16, s * 0.6, s * 0.04);
    fillPath(cr, kWhite);
}

void iconGift(cairo_t* cr, double cx, double cy, double s) {
    cairo_rectangle(cr, cx - s * 0.32, cy - s * 0.08, s * 0.64, s * 0.42);
    cairo_rectangle(cr, cx - s * 0.38, cy - s * 0.22, s * 0.76, s * 0.14);
    fillPath(cr, kWhite);
    // The ribbon starts at the top of the lid and is 0.56 s high, the lid's 0.14 plus the box's
    // 0.42, so it covers both. It must come after the white fill or it would be hidden.
    cairo_rectangle(cr, cx - s * 0.06, cy - s * 0.22, s * 0.12, s * 0.56);
    fillPath(cr, rgb(0xfdd835));
    // The loops of the bow are centred 0.12 s either side and have the same half width, so they
    // meet on the centre line above the ribbon.
    for (double side : {-1.0, 1.0}) {
        ellipsePath(cr, cx + side * s * 0.12, cy - s * 0.32, s * 0.12, s * 0.08);
        strokePath(cr, kWhite, s * 0.06);
    }
}

void iconStar(cairo_t* cr, double cx, double cy, double s) {
    starPath(cr, cx, cy, s * 0.4, s * 0.17, 5, 0);
    fillPath(cr, kWhite);
}

void iconPower(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The arc sweeps 290 degrees, from -55 to 235, which leaves a 70 degree opening centred on the
    // top. The upright bar passes through that opening.
    cairo_arc(cr, cx, cy + s * 0.04, s * 0.3, rad(-55), rad(235));
    strokePath(cr, kWhite, s * 0.1);
    line(cr, cx, cy - s * 0.36, cx, cy - s * 0.02, kWhite, s * 0.1);
}

void iconBack(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The right half of a circle, drawn from top to bottom. cairo_line_to then carries on from the
    // arc's end at the bottom, cy + 0.3 s, to form the tail in the same stroke.
    cairo_arc(cr, cx + s * 0.02, cy + s * 0.05, s * 0.25, rad(-90), rad(90));
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.3);
    strokePath(cr, kWhite, s * 0.1);
    // The arrowhead points left and is centred on cy - 0.2 s, the height at which the arc starts
    // (0.05 - 0.25).
    polygonPath(
        cr, {{cx - s * 0.05, cy - s * 0.38}, {cx - s * 0.32, cy - s * 0.2}, {cx - s * 0.05, cy - s * 0.02}});
    fillPath(cr, kWhite);
}

void iconPerson(cairo_t* cr, double cx, double cy, double s) {
    circlePath(cr, cx, cy - s * 0.18, s * 0.17);
    fillPath(cr, kWhite);
    // From pi to 2 pi is the upper half of the circle, which gives the shoulders; closing the path
    // makes the flat base. Their top is at 0.06 s below the centre, just under the head.
    cairo_arc(cr, cx, cy + s * 0.38, s * 0.32, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fillPath(cr, kWhite);
}

using Icon = void (*)(cairo_t*, double, double, double);

// Returns the drawing function for a variant, all of them taking a centre and a size. Fewer names
// are known here than in accentFor: "home" has a colour but no icon, so using it for a round
// button throws.
Icon iconFor(const std::string& variant) {
    static const std::pair<const char*, Icon> icons[] = {
        {"podium", iconPodium}, {"switch", iconSwitch}, {"cup", iconCup},    {"like", iconLike},
        {"fb", iconLetterF},    {"close", iconCross},   {"back", iconCross}, {"jump", iconJump},
        {"fire", iconFire},     {"pause", iconPause},   {"gift", iconGift},  {"rate", iconStar},
        {"quit", iconPower},    {"login", iconPerson}};
    for (auto [name, icon] : icons)
        if (variant == name) return icon;
    // This key is not a variant of its own: drawTextButton substitutes it for "close". It has no
    // entry in accentFor, so the colour must be looked up under the original name.
    if (variant == "close_text") return iconBack;
    throw std::runtime_error("no icon for the variant \"" + variant + "\"");
}

// A round button with a white icon on a coloured face over a darker lip.
void drawIconButton(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const Rgb accent = accentFor(spec.variant);
    const double lip = std::max(3.0, h * 0.05);
    // The radius leaves 3 units of margin and room for the lip. For 100 by 100 the lip is 5, r is
    // 44.5 and the centre is at y = 47.5, so the lower circle ends at 47.5 + 5 + 44.5 = 97.
    const double r = std::min(w, h - lip) / 2 - 3;
    const double cx = w / 2, cy = r + 3;
    circlePath(cr, cx, cy + lip, r);
    fillAndStroke(cr, darker(accent, 0.35), darker(accent, 0.5), 2.5);
    circlePath(cr, cx, cy, r);
    fillAndStroke(cr, accent, darker(accent, 0.35), 3);
    // A translucent highlight along the upper left of the face, between 200 and 300 degrees.
    cairo_arc(cr, cx, cy, r * 0.8, rad(200), rad(300));
    strokePath(cr, withAlpha(kWhite, 0.35), r * 0.1);
    // The size passed is 1.5 r, so a part of an icon that reaches 0.42 of its size from the centre
    // ends at 0.63 r, well within the face.
    iconFor(spec.variant)(cr, cx, cy, r * 1.5);
}

// A labelled button for the places with no caption label: an icon and the word.
void drawTextButton(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const Rgb accent = accentFor(spec.variant);
    const double lip = 5, radius = h * 0.3;
    roundedRectPath(cr, 3, 3 + lip, w - 6, h - 6 - lip, radius);
    fillPath(cr, darker(accent, 0.35));
    roundedRectPath(cr, 3, 3, w - 6, h - 6 - lip, radius);
    fillAndStroke(cr, accent, darker(accent, 0.35), 3);
    const double face = h - 6 - lip;
    const double iconSize = face * 0.7;
    // A "close" text button shows the curved arrow, whereas the round "close" button shows a
    // cross. Its accent still comes from "close".
    iconFor(spec.variant == "close" ? "close_text" : spec.variant)(cr, 6 + iconSize * 0.7, 3 + face / 2,
                                                                   iconSize);
    // The caption is centred between the icon and the right margin, not on the whole button. With
    // w = 240 and h = 71 the face is 60 and the icon 42, so the text runs from 60.6 to 232: centre
    // 146.3, width 171.4.
    const double textLeft = 6 + iconSize * 1.3;
    drawCentredText(cr, spec.text, {FontWeight::Bold, face * 0.48, kWhite, darker(accent, 0.45), 1.5},
                    (textLeft + w - 8) / 2, 3 + face / 2, w - 8 - textLeft);
}

void drawBadge(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    roundedRectPath(cr, 2, 2, w - 4, h - 4, h * 0.25);
    fillAndStroke(cr, rgb(0xe53935), rgb(0x8e1b1b), 2.5);
    polygonPath(cr, {{12, h * 0.3}, {12, h * 0.7}, {24, h * 0.5}});
    fillPath(cr, kWhite);
    // The text area runs from x = 30, past the triangle that ends at 24, to w - 8. For w = 138
    // that gives a centre of 80 and a width of 100.
    drawCentredText(cr, spec.text, {FontWeight::Bold, h * 0.45, kWhite}, (30 + w - 8) / 2, h / 2, w - 38);
}

// Words drawn as pictures: gold letters with a dark edge and a soft shadow.
void drawBanner(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const double size = h * 0.62;
    // The shadow goes first so that the gold letters cover it. Both calls use the same size and
    // width, so the two copies match apart from the shift of 2 and 3.
    drawCentredText(cr, spec.text, {FontWeight::Bold, size, withAlpha(rgb(0x000000), 0.35)}, w / 2 + 2,
                    h / 2 + 3, w - 10);
    drawCentredText(cr, spec.text, {FontWeight::Bold, size, rgb(0xffd54f), rgb(0x4e342e), 2.5}, w / 2, h / 2,
                    w - 10);
}

void drawGem(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const Rgb edge = rgb(0x006064);
    polygonPath(cr, {{w * 0.27, h * 0.14},
                     {w * 0.73, h * 0.14},
                     {w * 0.96, h * 0.38},
                     {w * 0.5, h * 0.92},
                     {w * 0.04, h * 0.38}});
    // The whole outline is filled first, and the facets are painted on top. The left facet has no
    // shape of its own: it is this base colour left showing. The edge never gets thinner than 1.5,
    // so it still shows on small gems.
    fillAndStroke(cr, rgb(0x26c6da), edge, std::max(1.5, w * 0.06));
    polygonPath(cr, {{w * 0.27, h * 0.14}, {w * 0.73, h * 0.14}, {w * 0.62, h * 0.38}, {w * 0.38, h * 0.38}});
    fillPath(cr, rgb(0xb2ebf2));
    polygonPath(cr, {{w * 0.38, h * 0.38}, {w * 0.62, h * 0.38}, {w * 0.5, h * 0.88}});
    fillPath(cr, rgb(0x4dd0e1));
    polygonPath(cr, {{w * 0.62, h * 0.38}, {w * 0.94, h * 0.38}, {w * 0.5, h * 0.9}});
    fillPath(cr, rgb(0x0097a7));
}

void drawTick(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    // The path is built anew for each stroke, because stroking in cairo uses up the current path.
    auto path = [&] {
        cairo_move_to(cr, w * 0.16, h * 0.52);
        cairo_line_to(cr, w * 0.42, h * 0.78);
        cairo_line_to(cr, w * 0.86, h * 0.22);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    path();
    // The wide white stroke under the narrower green one leaves a rim of 0.05 w on each side: for
    // w = 100 the widths are 26 and 16, so 5 shows either side.
    strokePath(cr, kWhite, w * 0.26);
    path();
    strokePath(cr, rgb(0x2e7d32), w * 0.16);
}

// A hand pointing up; the second frame presses down, with a ripple at the fingertip.
void drawHand(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    // Only index 1 is the pressed frame; any other index gives the raised hand without a ripple.
    const bool pressed = spec.index == 1;
    const double dy = pressed ? h * 0.06 : 0;
    const Rgb skin = rgb(0xffcc99), edge = rgb(0x8d5a3b);
    // The ripple is drawn before the translation, so it stays put while the hand moves down, and
    // before the hand, so the finger covers it. The outer arc is larger and fainter: radius 0.26 w
    // at 0.5 opacity against 0.16 w at 0.8.
    if (pressed) {
        for (int k = 0; k < 2; ++k) {
            cairo_arc(cr, w * 0.46, h * 0.1, w * (0.16 + 0.1 * k), rad(190), rad(350));
            strokePath(cr, withAlpha(rgb(0x1e88e5), 0.8 - 0.3 * k), 3);
        }
    }
    cairo_save(cr);
    cairo_translate(cr, 0, dy);
    roundedRectPath(cr, w * 0.36, h * 0.06, w * 0.2, h * 0.5, w * 0.1); // index finger
    fillAndStroke(cr, skin, edge, 3);
    roundedRectPath(cr, w * 0.1, h * 0.5, w * 0.22, h * 0.16, w * 0.08); // thumb
    fillAndStroke(cr, skin, edge, 3);
    // The palm is painted after the finger and the thumb because it overlaps both, and so hides
    // the ends of their outlines.
    roundedRectPath(cr, w * 0.26, h * 0.4, w * 0.5, h * 0.42, w * 0.14); // palm and curled fingers
    fillAndStroke(cr, skin, edge, 3);
    for (int k = 0; k < 2; ++k)
        line(cr, w * 0.56, h * (0.52 + 0.1 * k), w * 0.72, h * (0.52 + 0.1 * k), edge, 2.5);
    // The cuff ends at 0.92 h, which leaves room for the pressed frame's shift of 0.06 h.
    roundedRectPath(cr, w * 0.26, h * 0.8, w * 0.5, h * 0.12, 4); // cuff
    fillAndStroke(cr, rgb(0x1e88e5), rgb(0x0d47a1), 3);
    cairo_restore(cr);
}

void drawPlate(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    roundedRectPath(cr, 2, 2, w - 4, h - 4, h * 0.3);
    fillAndStroke(cr, rgb(0xfff3e0), rgb(0x8d6e63), 3);
    // One dot near each end, 10 in from the side. Both list items must be double for the type of
    // the list to be deduced, hence 10.0.
    for (double x : {10.0, w - 10}) {
        circlePath(cr, x, h / 2, 3);
        fillPath(cr, rgb(0x8d6e63));
    }
}

void drawArrowDown(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    // The tips stay 3 inside the picture to leave room for the outline, which spreads half its
    // width beyond the path.
    polygonPath(cr, {{w * 0.32, 3},
                     {w * 0.68, 3},
                     {w * 0.68, h * 0.45},
                     {w - 3, h * 0.45},
                     {w / 2, h - 3},
                     {3, h * 0.45},
                     {w * 0.32, h * 0.45}});
    fillAndStroke(cr, rgb(0xff9800), rgb(0xe65100), 3);
}

void drawFbLogo(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    roundedRectPath(cr, 1, 1, w - 2, h - 2, w * 0.2);
    fillPath(cr, rgb(0x3b5998));
    iconLetterF(cr, w / 2, h / 2, h);
}

// A pill-shaped row that carries a caption on the left and a number on the right.
void drawRow(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const Rgb accent = accentFor(spec.variant);
    // A corner radius of half the row's height turns the ends into half circles.
    roundedRectPath(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    fillAndStroke(cr, spec.variant == "score" ? rgb(0xfff8e1) : rgb(0xf3ede2), accent, 3);
    // The light strip is inset by 0.3 h at both ends, which is why its width is w - 0.6 h; this
    // keeps it away from the rounded ends.
    roundedRectPath(cr, h * 0.3, 7, w - h * 0.6, 4, 2);
    fillPath(cr, withAlpha(kWhite, 0.8));
}

void drawDailyItem(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    // Any variant other than "left" gets the blue colours, with no error for an unknown name.
    const bool left = spec.variant == "left";
    const Rgb fill = left ? rgb(0xfff3d6) : rgb(0xe3f2fd);
    const Rgb ribbon = left ? rgb(0xffb74d) : rgb(0x64b5f6);
    roundedRectPath(cr, 4, 4, w - 8, h - 8, 16);
    fillAndStroke(cr, fill, darker(ribbon, 0.2), 3);
    cairo_save(cr);
    // The card's path is needed again as a clip, since filling and stroking used it up. Without
    // the clip the ribbons, which run the full width and height, would stick out past the card.
    roundedRectPath(cr, 4, 4, w - 8, h - 8, 16);
    cairo_clip(cr);
    // Both ribbons go into one fill, so their crossing is tinted once. Two separate translucent
    // fills would make it darker.
    cairo_rectangle(cr, w / 2 - 8, 0, 16, h);
    cairo_rectangle(cr, 0, h / 2 - 8, w, 16);
    fillPath(cr, withAlpha(ribbon, 0.35));
    cairo_restore(cr);
    for (double side : {-1.0, 1.0}) {
        ellipsePath(cr, w / 2 + side * 13, 16, 12, 8);
        fillAndStroke(cr, ribbon, darker(ribbon, 0.3), 2);
    }
    circlePath(cr, w / 2, 17, 6);
    fillPath(cr, darker(ribbon, 0.2));
}

// Dialog panels: a cream card with a dark edge and a pale band where the title goes.
void drawPanel(cairo_t* cr, const ArtSpec& spec) {
    const double w = spec.width, h = spec.height;
    const std::string& v = spec.variant;
    const double radius = 30;
    // The shadow reaches 4 below the card and 2 less far to the right, so it shows mainly along
    // the bottom.
    roundedRectPath(cr, 8, 14, w - 16, h - 18, radius);
    fillPath(cr, withAlpha(rgb(0x000000), 0.25));
    roundedRectPath(cr, 6, 6, w - 12, h - 14, radius);
    fillPath(cr, rgb(0xfffaf0));
    cairo_save(cr);
    roundedRectPath(cr, 6, 6, w - 12, h - 14, radius);
    // The bands below are plain rectangles as wide or as high as the picture; the clip trims them
    // to the card's rounded corners.
    cairo_clip(cr);
    if (v == "offer" || v == "board") {
        cairo_rectangle(cr, 0, 0, w, 78);
        fillPath(cr, accentFor(v));
    } else if (v == "pause") {
        // This band is placed from the middle of the panel, not from the top: for h = 600 it
        // covers y = 160 to 240.
        cairo_rectangle(cr, 0, h / 2 - 140, w, 80);
        fillPath(cr, accentFor("pause_panel"));
    } else if (v == "gift") {
        // The gift panel's band runs down the left side, 150 wide, with a 10 wide gold strip along
        // its right edge.
        cairo_rectangle(cr, 0, 0, 150, h);
        fillPath(cr, accentFor("gift_panel"));
        cairo_rectangle(cr, 150, 0, 10, h);
        fillPath(cr, rgb(0xffb300));
    } else if (v == "switch") {
        cairo_rectangle(cr, 0, 0, w, 95);
        fillPath(cr, accentFor("switch_panel"));
    } else {
        // The clip is undone before throwing so that each save keeps its matching restore on the
        // context. The shadow and the card have already been drawn by then.
        cairo_restore(cr);
        throw std::runtime_error("unknown panel \"" + v + "\"");
    }
    // The clip has to end before the outline is stroked, or the outer half of the dark edge would
    // be cut off.
    cairo_restore(cr);
    // The inner frame keeps 12 from the card's edge on all four sides, so its height is h - 38 to
    // allow for the card's bottom at h - 8. Its radius is smaller because it lies inside the
    // card's corners.
    roundedRectPath(cr, 18, 18, w - 36, h - 38, radius - 10);
    strokePath(cr, rgb(0xe8dcc8), 2);
    roundedRectPath(cr, 6, 6, w - 12, h - 14, radius);
    strokePath(cr, rgb(0x5d5551), 5);
}

} // namespace

// Ties each kind name to its drawing function. Within a kind, the spec's variant, text or index
// picks the details, so a new variant needs no line here, while a new kind does.
void registerInterfaceArt(ArtRegistry& registry) {
    registry.add("button", drawButton);
    registry.add("icon_button", drawIconButton);
    registry.add("text_button", drawTextButton);
    registry.add("badge", drawBadge);
    registry.add("banner", drawBanner);
    registry.add("gem", drawGem);
    registry.add("tick", drawTick);
    registry.add("hand", drawHand);
    registry.add("plate", drawPlate);
    registry.add("arrow_down", drawArrowDown);
    registry.add("fb_logo", drawFbLogo);
    registry.add("row", drawRow);
    registry.add("daily_item", drawDailyItem);
    registry.add("panel", drawPanel);
}

} // namespace assetgen
