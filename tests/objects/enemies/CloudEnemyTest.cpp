// The cloud: a thunder strike on the ground below it every 1.5 s, breathing all the while.
#include "objects/enemies/CloudEnemy.h"
#include "objects/Playfield.h"

#include <gtest/gtest.h>

#include "EnemyTestSupport.h"
#include "objects/ObjectKinds.h"

using CloudEnemyTest = enemy_test::EnemyTest;

namespace {

TEST_F(CloudEnemyTest, TheCloudSendsAThunderStrikeToTheGroundBelowIt) {
    CloudEnemy* cloud = spawn<CloudEnemy>(ObjectKind::kCloud, 0, 0, {500, 551});
    harness.advance(1.0f);
    EXPECT_LT(cloud->getScaleX(), 0.95f); // breathing in
    EXPECT_TRUE(scene->projectiles.empty());
    harness.advance(0.5f + kDt);
    ASSERT_EQ(scene->projectiles.size(), 1u);
    BulletEnemy* thunder = scene->projectiles[0];
    EXPECT_EQ(thunder->objectType, ObjectKind::kProjectileThunder);
    EXPECT_EQ(thunder->getPositionX(), 500);
    EXPECT_EQ(thunder->getPositionY(), Playfield::kGroundY + cloud->getContentSize().height / 2);
    EXPECT_EQ(scene->thrownBullets[0].moveKind, 2);
}

} // namespace
