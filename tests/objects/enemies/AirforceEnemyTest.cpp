// The flying enemies' drops: their rhythms, and kind 17's silence over the middle of the screen.
#include "objects/enemies/AirforceEnemy.h"

#include <gtest/gtest.h>

#include <string>

#include "EnemyTestSupport.h"
#include "objects/ObjectKinds.h"

using AirforceEnemyTest = enemy_test::EnemyTest;

namespace {

TEST_F(AirforceEnemyTest, EachFlyingKindDropsInItsOwnRhythm) {
    struct Row {
        int kind;
        float x;
        size_t dropsIn3s;
    };
    for (const Row& row :
         {Row{ObjectKind::kHelicopter, 300, 6}, Row{ObjectKind::kAlienShip, 300, 10},
          Row{ObjectKind::kBallDropper, 300, 1}, Row{ObjectKind::kBallDropper, 568 + 51, 1},
          Row{ObjectKind::kBallDropper, 568 + 50, 0}, Row{ObjectKind::kBallDropper, 568 - 40, 0}}) {
        SCOPED_TRACE("kind " + std::to_string(row.kind) + " at " + std::to_string(row.x));
        scene->thrownEnemies.clear();
        Enemy* aircraft = spawn(row.kind, 1, 0, {row.x, 500});
        harness.advance(3.0f + kDt / 2);
        EXPECT_EQ(scene->thrownEnemies.size(), row.dropsIn3s);
        for (const enemy_test::ThrownEnemy& drop : scene->thrownEnemies) {
            EXPECT_EQ(drop.thrower, aircraft);
            EXPECT_EQ(drop.side, 1);
        }
        kill(aircraft);
        harness.step();
    }
}

TEST_F(AirforceEnemyTest, KindSeventeenDropsNothingWhileItCrossesTheMiddle) {
    Enemy* aircraft = spawn(ObjectKind::kBallDropper, 0, 0, {400, 500});
    walk(aircraft, 400, 736, 84); // 4 s across the middle 100 and beyond
    harness.advance(4.0f);
    // Due at 1.9 s (x ≈ 560) and held until past 618, then again 1.9 s later.
    ASSERT_FALSE(scene->thrownEnemies.empty());
    EXPECT_EQ(scene->thrownEnemies.size(), 1u);
}

} // namespace
