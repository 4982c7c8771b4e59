// A circle around the world position plus the centre offset; made only by the blast queries.
#pragma once

#include "collision/ShapeCollision.h"

class PolygonShape;

class CircleShape : public ShapeCollision {
public:
    CircleShape();

    using ShapeCollision::isCollisionWithLine;

    // A segment collides when an endpoint is inside, or when the perpendicular from the position
    // falls inside the segment at a distance of at most the radius.
    bool isCollisionWithLine(const _point& p1, const _point& p2) override;
    bool isCollisionWithLine(const ShapeLine* line) override;
    // Points on the rim count.
    bool isCollisionWithPoint(const _point* point) override;
    bool isCollisionWithShape(ShapeCollision* other) override;
    bool rayCast(float ox, float oy, float dx, float dy) override;
    void drawShape() override;

    virtual bool isCollisionWithPoint(float x, float y);
    virtual bool CircleVsCircle(CircleShape* other);
    virtual bool CircleVsPolygon(PolygonShape* polygon);

    void initCircle(float r) { radius = r; }
    void setRadius(float r) { radius = r; }

    float radius = 0;
};
