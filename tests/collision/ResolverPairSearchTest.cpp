// The resolver skips pairs it can rule out cheaply; it must still report exactly the pairs, in the
// order, that testing every pair finds, including the coarse point rule's hits from afar.
#include "ResolverFixture.h"

#include "collision/CircleShape.h"
#include "collision/CollisionHooks.h"

#include <gmock/gmock.h>

#include <random>

namespace {

using ResolverPairSearchTest = ResolverTest;

class ResolverPairSearch : public ResolverTest, public testing::WithParamInterface<int> {
protected:
    // A polygon of the given group whose world point 0 is exactly p.
    ShapeCollision* addPointer(ShapeBits bits, _point p) {
        auto* poly = static_cast<PolygonShape*>(resolver.createShape(1));
        const _point outline[4] = {p, {p.x, p.y + 8}, {p.x + 8, p.y + 8}, {p.x + 8, p.y}};
        poly->initShapeWithPoints(outline, 4);
        poly->categoryBits = bits.category;
        poly->maskBits = bits.mask;
        poly->collisionType = bits.type;
        return poly;
    }

    void addRandomShapes(ShapeBits bits, int count, std::mt19937& rng) {
        std::uniform_real_distribution<float> size(10, 100), x(0, 1136), y(296, 700), turn(0, 360);
        std::uniform_int_distribution<int> pick(0, 9);
        for (int i = 0; i < count; ++i) {
            const int kind = pick(rng);
            if (kind == 0 && bits.type == 4) {
                auto* c = static_cast<CircleShape*>(resolver.createShape(3));
                c->initCircle(size(rng) / 2);
                c->setShapePosition(x(rng), y(rng));
                c->categoryBits = bits.category;
                c->maskBits = bits.mask;
                c->collisionType = bits.type;
                continue;
            }
            RectShape* r = addRect(bits, x(rng), y(rng), size(rng), size(rng));
            const float turns[] = {0, 90, 180, -90};
            r->setShapeRotate(kind < 4 ? turns[kind] : turn(rng));
            if (kind == 1) r->setFlipX(1);
            if (kind == 2) r->initRect(0, 0);
            if (pick(rng) == 0) r->active = false;
        }
    }

    ShapePairs everyPair() const {
        ShapePairs found;
        const auto& groups = resolver.getGroups();
        for (ShapeCollision* a : groups[0]->shapes) {
            for (ShapeCollision* b : groups[1]->shapes) {
                if (a->active && b->active && a->isCollisionWithShape(b)) found.emplace_back(a, b);
            }
        }
        return found;
    }
};

TEST_P(ResolverPairSearch, ReportsWhatTestingEveryPairFinds) {
    setCollisionLogSink([](const std::string&) {}); // dense scenes grow the tables
    const int perGroup = GetParam();
    std::mt19937 rng(1234u + perGroup);
    resolver.addHandler(&recorder, &ContactRecorder::onBegin, 2, 4, 1);
    addRandomShapes(bulletBits, perGroup, rng);
    addRandomShapes(enemyBits, perGroup * 3 / 4, rng);

    // Coarse-rule hits from far to the left of a turned rectangle, in both directions.
    RectShape* turned = addRect(enemyBits, 900, 500, 60, 30);
    turned->setShapeRotate(30);
    ShapeCollision* pointer = addPointer(bulletBits, {20, turned->worldBounds().leftHitHeights[0]});
    RectShape* turnedBullet = addRect(bulletBits, 700, 200, 60, 30);
    turnedBullet->setShapeRotate(20);
    ShapeCollision* enemyPointer = addPointer(enemyBits, {30, turnedBullet->worldBounds().leftHitHeights[1]});

    for (int frame = 0; frame < 2; ++frame) {
        resolver.resolve();
        const ShapePairs expected = everyPair();
        if (frame == 0) {
            ASSERT_THAT(expected, testing::Contains(testing::Pair(pointer, turned)));
            ASSERT_THAT(expected, testing::Contains(testing::Pair(turnedBullet, enemyPointer)));
        }
        EXPECT_EQ(recorder.begins, expected) << "frame " << frame;
        // Next frame: separate every pair so that the single group pair reports them all again,
        // then bring the first group back a little off its old place.
        recorder.clear();
        for (ShapeCollision* s : resolver.getGroups()[0]->shapes)
            s->setShapePosition(s->shapeX + 5000, s->shapeY);
        resolver.resolve();
        recorder.clear();
        for (ShapeCollision* s : resolver.getGroups()[0]->shapes)
            s->setShapePosition(s->shapeX - 4997, s->shapeY + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(SmallAndLargeGroups, ResolverPairSearch, testing::Values(8, 40, 160, 400));

TEST_F(ResolverPairSearchTest, OutlineOfFourPointsOnOneLineIsPairedByThePlainRule) {
    listen(2, 4);
    auto* line = static_cast<PolygonShape*>(resolver.createShape(1));
    const _point outline[4] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    line->initShapeWithPoints(outline, 4);
    line->categoryBits = bulletBits.category;
    line->maskBits = bulletBits.mask;
    line->collisionType = bulletBits.type;
    RectShape* enemy = addRect(enemyBits, -5.5f, 1.25f, 1, 0.5f);
    resolver.resolve();
    EXPECT_THAT(recorder.begins, testing::ElementsAre(testing::Pair(line, enemy)));
}

TEST_F(ResolverPairSearchTest, FarApartOutlinesWithCollinearEdgesAreNotAContact) {
    // Two equally turned rectangles about 150 apart, one edge of each on a common line: the float
    // edge equations can call such far edges crossing. That is rounding, not a contact.
    listen(2, 4);
    RectShape* bullet = addRect(bulletBits, 464.780792f, 447.634033f, 90.9692841f, 29.1080742f);
    RectShape* enemy = addRect(enemyBits, 564.349976f, 698.782104f, 90.9692841f, 29.1080742f);
    bullet->setShapeRotate(291.62616f);
    enemy->setShapeRotate(291.62616f);
    const auto& a = bullet->worldBounds();
    const auto& b = enemy->worldBounds();
    ASSERT_LT(a.maxY + 100, b.minY);
    EXPECT_FALSE(bullet->isCollisionWithShape(enemy));
    EXPECT_FALSE(enemy->isCollisionWithShape(bullet));
    resolver.resolve();
    EXPECT_THAT(recorder.begins, testing::IsEmpty());
}

} // namespace
