// Affine transforms: rectangle bounds, inversion, comparison.
#include "engine/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Maps rectangles through an affine transform, inverts the transform and compares two of them
// within a tolerance. The rectangle overload sends all four corners through the point overload and
// returns the upright box around them, because a rotation or a negative scale can make any corner
// the extreme one.
Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 p1 = apply(Vec2(r.getMinX(), r.getMinY()));
    const Vec2 p2 = apply(Vec2(r.getMaxX(), r.getMinY()));
    const Vec2 p3 = apply(Vec2(r.getMinX(), r.getMaxY()));
    const Vec2 p4 = apply(Vec2(r.getMaxX(), r.getMaxY()));
    const float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    const float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    const float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    const float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    // A determinant this close to zero means the plane is flattened and cannot be mapped back, so
    // the result is IDENTITY and no error.
    if (std::fabs(det) < 1e-12f) return IDENTITY;
    const float inv = 1.0f / det;
    // The last two terms undo the translation after the linear part: scale 2 with tx = 10 has det
    // 4, and (0 * ty - 2 * 10) * 0.25 gives -5.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

bool AffineTransform::equals(const AffineTransform& o, float epsilon) const {
    // The tolerance is absolute for each component, and a NaN in either transform makes them
    // unequal.
    return std::fabs(a - o.a) <= epsilon && std::fabs(b - o.b) <= epsilon && std::fabs(c - o.c) <= epsilon &&
           std::fabs(d - o.d) <= epsilon && std::fabs(tx - o.tx) <= epsilon &&
           std::fabs(ty - o.ty) <= epsilon;
}

} // namespace engine
