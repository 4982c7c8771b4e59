// Rectangle outlines and their resizing.
#include "collision/RectShape.h"

#include "collision/CollisionHooks.h"

void RectShape::initRect(float width, float height) {
    // setWith and setHeight reach the corners by index, so this order must hold: 0 and 1 are the
    // left side, 2 and 3 the right, 0 and 3 the bottom, 1 and 2 the top.
    const _point corners[4] = {{-width / 2, -height / 2},
                               {-width / 2, height / 2},
                               {width / 2, height / 2},
                               {width / 2, -height / 2}};
    initShapeWithPoints(corners, 4);
}

void RectShape::setWith(float width) {
    if (points.size() < 4) {
        collisionLog("RectShape: setWith before initRect ignored");
        return;
    }
    // A width of 40 moves the left corners to -20 and the right ones to 20.
    points[0].x = points[1].x = -width / 2;
    points[2].x = points[3].x = width / 2;
}

void RectShape::setHeight(float height) {
    if (points.size() < 4) {
        collisionLog("RectShape: setHeight before initRect ignored");
        return;
    }
    points[0].y = points[3].y = -height / 2;
    points[1].y = points[2].y = height / 2;
}
