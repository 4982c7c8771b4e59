// Placement and the do-nothing base behaviour of every shape.
#include "collision/ShapeCollision.h"

#include <cmath>

ShapeCollision::ShapeCollision() {
    // During construction this reaches the base's empty preparation, not an override, so a derived
    // outline is not built here.
    setShapeRotate(0);
}

bool ShapeCollision::isCollisionWithLine(const _point&, const _point&) {
    return false;
}

bool ShapeCollision::isCollisionWithLine(const ShapeLine*) {
    return false;
}

bool ShapeCollision::isCollisionWithPoint(const _point*) {
    return false;
}

void ShapeCollision::getPoint(_point& point) const {
    // The centre is the pivot: it is subtracted before turning, and the position is added after.
    // With the centre at 0, the position at (100, 50) and 90 degrees, the sine is -1 and the
    // cosine 0, so (10, 0) becomes (100, 40).
    const float dx = point.x - centerX;
    const float dy = point.y - centerY;
    point.x = dx * rotateCos - dy * rotateSin + shapeX;
    point.y = dx * rotateSin + dy * rotateCos + shapeY;
}

void ShapeCollision::getCenterWithPoint(_point& point) const {
    point.x = centerX + shapeX;
    point.y = centerY + shapeY;
}

bool ShapeCollision::isCollisionWithShape(ShapeCollision*) {
    return false;
}

bool ShapeCollision::rayCast(float, float, float, float) {
    return false;
}

void ShapeCollision::drawShape() {}

void ShapeCollision::setShapePosition(float x, float y) {
    shapeX = x;
    shapeY = y;
    preparingShapeBeforeCollision();
}

void ShapeCollision::setShapeRotate(float degrees) {
    shapeRotate = degrees;
    // The engine turns clockwise for positive degrees, the maths anticlockwise: hence the minus.
    const float theta = static_cast<float>(-double(degrees) * 3.14159265359 / 180.0);
    // Both values are stored before the preparation below, because the world outline is derived
    // from them.
    rotateSin = std::sin(theta);
    rotateCos = std::cos(theta);
    preparingShapeBeforeCollision();
}

void ShapeCollision::setShapeScale(float sx, float sy) {
    scaleX = sx;
    scaleY = sy;
}

void ShapeCollision::setCenter(float x, float y) {
    centerX = x;
    centerY = y;
    preparingShapeBeforeCollision();
}
