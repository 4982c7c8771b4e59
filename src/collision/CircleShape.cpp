// Circle tests against points, segments, circles and polygons.
#include "collision/CircleShape.h"

#include "collision/CollisionHooks.h"
#include "collision/PolygonShape.h"

#include <cmath>

// The number tells isCollisionWithShape which cast to make, so it has to match the real class.
CircleShape::CircleShape() {
    shapeType = 3;
}

bool CircleShape::isCollisionWithPoint(float x, float y) {
    const float dx = x - (centerX + shapeX);
    const float dy = y - (centerY + shapeY);
    return std::sqrt(dx * dx + dy * dy) <= radius;
}

bool CircleShape::isCollisionWithPoint(const _point* point) {
    return isCollisionWithPoint(point->x, point->y);
}

bool CircleShape::isCollisionWithLine(const _point& p1, const _point& p2) {
    if (isCollisionWithPoint(p1.x, p1.y) || isCollisionWithPoint(p2.x, p2.y)) return true;
    // Measured from the position, without the centre offset.
    const _point a{p1.x - shapeX, p1.y - shapeY};
    const _point b{p2.x - shapeX, p2.y - shapeY};
    const _point d{a.x - b.x, a.y - b.y};
    // The two products have opposite signs only when the perpendicular's foot lies between the
    // endpoints. For (-3, 2) and (3, 2) they are 18 and -18, so the test goes on. A segment of
    // zero length gives 0 and returns here, which keeps the division below from dividing by zero.
    if ((a.x * d.x + a.y * d.y) * (b.x * d.x + b.y * d.y) >= 0) return false;
    // The cross product is cut to a whole number before the division, as the game always had it.
    // std::trunc rather than an int cast keeps far-away segments defined.
    const double cross = std::fabs(std::trunc(a.y * b.x - a.x * b.y));
    // The cross product is twice the triangle's area, so dividing by the base gives the height:
    // for the same segment 12 / 6 = 2.
    const float length = std::sqrt((b.y - a.y) * (b.y - a.y) + (b.x - a.x) * (b.x - a.x));
    return cross / double(length) <= radius;
}

bool CircleShape::isCollisionWithLine(const ShapeLine* line) {
    return isCollisionWithLine(_point{line->x1, line->y1}, _point{line->x2, line->y2});
}

bool CircleShape::isCollisionWithShape(ShapeCollision* other) {
    switch (other->shapeType) {
    case 1:
        return CircleVsPolygon(static_cast<PolygonShape*>(other));
    case 3:
        return CircleVsCircle(static_cast<CircleShape*>(other));
    default:
        return false;
    }
}

// The sum of the radii decides, and touching counts: radii 2 and 3 collide at distance 5.
bool CircleShape::CircleVsCircle(CircleShape* other) {
    _point mine, theirs;
    getCenterWithPoint(mine);
    other->getCenterWithPoint(theirs);
    if (isCollisionWithPoint(&theirs) || other->isCollisionWithPoint(&mine)) return true;
    const float dx = theirs.x - mine.x;
    const float dy = theirs.y - mine.y;
    return std::sqrt(dx * dx + dy * dy) <= radius + other->radius;
}

// The polygon does the work, so its own test must not hand the pair back here, or the two would
// call each other endlessly.
bool CircleShape::CircleVsPolygon(PolygonShape* polygon) {
    return polygon->isCollisionWithShape(this);
}

bool CircleShape::rayCast(float, float, float, float) {
    return false;
}

void CircleShape::drawShape() {
    CollisionDebugDraw* draw = collisionDebugDraw();
    if (!draw) return;
    _point center;
    getCenterWithPoint(center);
    draw->drawSolidCircle(center, radius, 20, {1, 0, 0, 0.5f});
}
