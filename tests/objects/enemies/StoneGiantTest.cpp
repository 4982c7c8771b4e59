// The stone giant: a stone from its own position every second, never once it is dying.
#include "objects/enemies/StoneGiant.h"

#include <gtest/gtest.h>

#include "EnemyTestSupport.h"
#include "objects/ObjectKinds.h"

using StoneGiantTest = enemy_test::EnemyTest;

namespace {

TEST_F(StoneGiantTest, TheStoneGiantThrowsAStoneEverySecondAfterItsThrowAnimation) {
    scene->launchProjectiles = false;
    StoneGiant* giant = spawn<StoneGiant>(ObjectKind::kStoneGiant, 0, 0, {300, 391});
    // One frame past the second makes sure the frame that fires the clock has run: the throw has
    // begun, but the stone comes only when the animation ends.
    harness.advance(1.0f + kDt);
    EXPECT_TRUE(scene->thrownBullets.empty()); // the arm comes down first
    EXPECT_TRUE(shows(giant, "stonegiant animation0.png"));
    harness.advance(0.3f);
    ASSERT_EQ(scene->thrownBullets.size(), 1u);
    const enemy_test::ThrownBullet& stone = scene->thrownBullets[0];
    EXPECT_EQ(stone.thrower, giant);
    EXPECT_EQ(stone.moveKind, 0);
    EXPECT_EQ(stone.projectileKind, ObjectKind::kProjectileStone);
    EXPECT_EQ(stone.position, engine::Vec2(300, 391));
    // About 3.3 s have now passed, so the third throw, begun just after 3 s, has also had time to
    // finish.
    harness.advance(2.0f);
    EXPECT_EQ(scene->thrownBullets.size(), 3u);
}

TEST_F(StoneGiantTest, AStoneGiantKilledBetweenThrowsNeverThrowsAgain) {
    scene->launchProjectiles = false;
    StoneGiant* giant = spawn<StoneGiant>(ObjectKind::kStoneGiant, 0, 0, {300, 391});
    harness.advance(1.1f); // mid-throw
    kill(giant);
    EXPECT_EQ(giant->objectState, GameObject::kStateKilled);
    // A kill only marks the giant; the walk keeps updating it until it is finished, and a throw
    // still pending would be recorded meanwhile. The pointer stays usable afterwards because the
    // scene's kept list holds it.
    ASSERT_TRUE(harness.stepUntil([&] { return !scene->contains(giant); }, 60));
    EXPECT_TRUE(scene->thrownBullets.empty());
    EXPECT_EQ(scene->reports, std::vector<bool>{false});
}

} // namespace
