// The big ball: a tenth smaller with every hit, rolling to its edge along the ground, killed
// once it is small enough.
#include "objects/enemies/BallEnemy.h"
#include "objects/Playfield.h"

#include <gtest/gtest.h>

#include "EnemyTestSupport.h"
#include "collision/RectShape.h"
#include "objects/ObjectKinds.h"

using BallEnemyTest = enemy_test::EnemyTest;

namespace {

TEST_F(BallEnemyTest, ABallShrinksWithEachOfItsFirstSixHitsAndTheSeventhKillsIt) {
    BallEnemy* ball = spawn<BallEnemy>(ObjectKind::kBall, 1, 0, {800, 416});
    ball->pathReversed = true; // as the spawner sends a ball from the right: 800 to 0
    walk(ball, 0, 800, 200);
    const float width = ball->getContentSize().width;
    int shrinks = 0;
    // The bullet–enemy handler's rule: a ball of scale 0.4 or more takes the hit, a smaller one dies.
    while (ball->getScale() >= 0.4f && shrinks < 20) {
        const float before = ball->getScale();
        ball->actionWithBullet();
        ++shrinks;
        EXPECT_NEAR(ball->getScale(), before - 0.1f, 1e-6f);
        harness.advance(0.1f);
    }
    EXPECT_EQ(shrinks, 6);
    EXPECT_LT(ball->getScale(), 0.4f);
    // The box shrank with it, and the ball rolls on the ground towards its edge.
    const _point beyondSmallBox{ball->getPositionX() + width * 0.4f / 2 + 2, ball->getPositionY()};
    EXPECT_FALSE(ball->shape->isCollisionWithPoint(&beyondSmallBox));
    EXPECT_FLOAT_EQ(ball->getPositionY(),
                    ball->getContentSize().height * ball->getScaleY() / 2 + Playfield::kGroundY);
    const float x = ball->getPositionX();
    harness.advance(0.5f);
    EXPECT_NEAR(ball->getPositionX(), x - 100, 4);

    kill(ball);
    EXPECT_EQ(ball->objectState, GameObject::kStateFinished);
    EXPECT_EQ(scene->reports, std::vector<bool>{false});
}

TEST_F(BallEnemyTest, ABallOutsideTheShrinkingRangeIgnoresHits) {
    BallEnemy* ball = spawn<BallEnemy>(ObjectKind::kBall, 0, 0, {300, 416});
    ball->setScale(1.9f);
    ball->actionWithBullet();
    EXPECT_EQ(ball->getScale(), 1.9f);
    EXPECT_TRUE(ball->actions.empty());
}

} // namespace
