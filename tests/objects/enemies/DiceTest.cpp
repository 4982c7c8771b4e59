// The dice: every hit shows a random face until a 6 comes up, then hits change nothing.
#include "objects/enemies/Dice.h"

#include <gtest/gtest.h>

#include <string>

#include "EnemyTestSupport.h"
#include "objects/ObjectKinds.h"

using DiceTest = enemy_test::EnemyTest;

namespace {

TEST_F(DiceTest, ADiceHitRepeatedlyEndsOnSixAndThenIgnoresHits) {
    Dice* dice = spawn<Dice>(ObjectKind::kDice, 0, 0, {300, 351});
    EXPECT_NE(dice->currentAnimation, nullptr); // rolling
    int hits = 0;
    // The face is random, so the loop needs a bound. With even faces the chance of 500 hits
    // without a 6 is (5/6)^500, practically none.
    while (dice->face != 6 && hits < 500) {
        dice->actionWithBullet();
        ++hits;
        EXPECT_EQ(dice->currentAnimation, nullptr); // stopped on the face
        ASSERT_GE(dice->face, 1);
        EXPECT_TRUE(shows(dice, "dice " + std::to_string(dice->face) + ".png"));
    }
    ASSERT_EQ(dice->face, 6);
    for (int i = 0; i < 10; ++i) dice->actionWithBullet();
    EXPECT_EQ(dice->face, 6);
    EXPECT_TRUE(shows(dice, "dice 6.png"));
    // A dice starts with 17 hit points, so the same number after all those hits shows that none
    // was taken.
    EXPECT_EQ(dice->hitPoints, 17); // never hurt
}

TEST_F(DiceTest, TheDiceBarHangsAboveThePicture) {
    Dice* dice = spawn<Dice>(ObjectKind::kDice, 0, 0, {300, 351});
    const engine::Size size = dice->getContentSize();
    // The anchor puts the bar's position at its top edge. With a picture 100 high and a bar 10
    // high, the top is at 100 + 5 + 5 = 110 and the bottom just touches the picture at 100.
    EXPECT_EQ(dice->hpBar->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_EQ(dice->hpBar->getPositionY(), size.height + dice->hpBar->getContentSize().height / 2 + 5);
}

} // namespace
