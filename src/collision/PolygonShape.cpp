// Polygon preparation and the polygon's tests against points, segments, rays and other shapes.
#include "collision/PolygonShape.h"

#include "collision/CircleShape.h"
#include "collision/CollisionHooks.h"

#include <cmath>
#include <cstddef>
#include <cstring>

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
    // Without points nothing is prepared again, so the old world outline goes now.
    if (count == 0) clearWorldOutline();
}

void PolygonShape::clearWorldOutline() {
    worldPoints.clear();
    lines.clear();
    bounds = WorldBounds{};
    isQuad = false;
    preparedValid = false;
}

void PolygonShape::getPoint(_point& point, int index) const {
    point = points[static_cast<size_t>(index)];
    ShapeCollision::getPoint(point);
}

void PolygonShape::preparingShapeBeforeCollision() {
    const size_t n = points.size();
    if (n == 0) {
        clearWorldOutline();
        return;
    }
    if (n == 4) {
        // Compared bit for bit: -0 and 0, or two NaNs of different bits, are worked out again.
        // Read straight from the fields, without a copy on the stack: the freshly written copy
        // would stall the wide reads of the comparison.
        using Int4 = int32_t __attribute__((vector_size(16)));
        auto load = [](const void* from) {
            Int4 v;
            std::memcpy(&v, from, sizeof v);
            return v;
        };
        auto bits = [](float a, float b, float c, float d) {
            const float f[4] = {a, b, c, d};
            Int4 v;
            std::memcpy(&v, f, sizeof v);
            return v;
        };
        const float mirrorX = flipX ? -1.0f : 1.0f, mirrorY = flipY ? -1.0f : 1.0f;
        const Int4 place = bits(rotateCos, rotateSin, shapeX, shapeY);
        const Int4 pivot = bits(centerX, centerY, mirrorX, mirrorY);
        const char* was = reinterpret_cast<const char*>(&preparedFrom);
        const char* now = reinterpret_cast<const char*>(points.data());
        static_assert(sizeof(PreparedFrom) == 64 && offsetof(PreparedFrom, rotateCos) == 32);
        const Int4 differ = (load(now) ^ load(was)) | (load(now + 16) ^ load(was + 16)) |
                            (place ^ load(was + 32)) | (pivot ^ load(was + 48));
        if (preparedValid && worldPoints.size() == 4 && (differ[0] | differ[1] | differ[2] | differ[3]) == 0)
            return;
        std::memcpy(preparedFrom.points, points.data(), sizeof preparedFrom.points);
        preparedFrom.rotateCos = rotateCos;
        preparedFrom.rotateSin = rotateSin;
        preparedFrom.shapeX = shapeX;
        preparedFrom.shapeY = shapeY;
        preparedFrom.centerX = centerX;
        preparedFrom.centerY = centerY;
        preparedFrom.mirrorX = mirrorX;
        preparedFrom.mirrorY = mirrorY;
        preparedValid = true;
    } else {
        preparedValid = false;
    }
    worldPoints.resize(n);
    lines.resize(n);
    const float cosine = rotateCos, sine = rotateSin, x0 = shapeX, y0 = shapeY, cx = centerX, cy = centerY;
    // Mirroring is about the local origin, before the pivot is taken off; times -1 is negation.
    const float mirrorX = flipX ? -1.0f : 1.0f, mirrorY = flipY ? -1.0f : 1.0f;
    _point* world = worldPoints.data();
    for (size_t i = 0; i < n; ++i) {
        const float lx = points[i].x * mirrorX;
        const float ly = points[i].y * mirrorY;
        const float dx = lx - cx;
        const float dy = ly - cy;
        world[i].x = dx * cosine - dy * sine + x0;
        world[i].y = dx * sine + dy * cosine + y0;
    }
    isQuad = n == 4;
    if (isQuad) {
        quad.x = quad_pair::Float4{world[0].x, world[1].x, world[2].x, world[3].x};
        quad.y = quad_pair::Float4{world[0].y, world[1].y, world[2].y, world[3].y};
    }
    ShapeLine* edge = lines.data();
    edge[0] = ShapeLine::between(world[0], world[n - 1]);
    for (size_t k = 1; k < n; ++k) edge[k] = ShapeLine::between(world[k - 1], world[k]);
    updateBounds();
}

void PolygonShape::updateBounds() {
    // Written field by field: a local copy assigned whole stalls on its freshly written parts.
    WorldBounds& b = bounds;
    const _point* world = worldPoints.data();
    const size_t n = worldPoints.size();
    // Infinite or NaN coordinates leave the box test out for this shape. The comparisons below
    // skip a NaN, so it is looked for apart.
    float minX = world[0].x, maxX = minX, minY = world[0].y, maxY = minY, probe = 0;
    for (size_t i = 0; i < n; ++i) {
        const _point p = world[i];
        minX = p.x < minX ? p.x : minX;
        maxX = p.x > maxX ? p.x : maxX;
        minY = p.y < minY ? p.y : minY;
        maxY = p.y > maxY ? p.y : maxY;
        probe += p.x * 0 + p.y * 0;
    }
    b.minX = minX;
    b.maxX = maxX;
    b.minY = minY;
    b.maxY = maxY;
    b.leftHitCount = 0;
    b.finite = probe == 0;
    if (!b.finite) return;
    // An upright rectangle, perhaps a flat one (level and upright edges taking turns): two edges
    // count at every height, so no height needs listing. The common case, it skips the count
    // below. Four points on one line are not one: three of their edges may count at a height.
    if (n == 4) {
        auto level = [](const _point& p, const _point& q) { return p.y == q.y; };
        auto upright = [](const _point& p, const _point& q) { return p.x == q.x; };
        const _point *p0 = &world[0], *p1 = &world[1], *p2 = &world[2], *p3 = &world[3];
        if ((level(*p0, *p1) & upright(*p1, *p2) & level(*p2, *p3) & upright(*p3, *p0)) |
            (upright(*p0, *p1) & level(*p1, *p2) & upright(*p2, *p3) & level(*p3, *p0))) {
            return;
        }
    }
    // Bounded work per preparation: outlines of many points are simply never skipped by height.
    constexpr size_t maxListedOutline = 16;
    if (worldPoints.size() > maxListedOutline) {
        b.leftHitCount = -1;
        return;
    }
    for (size_t i = 0; i < worldPoints.size(); ++i) {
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
            return;
        }
        b.leftHitHeights[b.leftHitCount++] = y;
    }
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
    if (isQuad && other->isQuad) return quadVsQuad(*other);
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
    // Any edge of one crossing any edge of the other, or one outline's world point 0 inside the other
    // (which catches one lying wholly inside the other). The point tests are the cheaper, so first.
    if (other->isCollisionWithPoint(&worldPoints[0]) || isCollisionWithPoint(&other->worldPoints[0]))
        return true;
    return edgesCross(*other);
}

// The rule below for two outlines of four points, on their lanes.
bool PolygonShape::quadVsQuad(const PolygonShape& other) const {
    const _point mine{quad.x[0], quad.y[0]}, theirs{other.quad.x[0], other.quad.y[0]};
    if (boundsApart(bounds, other.bounds)) {
        return (mayContainOutside(other.bounds, mine) && quad_pair::coarseInside(other.quad, mine)) ||
               (mayContainOutside(bounds, theirs) && quad_pair::coarseInside(quad, theirs));
    }
    if (quad_pair::coarseInside(other.quad, mine) || quad_pair::coarseInside(quad, theirs)) return true;
    return quad_pair::edgesCross(quad, other.quad);
}

namespace {

// _line_vs_line for two quadrilaterals, the game's every pair: the same answer with a quarter of
// the work. Every endpoint is a world point, so a shared endpoint of two edges is a world point of
// each, and each line is evaluated once per world point instead of once per edge that ends there.
bool quadEdgesCross(const ShapeLine* mineL, const _point* mine, const ShapeLine* theirsL,
                    const _point* theirs) {
    // Edge 0 runs from point 0 to point 3, edge k from point k - 1 to point k.
    constexpr int first[4] = {0, 0, 1, 2}, second[4] = {3, 1, 2, 3};
    float ta[4], tb[4], tc[4], onTheirs[4][4]; // onTheirs[k][j]: their line j at my point k
    for (int j = 0; j < 4; ++j) {
        ta[j] = theirsL[j].a;
        tb[j] = theirsL[j].b;
        tc[j] = theirsL[j].c;
    }
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < 4; ++j) onTheirs[k][j] = ta[j] * mine[k].x + tb[j] * mine[k].y + tc[j];
    }
    for (int i = 0; i < 4; ++i) {
        bool separated[4], any = false;
        for (int j = 0; j < 4; ++j) {
            separated[j] = !(onTheirs[first[i]][j] * onTheirs[second[i]][j] >= 0);
            any |= separated[j];
        }
        if (!any) continue;
        float onMine[4];
        for (int l = 0; l < 4; ++l)
            onMine[l] = mineL[i].a * theirs[l].x + mineL[i].b * theirs[l].y + mineL[i].c;
        for (int j = 0; j < 4; ++j) {
            if (separated[j] && onMine[first[j]] * onMine[second[j]] < 0) return true;
        }
    }
    bool shared = false;
    for (int k = 0; k < 4; ++k) {
        for (int l = 0; l < 4; ++l) shared |= (mine[k].x == theirs[l].x) & (mine[k].y == theirs[l].y);
    }
    return shared;
}

} // namespace

// Whether any edge of this outline crosses any edge of the other (_line_vs_line on every pair).
bool PolygonShape::edgesCross(const PolygonShape& other) const {
    if (lines.size() == 4 && other.lines.size() == 4) {
        return quadEdgesCross(lines.data(), worldPoints.data(), other.lines.data(), other.worldPoints.data());
    }
    for (const ShapeLine& mine : lines) {
        for (const ShapeLine& theirs : other.lines) {
            if (_line_vs_line(&mine, &theirs)) return true;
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
