// The player's bullet: its look, its bits, the turn at the near edge, the one turn back after a
// hit, and its removal at the far edge.
#include "objects/Bullet.h"

#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "collision/CollisionResolver.h"
#include "collision/RectShape.h"
#include "objects/MoveByPath.h"

namespace {

// Fires bullets as the scene does and steps update by hand at a fixed frame time, reading
// position, picture, state and actions between steps. The fixture registers small frames of known
// size, and fire() gives each bullet a shape in the fixture's resolver and a three-point path.
// Tests then let the path run out or break into it with changeDirection, onRemoved or burst.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kY = 376.0f;

class BulletTest : public ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        // The width of 32 matters: it is the x at which a bullet fired to the left counts as
        // having reached its edge.
        addFrame("bullet0.png", 32, 14);
        addFrame("bullet1.png", 32, 14);
        addFrame("ball2.png", 20, 20);
    }

    // As the scene fires: side 0 out to x = 0 and back to 1136, side 1 the other way round.
    Bullet* fire(int side) {
        Bullet* bullet = Bullet::create();
        bullet->initBullet(Bullet::kNormalKind);
        bullet->initCollision(&resolver);
        bullet->setPosition(side == 0 ? 500 : 636, kY);
        bullet->side = side;
        // The path starts 8 units ahead of where the bullet was placed, and side 1 mirrors side 0
        // across the 1136-unit width: 1136 - 508 = 628.
        const float xs[2][3] = {{508, 0, 1136}, {628, 1136, 0}};
        bullet->applyPathMoveToEnemy(
            {pointToString(xs[side][0], kY), pointToString(xs[side][1], kY), pointToString(xs[side][2], kY)},
            1, Bullet::kSpeed, 0);
        return bullet;
    }

    bool red(Bullet* bullet) { return bullet->isFrameDisplayed(frame("bullet1.png")); }

    CollisionResolver resolver;
};

TEST_F(BulletTest, TheKindChoosesThePictureAndTheShapeHasTheBulletBits) {
    Bullet* ball = Bullet::create();
    ball->initBullet(3);
    EXPECT_TRUE(ball->isFrameDisplayed(frame("ball2.png")));
    EXPECT_EQ(ball->objectType, 3);

    Bullet* bullet = fire(0);
    EXPECT_TRUE(bullet->isFrameDisplayed(frame("bullet0.png")));
    EXPECT_EQ(bullet->objectType, 7);
    EXPECT_EQ(bullet->animations.count(kAnimationExplode), 1u);
    // 29 is 16 + 8 + 4 + 1, which leaves out 2, the bullet's own category bit.
    EXPECT_EQ(bullet->shape->maskBits, 29);
    EXPECT_EQ(bullet->shape->categoryBits, 2);
    EXPECT_EQ(bullet->shape->collisionType, 2);
    EXPECT_FALSE(bullet->bounced);
}

TEST_F(BulletTest, TurnsRedAtItsNearEdgeKeepsItAndIsRemovedAtTheFarEdge) {
    Bullet* bullet = fire(0);
    bool wasAtEdge = false;
    bool turnedInTime = true;
    bool keptRed = true;
    int frames = 0;
    // About 165 frames are expected; the cap ends the loop if the bullet never finishes.
    while (bullet->objectState != GameObject::kStateFinished && frames < 1000) {
        const bool seenRed = red(bullet);
        bullet->update(kFrame);
        ++frames;
        // Red from the first update that finds it at or past its content width, for good.
        if (wasAtEdge)
            turnedInTime = turnedInTime && red(bullet) && bullet->bounced;
        else
            turnedInTime = turnedInTime && !red(bullet);
        if (seenRed) keptRed = keptRed && red(bullet);
        // Updated last, because update judges the position the bullet had before moving: the red
        // picture comes one update after the edge is reached.
        wasAtEdge = wasAtEdge || bullet->getPositionX() <= 32;
    }
    EXPECT_TRUE(wasAtEdge);
    EXPECT_TRUE(turnedInTime);
    EXPECT_TRUE(keptRed);
    // 508 + 1136 units at 600 per second, plus the start tick.
    EXPECT_NEAR(frames * kFrame, 1644.0f / 600.0f, 2 * kFrame);
    EXPECT_FLOAT_EQ(bullet->getPositionX(), 1136);
}

TEST_F(BulletTest, ARightBulletTurnedBackHeadsStraightForTheLeftEdgeOnce) {
    Bullet* bullet = fire(1);
    // The first update only starts the path; the other nine move 10 units each, 628 + 90 = 718.
    for (int i = 0; i < 10; ++i) bullet->update(kFrame); // out to about x = 718
    const float x = bullet->getPositionX();
    ASSERT_GT(x, 700);
    bullet->changeDirection();
    EXPECT_TRUE(bullet->bounced);
    EXPECT_TRUE(red(bullet));
    ASSERT_EQ(bullet->actions.size(), 1u);
    auto* back = dynamic_cast<MoveByPath*>(bullet->actions[0]);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->count, 2);
    EXPECT_EQ(back->points[1].x, 0);
    EXPECT_EQ(back->points[1].y, kY);
    // The distance is cut to whole units before the division, so 718.4 would give 718 / 600, about
    // 1.197 s.
    EXPECT_NEAR(back->getDuration(), static_cast<int>(x) / 600.0f, 1e-4f);

    bullet->changeDirection(); // a second turn has no effect
    ASSERT_EQ(bullet->actions.size(), 1u);
    // The same action object, so the second call did not restart the way back.
    EXPECT_EQ(bullet->actions[0], back);

    int frames = 0;
    while (bullet->objectState != GameObject::kStateFinished && frames < 1000) {
        bullet->update(kFrame);
        ++frames;
    }
    EXPECT_EQ(bullet->getPosition(), engine::Vec2(0, kY));
}

TEST_F(BulletTest, ABouncedOrRetiredBulletIsNotTurnedBack) {
    Bullet* bounced = fire(0);
    bounced->bounced = true;
    engine::Action* path = bounced->actions[0];
    bounced->changeDirection();
    EXPECT_EQ(bounced->actions[0], path);

    Bullet* retired = fire(1);
    retired->onRemoved();
    EXPECT_EQ(retired->objectState, GameObject::kStateFinished);
    // The bullet has already finished, so a late turn must not mark it bounced.
    retired->changeDirection();
    EXPECT_FALSE(retired->bounced);
}

TEST_F(BulletTest, BurstTakesTheBulletOutOfCollisionsAndRetiresIt) {
    Bullet* bullet = fire(0);
    bullet->burst();
    // The shape still exists after the burst and is just switched off.
    EXPECT_FALSE(bullet->shape->active);
    EXPECT_EQ(bullet->objectState, GameObject::kStateFinished);
}

} // namespace
