// Polygon preparation and the polygon's tests against points, segments, rays and other shapes.
#include "collision/PolygonShape.h"

#include "collision/CircleShape.h"
#include "collision/CollisionHooks.h"

#include <cmath>

PolygonShape::PolygonShape() {
    shapeType = 1;
}

void PolygonShape::initShapeWithPoints(const _point* newPoints, int count) {
    if (count < 0 || (count > 0 && !newPoints)) {
        collisionLog("PolygonShape: ignored an outline of %d points", count);
        return;
    }
    points.assign(newPoints, newPoints + count);
    pointCount = count;
}

void PolygonShape::getPoint(_point& point, int index) const {
    point = points[static_cast<size_t>(index)];
    ShapeCollision::getPoint(point);
}

void PolygonShape::preparingShapeBeforeCollision() {
    const size_t n = points.size();
    if (n == 0) return;
    worldPoints.resize(n);
    lines.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Mirroring is about the local origin, before the pivot is taken off.
        const float lx = flipX ? -points[i].x : points[i].x;
        const float ly = flipY ? -points[i].y : points[i].y;
        const float dx = lx - centerX;
        const float dy = ly - centerY;
        worldPoints[i].x = dx * rotateCos - dy * rotateSin + shapeX;
        worldPoints[i].y = dx * rotateSin + dy * rotateCos + shapeY;
    }
    lines[0] = ShapeLine::between(worldPoints[0], worldPoints[n - 1]);
    for (size_t k = 1; k < n; ++k) lines[k] = ShapeLine::between(worldPoints[k - 1], worldPoints[k]);
    updateBounds();
}

void PolygonShape::updateBounds() {
    WorldBounds b;
    b.finite = true;
    b.minX = b.maxX = worldPoints[0].x;
    b.minY = b.maxY = worldPoints[0].y;
    for (const _point& p : worldPoints) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) b.finite = false;
        if (p.x < b.minX) b.minX = p.x;
        if (p.x > b.maxX) b.maxX = p.x;
        if (p.y < b.minY) b.minY = p.y;
        if (p.y > b.maxY) b.maxY = p.y;
    }
    // Bounded work per preparation: outlines of many points are simply never skipped by height.
    constexpr size_t maxListedOutline = 16;
    if (b.finite && worldPoints.size() > maxListedOutline) b.leftHitCount = -1;
    for (size_t i = 0; b.finite && b.leftHitCount >= 0 && i < worldPoints.size(); ++i) {
        const float y = worldPoints[i].y;
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j) seen = worldPoints[j].y == y;
        if (seen) continue;
        int counted = 0;
        for (const ShapeLine& l : lines) {
            const bool skipped = (y < l.y1 && y < l.y2) || (y > l.y1 && y > l.y2) || (y == l.y1 && y == l.y2);
            if (!skipped) ++counted;
        }
        if (counted % 2 == 0) continue;
        if (b.leftHitCount == 4) {
            b.leftHitCount = -1;
        } else {
            b.leftHitHeights[b.leftHitCount++] = y;
        }
    }
    bounds = b;
}

bool PolygonShape::isCollisionWithPoint(const _point* point) {
    bool inside = false;
    const float px = point->x, py = point->y;
    for (const ShapeLine& l : lines) {
        if ((py < l.y1 && py < l.y2) || (py > l.y1 && py > l.y2) || (py == l.y1 && py == l.y2)) continue;
        if (l.x1 >= px || l.x2 >= px) inside = !inside;
    }
    return inside;
}

bool PolygonShape::isCollisionWithLine(const ShapeLine* line) {
    for (const ShapeLine& edge : lines) {
        if (_line_vs_line(line, &edge)) return true;
    }
    return false;
}

bool PolygonShape::isCollisionWithLine(const _point& p1, const _point& p2) {
    const int n = static_cast<int>(points.size());
    if (n == 0) return false;
    _point first, second;
    getPoint(first, 0);
    getPoint(second, n - 1);
    if (LineVSLine(p1, p2, first, second)) return true;
    for (int i = 0; i + 1 < n; ++i) {
        getPoint(first, i);
        getPoint(second, i + 1);
        if (LineVSLine(p1, p2, first, second)) return true;
    }
    return false;
}

bool PolygonShape::rayCast(float ox, float oy, float dx, float dy) {
    const int n = static_cast<int>(points.size());
    if (n == 0) return false;
    _point first, second;
    getPoint(first, 0);
    getPoint(second, n - 1);
    if (_ray_cast_with_line(first, second, ox, oy, dx, dy)) return true;
    for (int i = 0; i + 1 < n; ++i) {
        getPoint(first, i);
        getPoint(second, i + 1);
        if (_ray_cast_with_line(first, second, ox, oy, dx, dy)) return true;
    }
    return false;
}

bool PolygonShape::isCollisionWithShape(ShapeCollision* other) {
    switch (other->shapeType) {
    case 1:
        return PolygonVsPolygon(static_cast<PolygonShape*>(other));
    case 3:
        return PolygonVsCircle(static_cast<CircleShape*>(other));
    default:
        return false;
    }
}

bool PolygonShape::PolygonVsPolygon(PolygonShape* other) {
    if (points.empty() || other->points.empty()) return false;
    // The world outline is as old as the last preparation; one that was never prepared has none.
    if (worldPoints.empty() || other->worldPoints.empty()) return false;
    if (boundsApart(bounds, other->bounds)) {
        // Edges of outlines whose boxes are apart do not cross; a float near-miss of two almost
        // collinear far edges is not a contact. Only the containment of world point 0 remains.
        return (mayContainOutside(other->bounds, worldPoints[0]) &&
                other->isCollisionWithPoint(&worldPoints[0])) ||
               (mayContainOutside(bounds, other->worldPoints[0]) &&
                isCollisionWithPoint(&other->worldPoints[0]));
    }
    if (edgesCross(*other)) return true;
    // No edges cross: one outline may still lie wholly inside the other.
    if (other->isCollisionWithPoint(&worldPoints[0])) return true;
    return isCollisionWithPoint(&other->worldPoints[0]);
}

// Whether any edge of this outline crosses any edge of the other (_line_vs_line on every pair).
bool PolygonShape::edgesCross(const PolygonShape& other) const {
    const size_t n = lines.size(), m = other.lines.size();
    constexpr size_t small = 8;
    if (n > small || m > small) {
        for (const ShapeLine& mine : lines) {
            for (const ShapeLine& theirs : other.lines) {
                if (_line_vs_line(&mine, &theirs)) return true;
            }
        }
        return false;
    }
    // The same answer with less work: every endpoint is a world point, so a shared endpoint of
    // two edges is a world point of each; and each line is evaluated once per world point
    // instead of once per edge that ends there.
    const _point* mine = worldPoints.data();
    const _point* theirs = other.worldPoints.data();
    bool shared = false;
    for (size_t k = 0; k < n; ++k) {
        for (size_t l = 0; l < m; ++l) shared |= (mine[k].x == theirs[l].x) & (mine[k].y == theirs[l].y);
    }
    if (shared) return true;
    float onTheirLines[small][small], onMyLines[small][small];
    for (size_t j = 0; j < m; ++j) {
        for (size_t k = 0; k < n; ++k) onTheirLines[j][k] = other.lines[j].valueAt(mine[k].x, mine[k].y);
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t l = 0; l < m; ++l) onMyLines[i][l] = lines[i].valueAt(theirs[l].x, theirs[l].y);
    }
    // Edge 0 runs from point 0 to the last point, edge k from point k - 1 to point k.
    for (size_t i = 0; i < n; ++i) {
        const size_t i1 = i == 0 ? 0 : i - 1, i2 = i == 0 ? n - 1 : i;
        for (size_t j = 0; j < m; ++j) {
            const size_t j1 = j == 0 ? 0 : j - 1, j2 = j == 0 ? m - 1 : j;
            const bool separated = !(onTheirLines[j][i1] * onTheirLines[j][i2] >= 0);
            if (separated && onMyLines[i][j1] * onMyLines[i][j2] < 0) return true;
        }
    }
    return false;
}

bool PolygonShape::PolygonVsCircle(CircleShape* circle) {
    // The circle's own position, without its centre offset.
    const _point position{circle->getShapeX(), circle->getShapeY()};
    if (isCollisionWithPoint(&position)) return true;
    for (const ShapeLine& edge : lines) {
        if (circle->isCollisionWithLine(&edge)) return true;
    }
    return false;
}

void PolygonShape::drawShape() {
    CollisionDebugDraw* draw = collisionDebugDraw();
    if (!draw || worldPoints.empty()) return;
    draw->drawPolygon(worldPoints.data(), static_cast<int>(worldPoints.size()), true, {0, 1, 0, 1});
}
