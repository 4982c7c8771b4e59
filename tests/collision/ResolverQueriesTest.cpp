// The resolver's area queries (blast circle, blast ring, ray) and its debug pass.
#include "ResolverFixture.h"

#include "collision/CircleShape.h"
#include "collision/CollisionHooks.h"

#include <gmock/gmock.h>

namespace {

using ResolverQueriesTest = ResolverTest;

using testing::ElementsAre;
using testing::IsEmpty;

// The query needs a match on the mask as well as on the category. The projectile's mask 7 does
// contain bit 4, so it is its category 8 that keeps it out of the results. No resolve() runs
// first: the query works on the shapes as they were placed.
TEST_F(ResolverQueriesTest, ExplosionTestWantsTheCategoryToEqualTheFirstFilter) {
    RectShape* enemy = addRect(enemyBits, 0, 0);           // category 4, mask 27
    RectShape* far = addRect(enemyBits, 100, 0);           // outside the blast
    RectShape* projectile = addRect(projectileBits, 0, 0); // category 8, mask 7
    RectShape* sleeping = addRect(enemyBits, 0, 0);
    sleeping->active = false;
    (void)far;
    (void)projectile;

    // Starting with two stale entries shows that the query empties the list before filling it,
    // where rayCast appends instead.
    std::vector<ShapeCollision*> hit{enemy, enemy};
    resolver.explosionTest(4, 4, 0, 0, 20, hit); // mask 27 & 4 = 0
    EXPECT_THAT(hit, IsEmpty());
    enemy->maskBits = 4 | 27;
    resolver.explosionTest(4, 4, 0, 0, 20, hit);
    EXPECT_THAT(hit, ElementsAre(enemy));
    resolver.explosionTest(4, 8, 0, 0, 20, hit); // category 4 & 8 = 0
    EXPECT_THAT(hit, IsEmpty());
    // The blast now covers x from 10 to 50, while the enemy's right edge is at 5, so distance
    // alone rules it out.
    resolver.explosionTest(4, 4, 30, 0, 20, hit);
    EXPECT_THAT(hit, IsEmpty());
}

// The band is the centre distance plus and minus the full width, and both ends count as hits.
// Radius 80 squares to 6400, below 8100, and 120 squares to 14400, above 12100, so both miss.
TEST_F(ResolverQueriesTest, BlastRingHitsOnlyShapesWhoseBandStraddlesTheRadius) {
    // Owner width 10: the band runs from (90, 0) to (110, 0), squared distances 8100 and 12100.
    float width = 10;
    // The callback casts the shape's user data back to a float, so that data must point at a live
    // float whenever the query runs.
    resolver.setOwnerWidth([](void* owner) { return *static_cast<float*>(owner); });
    RectShape* bullet = addRect(bulletBits, 100, 0);
    bullet->setUserData(&width);
    struct Case {
        float radius;
        bool hit;
    };
    const Case cases[] = {{100, true}, {90, true}, {110, true}, {80, false}, {120, false}};
    std::vector<ShapeCollision*> hit;
    for (const Case& c : cases) {
        resolver.explosionWithCatBit(2, 0, 0, c.radius, hit);
        EXPECT_EQ(hit.size(), c.hit ? 1u : 0u) << c.radius;
    }
    resolver.explosionWithCatBit(4, 0, 0, 100, hit);
    EXPECT_THAT(hit, IsEmpty());
    bullet->active = false;
    resolver.explosionWithCatBit(2, 0, 0, 100, hit);
    EXPECT_THAT(hit, IsEmpty());
}

// With no user data and no callback, the rectangle's own width of 10 sets the band, which again
// ends at 110. Neither the height 4 nor half the width would let radius 109 hit.
TEST_F(ResolverQueriesTest, BlastRingFallsBackToTheOutlineWidth) {
    RectShape* bullet = addRect(bulletBits, 100, 0, 10, 4);
    std::vector<ShapeCollision*> hit;
    resolver.explosionWithCatBit(2, 0, 0, 109, hit);
    EXPECT_THAT(hit, ElementsAre(bullet));
    resolver.explosionWithCatBit(2, 0, 0, 111, hit);
    EXPECT_THAT(hit, IsEmpty());
}

TEST_F(ResolverQueriesTest, RayCastAppendsMatchingActiveShapesInCreationOrder) {
    RectShape* near = addRect(enemyBits, 50, 0);
    RectShape* behind = addRect(enemyBits, -50, 0);
    RectShape* wall = addRect(wallBits, 80, 0);
    RectShape* far = addRect(enemyBits, 120, 0);
    RectShape* asleep = addRect(enemyBits, 150, 0);
    asleep->active = false;
    (void)behind;
    // The wall also lies on the ray, yet it shows up just once below, as the entry put in here. A
    // second one would mean the category filter had let it through.
    std::vector<ShapeCollision*> hit{wall};
    resolver.rayCast(27, 4, 0, 0, 1, 0, hit);
    EXPECT_THAT(hit, ElementsAre(wall, near, far));
    hit.clear();
    resolver.rayCast(6, 16, 0, 0, 1, 0, hit);
    EXPECT_THAT(hit, ElementsAre(wall));
}

TEST_F(ResolverQueriesTest, DebugPassDrawsActiveShapesOnly) {
    struct Recording : CollisionDebugDraw {
        void drawPolygon(const _point* points, int count, bool closed, ShapeColor color) override {
            lines.push_back({points[0].x, count, closed, color.g});
        }
        void drawSolidCircle(const _point& center, float radius, int segments, ShapeColor color) override {
            discs.push_back({center.x, radius, segments, color.a});
        }
        struct Outline {
            float x0;
            int count;
            bool closed;
            float green;
        };
        struct Disc {
            float x, radius;
            int segments;
            float alpha;
        };
        std::vector<Outline> lines;
        std::vector<Disc> discs;
    } drawn;
    addRect(enemyBits, 0, 0);
    addRect(enemyBits, 50, 0)->active = false;
    auto* circle = static_cast<CircleShape*>(resolver.createShape(3));
    circle->initCircle(3);
    circle->setCenter(1, 0);
    circle->setShapePosition(20, 0);

    resolver.drawDebug(); // no drawer: nothing happens
    // The drawer is a local object, so it is unregistered before the first ASSERT, which could
    // leave the test early with the pointer still set.
    setCollisionDebugDraw(&drawn);
    resolver.drawDebug();
    setCollisionDebugDraw(nullptr);
    ASSERT_EQ(drawn.lines.size(), 1u);
    EXPECT_EQ(drawn.lines[0].x0, -5);
    EXPECT_EQ(drawn.lines[0].count, 4);
    EXPECT_TRUE(drawn.lines[0].closed);
    EXPECT_EQ(drawn.lines[0].green, 1);
    ASSERT_EQ(drawn.discs.size(), 1u);
    // The circle's own centre offset adds to the shape position: 1 + 20 = 21.
    EXPECT_EQ(drawn.discs[0].x, 21);
    EXPECT_EQ(drawn.discs[0].radius, 3);
    EXPECT_EQ(drawn.discs[0].segments, 20);
    EXPECT_EQ(drawn.discs[0].alpha, 0.5f);
}

} // namespace
