// Draw nodes: shapes kept as coloured triangles.
#include "engine/DrawNode.h"

#include <cmath>

#include "engine/Renderer.h"

namespace engine {

DrawNode* DrawNode::create() {
    return createNode<DrawNode>();
}

bool DrawNode::init() {
    return Node::init();
}

// Consecutive triangles of one packed colour share a run, which draw() hands over in a single
// call. Only the last run is looked at, so that shapes keep their drawing order: red, red, blue,
// red makes three runs, and the last red still covers the blue.
void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    const Color4B packed(color);
    if (_runs.empty() || _runs.back().color != packed) _runs.push_back({packed, {}});
    std::vector<Vec2>& v = _runs.back().vertices;
    v.push_back(a);
    v.push_back(b);
    v.push_back(c);
}

// Builds a fan of triangles around the centre, one for each segment; fewer than three segments are
// raised to three. The angle is in radians and moves the first rim point. Scaling comes after the
// angle, so an ellipse keeps its axes along x and y whatever the angle.
void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               float scaleX, float scaleY, const Color4F& color) {
    if (segments < 3) segments = 3;
    const double step = 2.0 * 3.14159265358979323846 / segments;
    auto ring = [&](unsigned i) {
        const double a = angle + step * i;
        return Vec2(center.x + static_cast<float>(std::cos(a)) * radius * scaleX,
                    center.y + static_cast<float>(std::sin(a)) * radius * scaleY);
    };
    Vec2 previous = ring(0);
    for (unsigned i = 1; i <= segments; ++i) {
        // The last step wraps to point 0: with 24 segments, i = 24 gives ring(0). The circle then
        // closes on exactly the point it began with, free of rounding gaps.
        const Vec2 next = ring(i % segments);
        addTriangle(center, previous, next, color);
        previous = next;
    }
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.0f, 1.0f, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 a = origin, b(destination.x, origin.y), c = destination, d(origin.x, destination.y);
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

// The remainder joins the last corner back to the first.
void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    for (int i = 0; i < 4; ++i) drawLine(corners[i], corners[(i + 1) % 4], color);
}

// Turns a line into a rectangle of two triangles. From (0,0) to (10,0) with a half width of 1, the
// ends move to (-1,0) and (11,0) and the side is (0,1), giving a rectangle 12 long and 2 wide.
void DrawNode::addQuadAlong(const Vec2& from, const Vec2& to, float halfWidth, const Color4F& color) {
    const Vec2 along = (to - from).getNormalized();
    // Without a direction there is no side to widen towards, so a line between two equal points
    // adds nothing.
    if (along == Vec2::ZERO) return;
    // Reaching past both ends by the half width closes the corners of outlines.
    const Vec2 start = from - along * halfWidth;
    const Vec2 end = to + along * halfWidth;
    const Vec2 side(-along.y * halfWidth, along.x * halfWidth);
    addTriangle(start - side, end - side, end + side, color);
    addTriangle(start - side, end + side, start + side, color);
}

// The fill is a fan from the first vertex, count - 2 triangles in all, which fits convex outlines;
// a concave one may be covered beyond its edges. The border follows the fill and so lies over it,
// centred on the edges with half its width outside. Two points give a border but no fill.
void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!vertices || count < 2) return;
    if (fillColor.a > 0.0f && count >= 3) {
        for (int i = 1; i + 1 < count; ++i) addTriangle(vertices[0], vertices[i], vertices[i + 1], fillColor);
    }
    if (borderWidth > 0.0f && borderColor.a > 0.0f) {
        for (int i = 0; i < count; ++i)
            addQuadAlong(vertices[i], vertices[(i + 1) % count], borderWidth / 2.0f, borderColor);
    }
}

void DrawNode::drawSolidPoly(const Vec2* vertices, unsigned int count, const Color4F& color) {
    // A zero width with a clear colour leaves the border out.
    drawPolygon(vertices, static_cast<int>(count), color, 0.0f, Color4F(0, 0, 0, 0));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    addQuadAlong(from, to, radius, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    // Half a unit to each side makes the line one unit wide.
    addQuadAlong(from, to, 0.5f, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    drawSolidCircle(position, radius, 0.0f, 24, color);
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    addTriangle(p1, p2, p3, color);
}

void DrawNode::clear() {
    _runs.clear();
}

std::size_t DrawNode::getTriangleCount() const {
    std::size_t n = 0;
    for (const Run& run : _runs) n += run.vertices.size() / 3;
    return n;
}

// Multiplies the node's displayed colour and opacity into a copy of each run's colour, so fading
// or tinting needs no rebuilding of the shapes. A channel of 200 under a tint of 128 becomes 200 *
// 128 / 255 = 100, and 255 leaves it as it is.
void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const std::uint8_t opacity = getDisplayedOpacity();
    const Color3B tint = getDisplayedColor();
    for (const Run& run : _runs) {
        Color4B c = run.color;
        c.r = static_cast<std::uint8_t>(c.r * tint.r / 255);
        c.g = static_cast<std::uint8_t>(c.g * tint.g / 255);
        c.b = static_cast<std::uint8_t>(c.b * tint.b / 255);
        c.a = static_cast<std::uint8_t>(c.a * opacity / 255);
        renderer.drawTriangles(run.vertices.data(), run.vertices.size(), c, nodeToWorld);
    }
}

} // namespace engine
