// Circles against points, segments, circles and polygons.
#include "ShapeFixtures.h"

#include "collision/CircleShape.h"

#include <gtest/gtest.h>

namespace {

// The caller owns the circle. Tests that pass makeCircle(...).get() straight into a call are fine,
// as the temporary lives until the full expression ends.
std::unique_ptr<CircleShape> makeCircle(float r, float x, float y) {
    auto c = std::make_unique<CircleShape>();
    c->initCircle(r);
    c->setShapePosition(x, y);
    return c;
}

TEST(CircleShapePoint, RimCountsAndTheCentreOffsetApplies) {
    auto c = makeCircle(1, 0, 0);
    EXPECT_TRUE(c->isCollisionWithPoint(1, 0));
    EXPECT_FALSE(c->isCollisionWithPoint(1.01f, 0));
    // The offset is added to the position: the centre moves to (5, 0), so 5.5 is inside and the
    // old centre, now 5 away, is not. The point (6, 0) below lies exactly on the new rim.
    c->setCenter(5, 0);
    EXPECT_TRUE(c->isCollisionWithPoint(5.5f, 0));
    EXPECT_FALSE(c->isCollisionWithPoint(0, 0));
    const _point p{6, 0};
    EXPECT_TRUE(c->isCollisionWithPoint(&p));
}

// A segment hits when an endpoint lies inside, or when the foot of the perpendicular falls on the
// segment and is near enough. In the fourth row the line passes at 0.5, but the foot (0, 0.5) lies
// before the segment's start at x 2. In the 1.4 row, 5.6 is cut to 5, and 5 / 4 = 1.25 exceeds the
// radius.
TEST(CircleShapeSegment, FollowsTheFootAndDistanceRule) {
    struct Case {
        const char* name;
        _point p1, p2;
        bool hit;
    };
    // Radius 1 at the origin.
    const Case cases[] = {
        {"passes at exactly the radius", {-2, 1}, {2, 1}, true},
        {"passes beyond the radius", {-2, 1.5f}, {2, 1.5f}, false},
        {"passes through", {-2, 0}, {2, 0}, true},
        {"foot outside, endpoints outside", {2, 0.5f}, {4, 0.5f}, false},
        {"foot outside, endpoint inside", {0.5f, 0}, {3, 0}, true},
        // The cross product is cut to a whole number before dividing: 4.8 / 4 counts as 4 / 4.
        {"whole-number cut lets 1.2 count", {-2, 1.2f}, {2, 1.2f}, true},
        {"whole-number cut at 1.4 does not", {-2, 1.4f}, {2, 1.4f}, false},
        {"degenerate segment outside", {3, 3}, {3, 3}, false},
    };
    auto c = makeCircle(1, 0, 0);
    for (const Case& k : cases) {
        // The two-point and the ShapeLine overloads have to give the same answer for every row.
        EXPECT_EQ(c->isCollisionWithLine(k.p1, k.p2), k.hit) << k.name;
        const ShapeLine line = ShapeLine::between(k.p1, k.p2);
        EXPECT_EQ(c->isCollisionWithLine(&line), k.hit) << k.name;
    }
}

TEST(CircleShapeSegment, FootIsMeasuredFromThePositionWithoutTheOffset) {
    auto c = makeCircle(1, 0, 0);
    // From the offset centre the foot would be (10, 0.5), past the segment's end at x 2; from the
    // position it is (0, 0.5), which lies on it.
    c->setCenter(10, 0);
    // The centre is at (10, 0), but the perpendicular is taken from the position.
    EXPECT_TRUE(c->isCollisionWithLine(_point{-2, 0.5f}, _point{2, 0.5f}));
}

// The square of 1e20 exceeds the largest float, about 3.4e38, and products of this size do not fit
// an int either. The answer must still be a clear miss.
TEST(CircleShapeSegment, FarAwaySegmentIsDefined) {
    auto c = makeCircle(1, 0, 0);
    EXPECT_FALSE(c->isCollisionWithLine(_point{-1e20f, 1e19f}, _point{1e20f, 1e19f}));
}

TEST(CircleShapeCircle, TouchingContainedAndApart) {
    auto a = makeCircle(1, 0, 0);
    // Centres 2 apart with radii that sum to 2 count as touching. Containment needs no special
    // case: a distance of 0.5 is below 1.1.
    EXPECT_TRUE(a->isCollisionWithShape(makeCircle(1, 2, 0).get()));
    EXPECT_FALSE(a->isCollisionWithShape(makeCircle(1, 2.01f, 0).get()));
    EXPECT_TRUE(a->isCollisionWithShape(makeCircle(0.1f, 0.5f, 0).get()));
    EXPECT_TRUE(makeCircle(0.1f, 0.5f, 0)->isCollisionWithShape(a.get()));
}

TEST(CircleShapePolygon, SameAnswerFromEitherSide) {
    // The rectangle is centred on its position, so its right edge is at x 5, and a circle at x 6
    // is 1 away from it.
    auto rect = makeRect(10, 10, 0, 0);
    struct Case {
        float r, x, y;
        bool hit;
    };
    const Case cases[] = {
        {1, 0, 0, true},    // position inside
        {2, 6, 0, true},    // crosses the right edge
        {1, 6, 0, true},    // touches the right edge at the radius
        {0.5f, 6, 0, false} // apart
    };
    for (const Case& k : cases) {
        auto c = makeCircle(k.r, k.x, k.y);
        // Asked from both sides, because each shape type has its own way into the test and they
        // must agree.
        EXPECT_EQ(rect->isCollisionWithShape(c.get()), k.hit) << k.x << ", " << k.r;
        EXPECT_EQ(c->isCollisionWithShape(rect.get()), k.hit) << k.x << ", " << k.r;
    }
}

TEST(CircleShapePolygon, PolygonUsesThePositionNotTheOffsetCentre) {
    // The circle's position (20, 0) is 15 from the nearest edge, while the offset puts its centre
    // at (0, 0). The expected miss fixes which of the two the polygon test uses.
    auto rect = makeRect(10, 10, 0, 0);
    auto c = makeCircle(0.5f, 20, 0);
    c->setCenter(-20, 0); // the circle's centre sits inside the rectangle
    EXPECT_FALSE(rect->isCollisionWithShape(c.get()));
}

TEST(CircleShapeTest, NeverHitsARay) {
    // The circle covers x 5 to 15 on the axis, and the answer is false all the same.
    auto c = makeCircle(5, 10, 0);
    EXPECT_FALSE(c->rayCast(0, 0, 1, 0));
}

} // namespace
