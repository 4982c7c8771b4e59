// The game scene's heads-up display: the score at the top centre, above the playfield's layers,
// the gem balance kept up to date, and the free-gem button shown only with a video ready.
#include "GameplayTestSupport.h"
#include "engine/NotificationCenter.h"
#include "platform/VideoNotifications.h"
#include "scenes/DailyReward.h"
#include "ui/MenuItemSpriteScale.h"

namespace {

class GameSenceHud : public gameplay_test::GameplayTest {};

TEST_F(GameSenceHud, ScoreShowsZeroAtTheTopCentreAboveTheBullets) {
    GameSence* scene = startRun();
    auto indexOf = [scene](engine::Node* node) { return childIndex(scene, node); };
    EXPECT_LT(indexOf(scene->bulletLayer), indexOf(scene->scoreLabel));
    EXPECT_EQ(scene->scoreLabel->getString(), "0");
    EXPECT_EQ(scene->scoreLabel->getPosition(), engine::Vec2(568.0f, 600.0f));
}

TEST_F(GameSenceHud, GemLabelFollowsTheDailyGift) {
    DailyReward* gems = DailyReward::system();
    gems->increaseTotalGifs(3 - gems->getTotalGifs());
    GameSence* scene = startRun();
    EXPECT_EQ(scene->gemLabel->getString(), "3");
    gems->increaseTotalGifs(2);
    engine::NotificationCenter::getInstance()->postNotification(EVENT_REWARD_DAILY_UPDATE_GEM,
                                                                engine::Bool::create(true));
    EXPECT_EQ(scene->gemLabel->getString(), "5");
}

TEST_F(GameSenceHud, FreeGemButtonShowsOnlyWithAVideoReadyAtTheStart) {
    bool (*saved)() = GameSence::videoAdsReady;
    for (bool ready : {false, true}) {
        static bool videoReady;
        videoReady = ready;
        GameSence::videoAdsReady = [] { return videoReady; };
        GameSence* scene = startRun();
        EXPECT_EQ(scene->freeGemButton->isVisible(), ready);
        videoReady = !ready;
        harness.advance(1.0f);
        EXPECT_EQ(scene->freeGemButton->isVisible(), ready) << "not revised during the run";
        if (!ready) {
            // A hidden button takes no taps.
            harness.tap(scene->freeGemButton->getPosition());
            harness.step(1);
            EXPECT_TRUE(scene->running);
        }
    }
    GameSence::videoAdsReady = saved;
}

} // namespace
