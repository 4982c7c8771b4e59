// The game scene's heads-up display: the score at the top centre, above the playfield's layers.
#include "GameplayTestSupport.h"

namespace {

class Hud : public gameplay_test::GameplayTest {};

TEST_F(Hud, ScoreShowsZeroAtTheTopCentreAboveTheBullets) {
    GameSence* scene = startRun();
    auto indexOf = [scene](engine::Node* node) { return childIndex(scene, node); };
    EXPECT_LT(indexOf(scene->bulletLayer), indexOf(scene->scoreLabel));
    EXPECT_EQ(scene->scoreLabel->getString(), "0");
    EXPECT_EQ(scene->scoreLabel->getPosition(), engine::Vec2(568.0f, 600.0f));
}

} // namespace
