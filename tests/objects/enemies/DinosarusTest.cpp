// The dinosaur: an egg that hatches after 7 s, stands on the ground and walks off its edge.
#include "objects/enemies/Dinosarus.h"
#include "objects/Playfield.h"

#include <gtest/gtest.h>

#include "EnemyTestSupport.h"
#include "collision/RectShape.h"
#include "objects/ObjectKinds.h"

using DinosarusTest = enemy_test::EnemyTest;

namespace {

TEST_F(DinosarusTest, AnEggHatchesAtSevenSecondsAndWalksToItsEdge) {
    Dinosarus* dino = spawn<Dinosarus>(ObjectKind::kDinosaur, 0, 0, {900, 366});
    harness.advance(6.9f);
    EXPECT_TRUE(shows(dino, "egg1.png"));
    harness.advance(0.15f);
    ASSERT_FALSE(shows(dino, "egg1.png"));
    const engine::Size size = dino->getContentSize();
    EXPECT_EQ(size, engine::SpriteFrameCache::getInstance()->findSpriteFrame("Dino1.png")->getOriginalSize());
    EXPECT_EQ(dino->getPositionY(), size.height / 2 + Playfield::kGroundY);
    EXPECT_EQ(dino->getScaleX(), 1.0f);
    const _point nearRightEdge{dino->getPositionX() + size.width / 2 - 1, dino->getPositionY()};
    EXPECT_TRUE(dino->shape->isCollisionWithPoint(&nearRightEdge)); // the box grew with it
    const float x = dino->getPositionX();
    harness.advance(1.0f);
    EXPECT_NEAR(dino->getPositionX(), x + 50, 2);
    // 236 to the edge at 50 a second.
    ASSERT_TRUE(harness.stepUntil([&] { return !scene->contains(dino); }, 300));
    EXPECT_EQ(scene->reports, std::vector<bool>{false});
}

} // namespace
