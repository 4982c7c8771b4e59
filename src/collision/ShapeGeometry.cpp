// Segment crossing, quadrant numbering and the ray-segment test.
#include "collision/ShapeGeometry.h"

namespace {

bool samePoint(float xa, float ya, float xb, float yb) {
    return xa == xb && ya == yb;
}

} // namespace

bool _line_vs_line(const ShapeLine* l1, const ShapeLine* l2) {
    if (samePoint(l1->x1, l1->y1, l2->x1, l2->y1) || samePoint(l1->x2, l1->y2, l2->x2, l2->y2) ||
        samePoint(l1->x1, l1->y1, l2->x2, l2->y2) || samePoint(l1->x2, l1->y2, l2->x1, l2->y1)) {
        return true;
    }
    if (l2->valueAt(l1->x1, l1->y1) * l2->valueAt(l1->x2, l1->y2) >= 0) return false;
    return l1->valueAt(l2->x1, l2->y1) * l1->valueAt(l2->x2, l2->y2) < 0;
}

bool LineVSLine(const _point& p1, const _point& p2, const _point& q1, const _point& q2) {
    const ShapeLine l1 = ShapeLine::between(p1, p2);
    const ShapeLine l2 = ShapeLine::between(q1, q2);
    return _line_vs_line(&l1, &l2);
}

int _point_int_quarter(float x, float y) {
    if (x > 0 && y >= 0) return 1;
    if (x <= 0 && y > 0) return 2;
    if (x < 0 && y <= 0) return 3;
    if (x == 0 && y < 0) return 4;
    return 1; // x > 0 with y < 0, and the zero vector
}

bool _ray_cast_with_line(const _point& p1, const _point& p2, float ox, float oy, float dx, float dy) {
    if (samePoint(p1.x, p1.y, ox, oy) || samePoint(p2.x, p2.y, ox, oy)) return true;
    const float c = dx * oy - dy * ox;
    const float s1 = p1.x * dy - p1.y * dx + c;
    const float s2 = p2.x * dy - p2.y * dx + c;
    if (s1 * s2 >= 0) return false;

    // The ray's line strictly separates the endpoints, so it meets the segment at one point; the
    // segment counts when that point is not behind the origin. Double precision keeps the
    // interpolation stable for long, nearly parallel segments.
    const double q1x = double(p1.x) - ox, q1y = double(p1.y) - oy;
    const double q2x = double(p2.x) - ox, q2y = double(p2.y) - oy;
    const double t1 = q1x * dy - q1y * dx;
    const double t2 = q2x * dy - q2y * dx;
    const double u = t1 / (t1 - t2);
    const double hitX = q1x + u * (q2x - q1x);
    const double hitY = q1y + u * (q2y - q1y);
    return hitX * dx + hitY * dy >= 0;
}
