// The pirate: two hooks every second, at two heights below its centre.
#include "objects/enemies/Pirate.h"

#include <gtest/gtest.h>

#include "EnemyTestSupport.h"
#include "objects/ObjectKinds.h"

using PirateTest = enemy_test::EnemyTest;

namespace {

TEST_F(PirateTest, ThePirateThrowsTwoHooksEverySecond) {
    scene->launchProjectiles = false;
    Pirate* pirate = spawn<Pirate>(ObjectKind::kPirate, 1, 0, {800, 406});
    harness.advance(1.0f + kDt);
    ASSERT_EQ(scene->thrownBullets.size(), 2u);
    EXPECT_EQ(scene->thrownBullets[0].position, engine::Vec2(800, 391));
    EXPECT_EQ(scene->thrownBullets[1].position, engine::Vec2(800, 371));
    for (const enemy_test::ThrownBullet& hook : scene->thrownBullets) {
        EXPECT_EQ(hook.thrower, pirate);
        EXPECT_EQ(hook.moveKind, 0);
        EXPECT_EQ(hook.projectileKind, ObjectKind::kProjectileHook);
    }
    harness.advance(1.0f + kDt); // the clock restarts in the frame it fired
    EXPECT_EQ(scene->thrownBullets.size(), 4u);
}

} // namespace
