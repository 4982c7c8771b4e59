// A node that draws the shapes it is given: solid circles and ellipses, rectangles,
// polygons filled and outlined, segments and dots. Shapes stay until clear(); they are in
// node space and drawn in the order they were added. Content size stays zero.
#pragma once

#include <vector>

#include "engine/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create();
    bool init() override;
    NodeKind getKind() const override { return NodeKind::DrawNode; }

    // `angle` in radians turns the vertex ring; the scales stretch it into an ellipse
    // (the tutorial's 0.5 × 1 highlight around the player).
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                         const Color4F& color);
    // Corners `origin` and `destination`, in either order.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A convex polygon (fan-filled) with an outline of `borderWidth` centred on its edges.
    // A transparent fill draws only the outline.
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, unsigned int count, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    void clear();

    // Triangles held, three vertices each.
    std::size_t getTriangleCount() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    // Consecutive triangles of one colour, drawn with one call.
    struct Run {
        Color4B color;
        std::vector<Vec2> vertices;
    };
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void addQuadAlong(const Vec2& from, const Vec2& to, float halfWidth, const Color4F& color);

    std::vector<Run> _runs;
};

} // namespace engine
