// Plain value types of the engine: points, sizes, rectangles and colours, in design units.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/PortableMath.h"

namespace engine {

// Supplies the small value types that points, sizes, boxes and colours are passed around in, with
// arithmetic and comparison defined inline in the header. A rectangle is built from a point and a
// size, and its edge getters feed the hit, overlap and union tests. Equality operators compare
// floats exactly, while the equals methods allow a tolerance. Colours exist as bytes and as
// floats, and the two four-channel forms convert into each other only when asked explicitly.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked; a zero gives infinite or NaN components instead of an error.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // The compound forms compute the whole result before assigning it, so a vector may be its own
    // operand, as in v -= v.
    Vec2& operator+=(const Vec2& o) { return *this = *this + o; }
    Vec2& operator-=(const Vec2& o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    Vec2& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    // The tolerance is absolute and applies to each axis alone. From 1024 upwards neighbouring
    // floats lie more than 1e-4 apart, so there the default epsilon amounts to exact equality;
    // pass a larger one for big coordinates.
    bool equals(const Vec2& o, float epsilon = 1e-4f) const {
        return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
    }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Signed: positive when o lies counter-clockwise from this vector with y up. (1, 0) cross (0,
    // 1) is 1, and swapping the two gives -1.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    constexpr float lengthSquared() const { return x * x + y * y; }
    float length() const { return std::sqrt(lengthSquared()); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // Saves the square root when distances are only compared, but the limit must then be squared
    // too: (0, 0) to (3, 4) gives 25, to be held against a radius of 5 as 25.
    float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    // The zero vector stays zero.
    Vec2 getNormalized() const {
        // Without the test on the length a zero vector would divide 0 by 0 and spread NaN.
        // Components so tiny that their squares underflow to zero also end up as the zero vector.
        // (3, 4) has length 5 and becomes (0.6, 0.8).
        const float len = length();
        return len > 0.0f ? *this / len : Vec2{};
    }
    // Angle from the x axis in radians, counter-clockwise.
    float getAngle() const { return portableAtan2(y, x); }
    Vec2 getMidpoint(const Vec2& o) const { return {(x + o.x) * 0.5f, (y + o.y) * 0.5f}; }
    // t is not clamped, so values outside [0, 1] extrapolate: from (0, 0) to (10, 20), 0.25 gives
    // (2.5, 5) and 1.5 gives (15, 30).
    Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }

    // Only declared here, because a class is incomplete inside its own body and cannot hold a
    // constant of itself by value. The inline definitions below let several source files include
    // the header without duplicate symbols.
    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

inline const Vec2 Vec2::ZERO{0.0f, 0.0f};
inline const Vec2 Vec2::ONE{1.0f, 1.0f};
// Anchors are fractions from 0 to 1 on each axis. As y grows upwards, the top ones have y = 1 and
// the bottom ones y = 0.
inline const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
inline const Vec2 Vec2::ANCHOR_TOP_LEFT{0.0f, 1.0f};
inline const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.0f, 0.0f};
inline const Vec2 Vec2::ANCHOR_TOP_RIGHT{1.0f, 1.0f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.0f, 0.5f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.0f, 0.5f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.0f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.0f};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    // Explicit in both directions, so a point is not taken for a size, or a size for a point,
    // without a visible cast.
    explicit constexpr Size(const Vec2& v) : width(v.x), height(v.y) {}

    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    explicit constexpr operator Vec2() const { return {width, height}; }

    bool equals(const Size& o, float epsilon = 1e-4f) const {
        return std::fabs(width - o.width) <= epsilon && std::fabs(height - o.height) <= epsilon;
    }

    static const Size ZERO;
};

inline const Size Size::ZERO{0.0f, 0.0f};

// Origin is the bottom-left corner (y grows upwards).
struct Rect {
    // Width and height are expected to be non-negative, and nothing normalises them. With a
    // negative width the maximum lies below the minimum and containsPoint is false for every
    // point.
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
    bool equals(const Rect& o, float epsilon = 1e-4f) const {
        return origin.equals(o.origin, epsilon) && size.equals(o.size, epsilon);
    }

    // Edges are inside.
    constexpr bool containsPoint(const Vec2& p) const {
        // Because both ends count, neighbours share their border: a point at x = 10 is in a box
        // spanning 0 to 10 and also in one spanning 10 to 20.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles that only share an edge intersect.
    constexpr bool intersectsRect(const Rect& o) const {
        // Tests for a gap and negates it: the boxes are apart when one ends before the other
        // begins on either axis. The strict < lets touching edges through: spans 0 to 10 and 10 to
        // 20 leave no gap.
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& o) const;

    static const Rect ZERO;
};

inline const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

// Gives the smallest box around both, including any space between them. An empty rectangle still
// counts as a point: ZERO joined with (10, 10, 5, 5) gives (0, 0, 15, 15), so start an
// accumulation from the first real box and not from ZERO.
inline Rect Rect::unionWithRect(const Rect& o) const {
    const float minX = std::fmin(getMinX(), o.getMinX());
    const float minY = std::fmin(getMinY(), o.getMinY());
    const float maxX = std::fmax(getMaxX(), o.getMaxX());
    const float maxY = std::fmax(getMaxY(), o.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t rr, std::uint8_t gg, std::uint8_t bb) : r(rr), g(gg), b(bb) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
    static const Color3B ORANGE;
    static const Color3B GRAY;
};

inline const Color3B Color3B::WHITE{255, 255, 255};
inline const Color3B Color3B::BLACK{0, 0, 0};
inline const Color3B Color3B::RED{255, 0, 0};
inline const Color3B Color3B::GREEN{0, 255, 0};
inline const Color3B Color3B::BLUE{0, 0, 255};
inline const Color3B Color3B::YELLOW{255, 255, 0};
inline const Color3B Color3B::ORANGE{255, 127, 0};
inline const Color3B Color3B::GRAY{166, 166, 166};

// Declared ahead because the two four-channel types refer to each other; the byte type's
// converting constructor is defined at the end, where this one's members are known.
struct Color4F;

struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t rr, std::uint8_t gg, std::uint8_t bb, std::uint8_t aa)
        : r(rr), g(gg), b(bb), a(aa) {}
    constexpr Color4B(const Color3B& c, std::uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    explicit Color4B(const Color4F& c);
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
    constexpr Color3B rgb() const { return {r, g, b}; }

    static const Color4B WHITE;
    static const Color4B BLACK;
};

inline const Color4B Color4B::WHITE{255, 255, 255, 255};
inline const Color4B Color4B::BLACK{0, 0, 0, 255};

// Components in [0, 1].
struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    // Values are stored as given, even outside the range; clamping happens only on conversion to
    // bytes.
    constexpr Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    // Dividing by a float keeps the fraction that integer division would drop: 255 becomes exactly
    // 1 and 127 about 0.498.
    constexpr Color4F(const Color3B& c, float aa)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(aa) {}
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE;
    static const Color4F BLACK;
};

inline const Color4F Color4F::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color4F Color4F::BLACK{0.0f, 0.0f, 0.0f, 1.0f};

// Each channel is clamped, scaled and rounded to nearest: 0.5 gives 127.5 and so 128. Without the
// clamp 1.2 would become 306 and wrap to 50 in a byte. Rounding instead of truncating also lets a
// byte colour survive the trip to floats and back unchanged.
inline Color4B::Color4B(const Color4F& c)
    : r(static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(c.r, 0.0f), 1.0f) * 255.0f))),
      g(static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(c.g, 0.0f), 1.0f) * 255.0f))),
      b(static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(c.b, 0.0f), 1.0f) * 255.0f))),
      a(static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(c.a, 0.0f), 1.0f) * 255.0f))) {}

} // namespace engine
