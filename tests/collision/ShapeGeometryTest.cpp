// Segment crossing, quadrant numbers and the ray-segment forward rule.
#include "collision/ShapeGeometry.h"

#include <gtest/gtest.h>

namespace {

// Tables of small hand-checked inputs pin down the edge cases of the geometry functions. A segment
// case goes through the prebuilt-line form in both argument orders and through the plain point
// form, so the two forms cannot drift apart. The quadrant and ray tables call their functions
// directly, and a last test moves the ray's origin away from zero.
struct SegmentCase {
    const char* name;
    _point p1, p2, q1, q2;
    bool cross;
};

class ShapeGeometrySegmentCrossing : public testing::TestWithParam<SegmentCase> {};

TEST_P(ShapeGeometrySegmentCrossing, MatchesRuleInBothArgumentOrdersAndBothForms) {
    const SegmentCase& c = GetParam();
    const ShapeLine l1 = ShapeLine::between(c.p1, c.p2);
    const ShapeLine l2 = ShapeLine::between(c.q1, c.q2);
    EXPECT_EQ(_line_vs_line(&l1, &l2), c.cross);
    EXPECT_EQ(_line_vs_line(&l2, &l1), c.cross);
    EXPECT_EQ(LineVSLine(c.p1, c.p2, c.q1, c.q2), c.cross);
}

// A shared endpoint counts as crossing, even between collinear segments, but an endpoint touching
// the inside of the other segment does not. In the last case the lines meet at (1.5, 1.5), beyond
// the end of both segments. The names become test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeGeometrySegmentCrossing,
    testing::Values(SegmentCase{"proper", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
                    SegmentCase{"apart", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false},
                    SegmentCase{"sharedFirstFirst", {0, 0}, {1, 0}, {0, 0}, {0, 1}, true},
                    SegmentCase{"sharedSecondSecond", {1, 0}, {0, 0}, {0, 1}, {0, 0}, true},
                    SegmentCase{"sharedFirstSecond", {0, 0}, {1, 0}, {0, 1}, {0, 0}, true},
                    SegmentCase{"collinearSharedEnd", {0, 0}, {1, 0}, {1, 0}, {2, 0}, true},
                    SegmentCase{"tJunction", {0, 0}, {2, 0}, {1, 0}, {1, 1}, false},
                    SegmentCase{"tJunctionThrough", {0, 0}, {2, 0}, {1, -1}, {1, 0}, false},
                    SegmentCase{"collinearOverlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false},
                    SegmentCase{"linesCrossOutsideSegments", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false}),
    [](const testing::TestParamInfo<SegmentCase>& p) { return std::string(p.param.name); });

// A half-axis belongs to the quarter it opens: (0, 1) is already 2 and (-1, 0) already 3. The
// origin gives 1, and so does (1, -1).
TEST(ShapeGeometryPointQuarter, NumbersEveryRegionAndAxis) {
    struct Case {
        float x, y;
        int quarter;
    };
    const Case cases[] = {{1, 0, 1},   {1, 1, 1},  {0, 1, 2},  {-1, 1, 2}, {-1, 0, 3},
                          {-1, -1, 3}, {0, -1, 4}, {1, -1, 1}, {0, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(_point_int_quarter(c.x, c.y), c.quarter) << c.x << ", " << c.y;
}

// An endpoint exactly on the ray's line is no hit, unless it is the origin itself. In the steep
// case the ray has climbed to about 0.1 at x = 1000 and meets the segment near x = 1000.6.
TEST(ShapeGeometryRayCastWithLine, CountsOnlySegmentsAheadOfTheOrigin) {
    struct Case {
        const char* name;
        _point p1, p2;
        float dx, dy;
        bool hit;
    };
    // Origin (0, 0) throughout.
    const Case cases[] = {
        {"ahead on +x", {5, -1}, {5, 1}, 1, 0, true},
        {"behind on +x", {-5, -1}, {-5, 1}, 1, 0, false},
        {"ahead on -x", {-5, -1}, {-5, 1}, -1, 0, true},
        {"ahead diagonally down-left", {-3, -5}, {-5, -3}, -1, -1, true},
        {"behind diagonally", {3, 5}, {5, 3}, -1, -1, false},
        {"ahead straight down", {-1, -4}, {1, -4}, 0, -1, true},
        {"line misses the segment", {5, 1}, {5, 2}, 1, 0, false},
        {"endpoint on the ray's line", {5, 0}, {5, 2}, 1, 0, false},
        {"endpoint at the origin", {0, 0}, {-3, 7}, 1, 0, true},
        {"segment through the origin", {0, -1}, {0, 1}, 1, 0, true},
        {"no direction", {5, -1}, {5, 1}, 0, 0, false},
        {"ahead, far and steep", {1000, -0.5f}, {1001, 0.5f}, 1, 0.0001f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_ray_cast_with_line(c.p1, c.p2, 0, 0, c.dx, c.dy), c.hit) << c.name;
    }
}

// If the origin were ignored, the ray would run along y = 0 and miss both segments, so the first
// expectation would fail.
TEST(ShapeGeometryRayCastWithLine, UsesTheGivenOrigin) {
    EXPECT_TRUE(_ray_cast_with_line({15, 9}, {15, 11}, 10, 10, 1, 0));
    EXPECT_FALSE(_ray_cast_with_line({5, 9}, {5, 11}, 10, 10, 1, 0));
}

} // namespace
