// The wall: its own collision category, and after 10 s it falls and the held enemies walk on.
#include "objects/enemies/Wall.h"

#include <gtest/gtest.h>

#include "EnemyTestSupport.h"
#include "objects/ObjectKinds.h"

using WallTest = enemy_test::EnemyTest;

namespace {

TEST_F(WallTest, AWallFallsAfterTenSecondsAndReleasesTheHeldEnemies) {
    Wall* wall = spawn<Wall>(ObjectKind::kWall, 0, 0, {284, 406});
    // The two advances, 9.9 s and 0.2 s, bracket the 10 s limit, leaving room for frame rounding.
    harness.advance(9.9f);
    EXPECT_TRUE(scene->contains(wall));
    EXPECT_EQ(scene->wakeUps, 0);
    harness.advance(0.2f);
    EXPECT_FALSE(scene->contains(wall));
    EXPECT_EQ(wall->hitPoints, 0);
    EXPECT_EQ(scene->wakeUps, 1);
}

TEST_F(WallTest, TheWallsClockCountsRealTimeWhileItFalls) {
    // It starts 640 above its standing height of 406, and the clock must run from entering play,
    // not from landing.
    Wall* wall = spawn<Wall>(ObjectKind::kWall, 0, 0, {284, 406 + 640});
    wall->fallingToGround();
    harness.advance(9.9f);
    EXPECT_TRUE(scene->contains(wall));
    harness.advance(0.2f);
    EXPECT_FALSE(scene->contains(wall));
}

TEST_F(WallTest, AWallShotDownReleasesTheHeldEnemiesAtOnce) {
    Wall* wall = spawn<Wall>(ObjectKind::kWall, 0, 0, {284, 406});
    kill(wall);
    // No frame runs after the kill, so onDestroy itself must wake the enemies and finish the wall,
    // without the killed state the giant passes through.
    EXPECT_EQ(wall->objectState, GameObject::kStateFinished);
    EXPECT_EQ(scene->wakeUps, 1);
}

} // namespace
