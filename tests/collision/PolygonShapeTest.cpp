// Polygon and rectangle outlines: placement, preparation, and the tests against points, lines and shapes.
#include "ShapeFixtures.h"

#include "collision/CircleShape.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct RectPair {
    const char* name;
    float w1, h1, x1, y1, deg1;
    float w2, h2, x2, y2, deg2;
    bool collide;
};

class PolygonShapeRectangleOverlap : public testing::TestWithParam<RectPair> {};

TEST_P(PolygonShapeRectangleOverlap, GivesTheSameAnswerInBothArgumentOrders) {
    const RectPair& c = GetParam();
    auto a = makeRect(c.w1, c.h1, c.x1, c.y1, c.deg1);
    auto b = makeRect(c.w2, c.h2, c.x2, c.y2, c.deg2);
    EXPECT_EQ(a->isCollisionWithShape(b.get()), c.collide);
    EXPECT_EQ(b->isCollisionWithShape(a.get()), c.collide);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonShapeRectangleOverlap,
    testing::Values(
        RectPair{"identicalSamePlace", 2, 2, 0, 0, 0, 2, 2, 0, 0, 0, true},
        RectPair{"smallWhollyInside", 10, 10, 0, 0, 0, 2, 2, 1, 1, 0, true},
        RectPair{"gapOfOne", 2, 2, 0, 0, 0, 2, 2, 3, 0, 0, false},
        RectPair{"commonEdgeAndCorners", 2, 2, 0, 0, 0, 2, 2, 2, 0, 0, true},
        // The second one's world point 0, (1, 0), lies on the first one's right edge.
        RectPair{"touchingOnTheRightOffsetCorners", 2, 2, 0, 0, 0, 2, 2, 2, 1, 0, true},
        // Mirror image: now the points on the shared edge are on the left edges, which do not count.
        RectPair{"touchingOnTheLeftOffsetCorners", 2, 2, 0, 0, 0, 2, 2, -2, 1, 0, false},
        RectPair{"crossingBars", 10, 2, 0, 0, 0, 2, 10, 0, 0, 0, true},
        RectPair{"turnedOverlapping", 10, 10, 0, 0, 45, 10, 10, 12, 0, 0, true},
        RectPair{"turnedApart", 10, 10, 0, 0, 45, 10, 10, 13, 0, 0, false},
        RectPair{"bothTurnedInside", 40, 40, 100, 100, 30, 4, 4, 100, 100, 70, true}),
    [](const testing::TestParamInfo<RectPair>& p) { return std::string(p.param.name); });

// The pair rule written out edge by edge, as the resolver's pair test must answer it: every edge
// against every edge, then world point 0 of each inside the other. Outlines whose boxes are strictly
// apart have no crossing edges, whatever the float edge equations say about far collinear edges.
bool edgeByEdge(PolygonShape& a, PolygonShape& b) {
    if (!PolygonShape::boundsApart(a.worldBounds(), b.worldBounds())) {
        for (const ShapeLine& l1 : a.lines) {
            for (const ShapeLine& l2 : b.lines) {
                if (_line_vs_line(&l1, &l2)) return true;
            }
        }
    }
    return b.isCollisionWithPoint(&a.worldPoints[0]) || a.isCollisionWithPoint(&b.worldPoints[0]);
}

TEST(PolygonShapePair, MatchesTheEdgeByEdgeRule) {
    // Whole-number sizes and places make shared corners, T-junctions and collinear edges common.
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> size(1, 12), place(-12, 12), quarter(0, 3), kind(0, 3);
    std::uniform_real_distribution<float> turn(0, 360);
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        auto shape = [&] {
            const float degrees = kind(rng) == 0 ? turn(rng) : 90.0f * float(quarter(rng));
            return makeRect(float(size(rng)), float(size(rng)), float(place(rng)), float(place(rng)),
                            degrees);
        };
        auto a = shape();
        auto b = shape();
        const bool expected = edgeByEdge(*a, *b);
        hits += expected;
        ASSERT_EQ(a->isCollisionWithShape(b.get()), expected) << "pair " << i;
    }
    EXPECT_GT(hits, 2000);
    // Other outlines than four points take the plain loop.
    auto triangle = makePolygon({{0, 0}, {4, 8}, {8, 0}});
    auto pentagon = makePolygon({{4, 0}, {4, 5}, {7, 9}, {10, 5}, {10, 0}});
    EXPECT_EQ(triangle->isCollisionWithShape(pentagon.get()), edgeByEdge(*triangle, *pentagon));
    EXPECT_TRUE(triangle->isCollisionWithShape(pentagon.get()));
}

TEST(PolygonShapePoint, AxisAlignedRectangleCountsTheRightEdgeButNotTheLeft) {
    auto r = makeRect(2, 2, 0, 0);
    struct Case {
        _point p;
        bool inside;
    };
    const Case cases[] = {{{0, 0}, true},   {{-2, 0}, false}, {{2, 0}, false},  {{0, 2}, false},
                          {{0, -2}, false}, {{1, 0}, true},   {{-1, 0}, false}, {{0.5f, -0.99f}, true}};
    for (const Case& c : cases) EXPECT_EQ(r->isCollisionWithPoint(&c.p), c.inside) << c.p.x << ", " << c.p.y;
}

TEST(PolygonShapePoint, CoarseRuleCountsPointsRightOfASlopedEdge) {
    auto diamond = makePolygon({{0, 1}, {1, 0}, {0, -1}, {-1, 0}});
    const _point outside{0.8f, 0.5f};
    EXPECT_TRUE(diamond->isCollisionWithPoint(&outside));
    const _point farRight{1.5f, 0.5f};
    EXPECT_FALSE(diamond->isCollisionWithPoint(&farRight));
}

TEST(PolygonShapePoint, CoarseRuleCountsAPointFarLeftAtTheHeightOfASideVertex) {
    // Of a turned rectangle, the edges meeting at a side vertex both count at its height, and so
    // does the opposite edge: an odd count, whatever the distance.
    auto r = makeRect(40, 20, 500, 400, 30);
    const auto& b = r->worldBounds();
    ASSERT_EQ(b.leftHitCount, 2);
    for (int i = 0; i < 2; ++i) {
        const _point far{-1000, b.leftHitHeights[i]};
        EXPECT_TRUE(r->isCollisionWithPoint(&far));
        const _point nearlyThere{-1000, std::nextafter(b.leftHitHeights[i], 0.0f)};
        EXPECT_FALSE(r->isCollisionWithPoint(&nearlyThere));
    }
    EXPECT_EQ(makeRect(40, 20, 500, 400)->worldBounds().leftHitCount, 0);
}

TEST(PolygonShapePlacement, RotationIsClockwiseInEngineDegrees) {
    auto r = makeRect(4, 2, 10, 20, 90);
    _point p{1, 0};
    r->ShapeCollision::getPoint(p);
    EXPECT_THAT(p, NearPoint(10, 19));
    // (-2, -1), (-2, 1), (2, 1), (2, -1) turned a quarter clockwise.
    EXPECT_THAT(r->worldPoints, NearPoints({{9, 22}, {11, 22}, {11, 18}, {9, 18}}));
}

TEST(PolygonShapePlacement, PivotIsTakenOffAfterMirroring) {
    auto p = makePolygon({{2, 0}, {2, 1}, {3, 1}});
    p->setFlipX(1);
    p->setCenter(1, 0);
    p->setShapePosition(10, 10);
    EXPECT_THAT(p->worldPoints, NearPoints({{7, 10}, {7, 11}, {6, 11}}));
    _point unflipped{2, 0};
    p->ShapeCollision::getPoint(unflipped);
    EXPECT_THAT(unflipped, NearPoint(11, 10));
}

TEST(PolygonShapePlacement, FlipTakesEffectAtTheNextPreparation) {
    auto p = makePolygon({{1, -1}, {1, 1}, {3, 1}, {3, -1}});
    p->setFlipX(1.0f);
    EXPECT_THAT(p->worldPoints, NearPoints({{1, -1}, {1, 1}, {3, 1}, {3, -1}}));
    p->setShapeRotate(0);
    EXPECT_THAT(p->worldPoints, NearPoints({{-1, -1}, {-1, 1}, {-3, 1}, {-3, -1}}));
    p->setFlipX(0.0f);
    p->preparingShapeBeforeCollision();
    EXPECT_THAT(p->worldPoints, NearPoints({{1, -1}, {1, 1}, {3, 1}, {3, -1}}));
}

TEST(PolygonShapePlacement, EdgesRunFromTheLastPointThenAlongTheOutline) {
    auto p = makePolygon({{0, 0}, {0, 1}, {1, 1}});
    ASSERT_EQ(p->lines.size(), 3u);
    const ShapeLine& edge0 = p->lines[0];
    EXPECT_EQ(edge0.x1, 0);
    EXPECT_EQ(edge0.y1, 0);
    EXPECT_EQ(edge0.x2, 1);
    EXPECT_EQ(edge0.y2, 1);
    EXPECT_EQ(edge0.a, 1);  // y2 - y1
    EXPECT_EQ(edge0.b, -1); // x1 - x2
    EXPECT_EQ(edge0.c, 0);
    EXPECT_EQ(p->lines[2].x1, 0);
    EXPECT_EQ(p->lines[2].y1, 1);
}

TEST(PolygonShapeLine, PreparedFormSeesTheFlipTwoEndpointFormAndRayCastDoNot) {
    auto p = makePolygon({{1, -1}, {1, 1}, {3, 1}, {3, -1}});
    p->setFlipX(1);
    p->setShapePosition(0, 0);
    const ShapeLine acrossMirrored = ShapeLine::between({-2, -5}, {-2, 5});
    EXPECT_TRUE(p->isCollisionWithLine(&acrossMirrored));
    EXPECT_FALSE(p->isCollisionWithLine(_point{-2, -5}, _point{-2, 5}));
    EXPECT_TRUE(p->isCollisionWithLine(_point{2, -5}, _point{2, 5}));
    EXPECT_TRUE(p->rayCast(-10, 0, 1, 0));
    EXPECT_FALSE(p->rayCast(0, 0, -1, 0));
}

TEST(PolygonShapeTest, ScaleChangesNoResult) {
    auto a = makeRect(2, 2, 0, 0);
    auto b = makeRect(2, 2, 3, 0);
    const std::vector<_point> before = a->worldPoints;
    a->setShapeScale(5, 5);
    a->setShapePosition(0, 0);
    EXPECT_EQ(a->scaleX, 5);
    EXPECT_THAT(a->worldPoints, NearPoints(before));
    EXPECT_FALSE(a->isCollisionWithShape(b.get()));
}

TEST(PolygonShapeTest, OutlineWithoutPointsIsNeitherPreparedNorColliding) {
    PolygonShape empty;
    empty.setShapePosition(0, 0);
    EXPECT_TRUE(empty.worldPoints.empty());
    auto r = makeRect(10, 10, 0, 0);
    EXPECT_FALSE(empty.isCollisionWithShape(r.get()));
    EXPECT_FALSE(r->isCollisionWithShape(&empty));

    // Emptied after a preparation: the stale world outline no longer collides with polygons.
    auto emptied = makeRect(10, 10, 0, 0);
    emptied->initShapeWithPoints(nullptr, 0);
    emptied->setShapePosition(0, 0);
    EXPECT_EQ(emptied->pointCount, 0);
    EXPECT_FALSE(emptied->isCollisionWithShape(r.get()));
    // Nor with a point or a circle, the old edges being gone too, prepared again or not.
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared);
        auto cleared = makeRect(10, 10, 0, 0);
        cleared->initShapeWithPoints(nullptr, 0);
        if (prepared) cleared->setShapePosition(0, 0);
        const _point origin{0, 0};
        EXPECT_FALSE(cleared->isCollisionWithPoint(&origin));
        CircleShape circle;
        circle.initCircle(1);
        circle.setShapePosition(0, 0);
        EXPECT_FALSE(cleared->isCollisionWithShape(&circle));
        EXPECT_FALSE(circle.isCollisionWithShape(cleared.get()));
        EXPECT_TRUE(cleared->worldPoints.empty());
        EXPECT_TRUE(cleared->lines.empty());
    }
}

TEST(PolygonShapePair, FourPointsOnOneLineAreNotTakenForARectangle) {
    // Three of the line's edges count at height 1, so the rectangle's corner there is inside.
    auto line = makePolygon({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    auto r = makeRect(1, 0.5f, -5.5f, 1.25f);
    ASSERT_TRUE(edgeByEdge(*line, *r));
    EXPECT_TRUE(line->isCollisionWithShape(r.get()));
    EXPECT_TRUE(r->isCollisionWithShape(line.get()));
    EXPECT_NE(line->worldBounds().leftHitCount, 0);
    // Real upright rectangles, flat ones included, list no heights.
    EXPECT_EQ(makeRect(0, 4, 3, 3)->worldBounds().leftHitCount, 0);
    EXPECT_EQ(makeRect(4, 0, 3, 3, 90)->worldBounds().leftHitCount, 0);
    EXPECT_EQ(makePolygon({{0, 0}, {0, 2}, {5, 2}, {5, 0}})->worldBounds().leftHitCount, 0);
}

TEST(PolygonShapeTest, UnknownShapeTypeNeverCollides) {
    auto r = makeRect(10, 10, 0, 0);
    ShapeCollision plain;
    plain.shapeType = 7;
    EXPECT_FALSE(r->isCollisionWithShape(&plain));
    CircleShape circle;
    EXPECT_FALSE(circle.isCollisionWithShape(&plain));
}

TEST(PolygonShapeTest, ANewOutlineWaitsForPreparation) {
    auto r = makeRect(2, 2, 0, 0);
    auto far = makeRect(2, 2, 10, 0);
    r->initRect(30, 2);
    EXPECT_FALSE(r->isCollisionWithShape(far.get()));
    r->setShapePosition(0, 0);
    EXPECT_TRUE(r->isCollisionWithShape(far.get()));

    const _point triangle[3] = {{0, 0}, {0, 1}, {1, 0}};
    r->initShapeWithPoints(triangle, 3);
    EXPECT_EQ(r->worldPoints.size(), 4u); // still the last prepared outline
    r->setShapePosition(0, 0);
    EXPECT_EQ(r->worldPoints.size(), 3u);
    EXPECT_EQ(r->lines.size(), 3u);
}

TEST(PolygonShapeRect, BuildsAndResizesItsFourCorners) {
    RectShape r;
    r.initRect(4, 2);
    EXPECT_EQ(r.pointCount, 4);
    EXPECT_THAT(r.points, NearPoints({{-2, -1}, {-2, 1}, {2, 1}, {2, -1}}));
    r.setWith(6);
    r.setHeight(8);
    EXPECT_THAT(r.points, NearPoints({{-3, -4}, {-3, 4}, {3, 4}, {3, -4}}));
    EXPECT_TRUE(r.worldPoints.empty()); // none of them prepares
    EXPECT_EQ(r.shapeType, 1);
}

TEST(PolygonShapeRect, ResizingBeforeItHasCornersIsIgnored) {
    RectShape r;
    r.setWith(6);
    r.setHeight(8);
    EXPECT_TRUE(r.points.empty());
}

} // namespace
