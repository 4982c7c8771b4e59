// 2-D affine transforms (node to parent, node to world): x' = a·x + c·y + tx, y' = b·x + d·y + ty.
#pragma once

#include "engine/Types.h"

namespace engine {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& r) const;
    // `*this` after `first`: (this ∘ first)(p) == apply(first.apply(p)).
    constexpr AffineTransform concat(const AffineTransform& first) const {
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    // A singular transform (a zero scale) inverts to the identity.
    AffineTransform inverse() const;
    bool equals(const AffineTransform& o, float epsilon = 1e-4f) const;

    static const AffineTransform IDENTITY;
};

inline const AffineTransform AffineTransform::IDENTITY{};

} // namespace engine
