// The tower: a ball straight up for every hit, and after 10 s it retires and may clear the field.
#include "objects/enemies/Tower.h"

#include <gtest/gtest.h>

#include "EnemyTestSupport.h"
#include "objects/ObjectKinds.h"

using TowerTest = enemy_test::EnemyTest;

namespace {

TEST_F(TowerTest, ATowerHitTwiceLaunchesTwoBallsStraightUpAndIsNotHurt) {
    Tower* tower = spawn<Tower>(ObjectKind::kTower, 0, 0, {300, 426});
    tower->actionWithBullet();
    harness.advance(0.2f);
    tower->actionWithBullet();
    ASSERT_EQ(scene->projectiles.size(), 2u);
    for (BulletEnemy* ball : scene->projectiles) EXPECT_EQ(ball->getPositionX(), 300);
    EXPECT_EQ(scene->thrownBullets[0].moveKind, 3);
    EXPECT_EQ(scene->thrownBullets[0].projectileKind, ObjectKind::kProjectileBall);
    EXPECT_GT(scene->projectiles[0]->getPositionY(), 316); // on its way up from the launch height
    harness.advance(0.7f);                                 // 324 to the top at 600 a second
    for (BulletEnemy* ball : scene->projectiles) {
        EXPECT_EQ(ball->getPositionX(), 300);
        EXPECT_EQ(ball->getPositionY(), 640);
        EXPECT_FALSE(scene->contains(ball));
    }
    EXPECT_EQ(tower->hitPoints, 1);
    EXPECT_EQ(tower->objectState, GameObject::kStateInPlay);
}

TEST_F(TowerTest, ATowerRetiresAfterTenSecondsAndAsksToClearTheField) {
    Tower* tower = spawn<Tower>(ObjectKind::kTower, 0, 0, {300, 426});
    harness.advance(9.9f);
    EXPECT_TRUE(scene->contains(tower));
    harness.advance(0.2f);
    EXPECT_FALSE(scene->contains(tower));
    EXPECT_EQ(scene->reports, std::vector<bool>{true});
}

} // namespace
