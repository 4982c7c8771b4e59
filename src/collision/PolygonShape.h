// A general polygon: a local outline, and the world outline and edges derived from it at preparation.
#pragma once

#include "collision/QuadPair.h"
#include "collision/ShapeCollision.h"

#include <vector>

class CircleShape;

class PolygonShape : public ShapeCollision {
public:
    PolygonShape();

    using ShapeCollision::getPoint;
    using ShapeCollision::isCollisionWithLine;

    bool isCollisionWithLine(const _point& p1, const _point& p2) override;
    bool isCollisionWithLine(const ShapeLine* line) override;
    // Coarse crossing count: an edge straddling the point's height counts as soon as either of its
    // endpoints is at or right of the point, whatever the edge's slope.
    bool isCollisionWithPoint(const _point* point) override;
    bool isCollisionWithShape(ShapeCollision* other) override;
    bool rayCast(float ox, float oy, float dx, float dy) override;
    void drawShape() override;
    // World outline and edges from the local one; flips are applied here and only here.
    void preparingShapeBeforeCollision() override;

    virtual bool PolygonVsPolygon(PolygonShape* other);
    virtual bool PolygonVsCircle(CircleShape* circle);
    // Local point i to world, in place, without the flip flags.
    virtual void getPoint(_point& point, int index) const;
    // Replaces the local outline; takes effect at the next preparation.
    virtual void initShapeWithPoints(const _point* newPoints, int count);

    // The world outline's box, and where the coarse point rule reaches outside it: kept with each
    // preparation, so that the pair test and the resolver can skip pairs that cannot collide.
    struct WorldBounds {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        // False when a world coordinate is infinite or NaN: no pair with this shape is skipped.
        bool finite = false;
        // The coarse point rule reports a point left of the whole outline as inside only at the exact
        // height of a vertex where an odd number of edges count. Those heights, or -1 when there are
        // more than fit here.
        int leftHitCount = 0;
        float leftHitHeights[4] = {};
    };
    const WorldBounds& worldBounds() const { return bounds; }

    // Boxes strictly apart: no edge of one outline can cross an edge of the other.
    static bool boundsApart(const WorldBounds& a, const WorldBounds& b) {
        return a.finite && b.finite &&
               (a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY);
    }
    // Whether the coarse point rule can count a point outside the outline's box as inside: only
    // left of the whole outline, at one of the listed vertex heights.
    static bool mayContainOutside(const WorldBounds& outline, const _point& p) {
        if (!(p.x < outline.minX)) return false;
        if (outline.leftHitCount < 0) return p.y >= outline.minY && p.y <= outline.maxY;
        for (int i = 0; i < outline.leftHitCount; ++i) {
            if (outline.leftHitHeights[i] == p.y) return true;
        }
        return false;
    }

    std::vector<_point> points;
    std::vector<_point> worldPoints;
    std::vector<ShapeLine> lines;
    int32_t pointCount = 0;

private:
    void clearWorldOutline();
    void updateBounds();
    bool edgesCross(const PolygonShape& other) const;
    bool quadVsQuad(const PolygonShape& other) const;

    // A prepared outline of four points again, in lanes, beside its box: the pair test of two
    // such outlines reads nothing else.
    quad_pair::Quad quad{};
    WorldBounds bounds;
    bool isQuad = false;
    // What the last preparation of a four-point outline started from: the same again gives the
    // same outline, so it is not worked out twice (a moved object prepares, then the resolver).
    struct PreparedFrom {
        _point points[4];
        float rotateCos, rotateSin, shapeX, shapeY, centerX, centerY, mirrorX, mirrorY; // no padding
    };
    PreparedFrom preparedFrom{};
    bool preparedValid = false;

    friend class CollisionResolver;
};
