// The end of a run, revival and pause: the death offer's stages, the revival and its price, the
// end of the run, the pause dialog and the back key, and the video's notifications in the
// orders an SDK may send them.
#include <gmock/gmock.h>

#include <thread>

#include "GameplayTestSupport.h"
#include "app/HomeScene.h"
#include "engine/ActionsInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "objects/Player.h"
#include "persistence/UserData.h"
#include "platform/VideoNotifications.h"
#include "scenes/DailyReward.h"
#include "scenes/ResultScene.h"

namespace {

using Offer = GameSence::Offer;

// Drives a run through its end by calling the scene's own handlers and by posting the
// notifications a video would send. Gems and the readiness of videos are set by the test, and
// together with the earlier offers of the run they decide which offer a death brings.
class GameSenceEndOfRun : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        // The hook is a plain function pointer, so the lambda cannot capture anything; that is why
        // videoReady is static.
        GameSence::videoAdsReady = [] { return videoReady; };
        videoReady = false;
        setGems(0);
    }
    void TearDown() override { GameSence::videoAdsReady = savedVideoCheck; }

    static void setGems(int gems) {
        DailyReward* reward = DailyReward::system();
        // The total can only be changed by a difference. Going from 1 gem to 100 decreases it by
        // -99, which adds 99.
        reward->decreaseTotalGifs(reward->getTotalGifs() - gems);
    }
    static void post(const char* name, bool value) {
        // Tests step the harness after posting and only then look for the effect, because the
        // scene acts on these notifications in a later frame.
        engine::NotificationCenter::getInstance()->postNotification(name, engine::Bool::create(value));
    }
    // A death, and the offer dropped in.
    void die(GameSence* scene) {
        scene->handerEndGame();
        harness.advance(1.0f);
    }
    // The scene now running is another one: the run was handed on.
    bool handedOn(GameSence* scene) {
        harness.step(1);
        // Compares addresses only, so it works even when the old scene is gone. A test that reads
        // the scene afterwards has to retain it beforehand.
        return harness.director()->getRunningScene() != scene;
    }

    static inline bool videoReady = false;
    // Initialised while the fixture is built, before SetUp replaces the hook, so it holds the one
    // to put back. The hook is static and would otherwise carry over into other tests.
    bool (*savedVideoCheck)() = GameSence::videoAdsReady;
};

// The pad's fire button, where initController puts it.
constexpr engine::Vec2 kFireButton{1136.0f - 120.0f, 190.0f};

TEST_F(GameSenceEndOfRun, TheOfferGoesFromVideoToInvitationToGemsOverTheDeathsOfARun) {
    struct Case {
        bool videoReady;
        std::vector<Offer> offers; // at the first, second and third death
    };
    for (const Case& c : {Case{true, {Offer::Video, Offer::Invite, Offer::Gems}},
                          Case{false, {Offer::Invite, Offer::Gems, Offer::Gems}}}) {
        videoReady = c.videoReady;
        // Each revival below is paid in gems at a price of 1, 2 and then 3, so a run needs 6 of
        // these and the offer never stays open for lack of them.
        setGems(100);
        GameSence* scene = startRun();
        // Without a video the sequence starts at the invitation and then stays at gems: the last
        // offer repeats, while the video and the invitation come at most once in a run.
        for (Offer expected : c.offers) {
            die(scene);
            EXPECT_TRUE(scene->runOver);
            EXPECT_FALSE(scene->running);
            EXPECT_EQ(scene->openOffer, expected);
            ASSERT_NE(scene->dialogLayer, nullptr);
            EXPECT_NE(scene->dialogLayer->getChildByTag(GameSence::kDialogPanelTag), nullptr);
            scene->revivalPlayer(false);
            // runOver falls with the revival itself, but running returns only half a second later,
            // when the dialog has left.
            harness.advance(0.6f);
            EXPECT_FALSE(scene->runOver);
            EXPECT_TRUE(scene->running);
        }
    }
}

TEST_F(GameSenceEndOfRun, GemRevivalsCostOneMoreEachTimeAndTooFewGemsKeepTheOffer) {
    GameSence* scene = startRun();
    // The price is one more than the gem revivals already made, so this makes it 2 without playing
    // through a first death.
    scene->gemRevivals = 1;
    setGems(1);
    die(scene);
    EXPECT_EQ(scene->revivalPrice(), 2);
    engine::LogCapture log;
    scene->revivalPlayer(false);
    // This log line marks the refusal. Nothing else may change: the run stays over and the offer
    // stays open for another try.
    EXPECT_TRUE(log.contains("ko du gem"));
    EXPECT_TRUE(scene->runOver);
    EXPECT_NE(scene->dialogLayer, nullptr);

    // Exactly the price, so the payment must be accepted and leave 0.
    setGems(2);
    scene->revivalPlayer(false);
    EXPECT_FALSE(scene->runOver);
    EXPECT_EQ(DailyReward::system()->getTotalGifs(), 0);
    EXPECT_EQ(scene->gemLabel->getString(), "0");
    EXPECT_EQ(scene->revivalPrice(), 3);

    // Back while the offer rises out opens no pause over it: play resumes with nothing stored.
    harness.advance(0.2f);
    harness.pressBack();
    // 0.6 s after the revival in all, just past the half second after which play resumes.
    harness.advance(0.4f);
    EXPECT_TRUE(scene->running);
    EXPECT_EQ(scene->dialogLayer, nullptr);
}

TEST_F(GameSenceEndOfRun, ARevivalClearsTheFieldAndReplaysAnInterruptedBossWave) {
    setGems(1);
    GameSence* scene = startRun();
    // Puts the count of plain kills at the threshold, so the next boss wave starts without any
    // enemy being shot.
    scene->plainKills = GameSence::kPlainKillsPerBossWave;
    harness.advance(2.0f); // the wave's warning and its bosses
    ASSERT_TRUE(scene->bossWaveActive);
    const int32_t wave = scene->wave;
    // Puts bullets in flight, so that the revival has both bullets and enemies to clear; the two
    // ASSERT lines below make sure of it.
    harness.tap(kRight);
    harness.step(1);
    die(scene);
    ASSERT_FALSE(scene->gameObjects.empty());
    ASSERT_FALSE(scene->bullets.empty());

    scene->revivalPlayer(false);
    // The wave number goes back by one because starting a wave raises it. That way the interrupted
    // wave comes again and is not skipped.
    EXPECT_EQ(scene->wave, wave - 1);
    EXPECT_FALSE(scene->bossWaveActive);
    EXPECT_EQ(scene->player->actionState, Player::kOnGround);
    harness.advance(1.0f); // the dialog's exit and a spawn tick
    EXPECT_TRUE(scene->bullets.empty());
    EXPECT_EQ(scene->wave, wave) << "the same wave starts again";
    EXPECT_TRUE(scene->bossWaveActive);
}

TEST_F(GameSenceEndOfRun, GivingUpStoresTheScoreOnceAndHandsTheRunToTheResult) {
    GameSence* scene = startRun();
    scene->score.setNumber(120);
    die(scene);
    doubles.social.permissions = {"email"}; // every result scene made logs it
    engine::LogCapture log;
    // "No" on the invitation, where the panel puts it, then back and a queued skip as well.
    harness.tap({888.0f, 140.0f});
    // The tap has already ended the run, but the scene is replaced only in a following frame.
    // Holding it here keeps runResult readable after that.
    scene->retain();
    harness.pressBack();
    // The third request to end the same run, after the tap and the back key. One result scene in
    // the log shows that the later two did nothing.
    scene->endGame(false);
    EXPECT_EQ(UserData::getHighScore(), 120);
    EXPECT_EQ(scene->runResult.score, 120);
    EXPECT_EQ(scene->runResult.finalScore, 120);
    EXPECT_EQ(scene->runResult.unused0, 0);
    // The run was given up at the invitation and no revival video was shown, so the flag keeps its
    // initial value.
    EXPECT_TRUE(scene->runResult.videoNotUsedForRevival);
    const auto lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ResultScene FB PERMISSION email"), 1);
    EXPECT_TRUE(handedOn(scene));
    EXPECT_NE(dynamic_cast<ResultScene*>(harness.director()->getRunningScene()), nullptr);
    scene->release();
}

TEST_F(GameSenceEndOfRun, TheRevivalVideoRevivesWhenWatchedAndEndsTheRunWhenSkipped) {
    // Watched, with the close coming after the reward or before it: play resumes 0.5 s after
    // both have come.
    for (bool closedFirst : {false, true}) {
        videoReady = true;
        GameSence* scene = startRun();
        die(scene);
        scene->showVideoAdsRevival(nullptr);
        // Cleared as soon as the video is started, whether or not it is then watched to its end.
        EXPECT_FALSE(scene->videoNotUsedForRevival);
        post(closedFirst ? EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO : EVENT_REWARD_WATCH_VIDEO, true);
        harness.step(2);
        EXPECT_EQ(scene->runOver, closedFirst);
        EXPECT_FALSE(scene->running) << "never while the run is over";
        post(closedFirst ? EVENT_REWARD_WATCH_VIDEO : EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, true);
        harness.step(2);
        EXPECT_FALSE(scene->runOver);
        // Two frames and 0.4 s stay short of the half second; the further 0.2 s below go past it.
        harness.advance(0.4f);
        EXPECT_FALSE(scene->running);
        harness.advance(0.2f);
        EXPECT_TRUE(scene->running);
        EXPECT_EQ(scene->dialogLayer, nullptr);
    }

    videoReady = true;
    GameSence* scene = startRun();
    die(scene);
    scene->showVideoAdsRevival(nullptr);
    scene->retain();
    // A reward of false means the video was skipped. Together with the close it ends the run
    // instead of reviving.
    post(EVENT_REWARD_WATCH_VIDEO, false);
    post(EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, true);
    // Each call steps one frame and the second runs only if the first says no, so the change of
    // scene may take one frame or two.
    EXPECT_TRUE(handedOn(scene) || handedOn(scene));
    EXPECT_TRUE(scene->runEnded);
    EXPECT_FALSE(scene->running);
    scene->release();
}

TEST_F(GameSenceEndOfRun, ARewardFromAnotherThreadRevivesOnTheMainThread) {
    videoReady = true;
    GameSence* scene = startRun();
    die(scene);
    scene->showVideoAdsRevival(nullptr);
    std::thread sdk([] {
        engine::NotificationCenter::getInstance()->postNotification(EVENT_REWARD_WATCH_VIDEO,
                                                                    engine::Bool::create(true));
    });
    // Waiting for the thread makes the next check certain: the notification has been posted by
    // then, and still nothing has changed.
    sdk.join();
    EXPECT_TRUE(scene->runOver) << "nothing of the scene is touched off the main thread";
    // The frame on the main thread is where the waiting reward is carried out.
    harness.step(1);
    EXPECT_FALSE(scene->runOver);
}

TEST_F(GameSenceEndOfRun, OfferTextsFollowTheLanguage) {
    struct Case {
        const char* language;
        std::vector<std::string> texts;
    };
    for (const Case& c : {Case{"en",
                               {"Invite 5 FB friend for revival?",
                                "Save me:", "You have:", "Invite 5 friends", "No", "Revive by Gem"}},
                          Case{"vi",
                               {"Mời 5 bạn FB để hồi sinh?", "Hồi sinh:", "Bạn có:", "Mời 5 bạn", "Không",
                                "Hồi sinh với Gem"}}}) {
        GameSence* scene = startRun();
        // Has to be set before the death, since the texts are chosen when the offer is built. With
        // no video ready, the first death brings the invitation.
        scene->gameLanguageCode = c.language;
        die(scene);
        std::vector<std::string> shown;
        // Searches under the dialog layer only, so a matching text elsewhere in the scene cannot
        // satisfy the check.
        for (engine::Label* label :
             engine::testing::EngineHarness::findAllOf<engine::Label>(scene->dialogLayer))
            shown.push_back(label->getString());
        for (const std::string& text : c.texts) EXPECT_THAT(shown, ::testing::Contains(text)) << c.language;
    }
}

TEST_F(GameSenceEndOfRun, LateAndStrayAnswersChangeNothing) {
    // A reward with no revival video started, a close with no reward, an invitation's answer
    // after a gem revival: the run stays as it is.
    setGems(5);
    GameSence* scene = startRun();
    die(scene);
    post(EVENT_REWARD_WATCH_VIDEO, true);
    post(EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, true);
    // The notification may also arrive without a value object, and the handler has to bear the
    // null.
    engine::NotificationCenter::getInstance()->postNotification(EVENT_REWARD_WATCH_VIDEO, nullptr);
    harness.step(3);
    EXPECT_TRUE(scene->runOver);
    EXPECT_NE(scene->dialogLayer, nullptr);
    EXPECT_FALSE(scene->runEnded);

    scene->revivalPlayer(false);
    harness.advance(0.6f);
    // The scene stays registered after the revival, so an answer to an old invitation does reach
    // it and must be ignored there.
    ASSERT_NE(doubles.social.listener(), nullptr);
    doubles.social.listener()->onInviteFriendsResult(false, "late");
    doubles.social.listener()->onInviteFriendsResult(true, "late");
    EXPECT_FALSE(scene->runEnded);
    EXPECT_TRUE(scene->running);
    EXPECT_EQ(scene->gemRevivals, 1);
}

TEST_F(GameSenceEndOfRun, TheInvitationLogsInFirstAndRevivesForFreeOrEndsTheRun) {
    GameSence* scene = startRun();
    die(scene);
    scene->inviteButtonHandler(nullptr);
    EXPECT_THAT(doubles.social.calls, ::testing::ElementsAre("login public_profile,email,user_friends"));
    // A successful login sends the invitation by itself; the player does not press the button
    // again.
    doubles.social.listener()->onLogin(true, "");
    ASSERT_EQ(doubles.social.calls.size(), 2u);
    EXPECT_THAT(doubles.social.calls[1], ::testing::StartsWith("inviteFriends http"));
    doubles.social.listener()->onInviteFriendsResult(true, "");
    harness.advance(0.6f);
    EXPECT_TRUE(scene->running);
    // The free revival is not counted, so the price of a later gem revival does not rise.
    EXPECT_EQ(scene->gemRevivals, 0);

    scene = startRun();
    die(scene);
    // Already logged in, the button goes straight to the invitation, and the refused answer ends
    // the run.
    doubles.social.loggedIn = true;
    scene->inviteButtonHandler(nullptr);
    scene->retain();
    doubles.social.listener()->onInviteFriendsResult(false, "");
    EXPECT_TRUE(handedOn(scene));
    scene->release();
}

TEST_F(GameSenceEndOfRun, PauseDialogResumesHalfASecondAfterResumeAndBackWaitsForItToLeave) {
    GameSence* scene = startRun();
    harness.pressBack();
    EXPECT_FALSE(scene->running);
    ASSERT_NE(scene->dialogLayer, nullptr);
    const int shots = shotsFired();
    harness.tap(kRight);
    harness.step(1);
    EXPECT_EQ(shotsFired(), shots) << "the pause's backdrop takes the touches";
    harness.advance(1.0f);
    harness.pressBack();
    // The dialog is given up at once, while running stays false until the panel has left. The next
    // back falls into that gap and must not open a new pause.
    EXPECT_EQ(scene->dialogLayer, nullptr);
    harness.pressBack(); // while the panel rises out
    harness.advance(0.4f);
    EXPECT_FALSE(scene->running);
    harness.advance(0.2f);
    EXPECT_TRUE(scene->running);
    EXPECT_EQ(scene->dialogLayer, nullptr);
    harness.tap(kRight);
    harness.step(1);
    EXPECT_GT(shotsFired(), shots);
}

TEST_F(GameSenceEndOfRun, FireHeldAcrossAPauseEndsWithTheFingerThatHeldIt) {
    // The pad's button lifted during the pause: no fire is left held.
    GameSence* scene = startRun();
    harness.touchBegan(kFireButton, 0);
    harness.pressBack();
    // The release arrives while the game is paused and must still reach the pad's button, or fire
    // would stay held after the resume.
    harness.touchEnded(kFireButton, 0);
    harness.advance(1.0f);
    harness.pressBack();
    harness.advance(0.6f);
    EXPECT_FALSE(scene->fireButtonHeld);
    int shots = shotsFired();
    // Held fire shoots every tenth frame, so 60 frames would show it clearly.
    harness.step(60);
    EXPECT_EQ(shotsFired(), shots);

    // A tap begun during the pause ends without taking away another finger's held fire.
    scene = startRun();
    scene->player->destroyCollision(); // the bullets coming back pass through
    harness.touchBegan(kRight, 0);
    harness.pressBack();
    // A second finger touches and lifts entirely within the pause. Its touch was never counted as
    // held fire, so its end must not lower the count that finger 0 keeps at 1.
    harness.tap(kRight, 1);
    harness.advance(1.0f);
    harness.pressBack();
    harness.advance(0.6f);
    EXPECT_EQ(scene->heldFireTouches, 1);
    shots = shotsFired();
    harness.step(60);
    EXPECT_GT(shotsFired(), shots);
    harness.touchEnded(kRight, 0);
    EXPECT_EQ(scene->heldFireTouches, 0);
}

TEST_F(GameSenceEndOfRun, MenuLeavesWithoutStoringTheScore) {
    GameSence* scene = startRun();
    scene->score.setNumber(300);
    scene->pauseButtonHandler(nullptr);
    scene->retain();
    scene->menuButtonHandler(nullptr);
    EXPECT_TRUE(handedOn(scene));
    EXPECT_NE(dynamic_cast<HomeScene*>(harness.director()->getRunningScene()), nullptr);
    // Leaving by the menu skips the storing that giving up does, so the 300 points are lost.
    EXPECT_EQ(UserData::getHighScore(), 0);
    scene->release();
}

TEST_F(GameSenceEndOfRun, FreeGemVideoPaysFiveOrResumesWhenSkipped) {
    videoReady = true;
    setGems(1);
    GameSence* scene = startRun();
    scene->freeGem(nullptr);
    EXPECT_FALSE(scene->running);
    post(EVENT_REWARD_WATCH_VIDEO, true);
    post(EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, true);
    harness.step(3);
    // Watching the video does not pay yet: the reward waits in a dialog until rewardFreeGem is
    // called.
    EXPECT_TRUE(scene->freeGemPending);
    ASSERT_NE(scene->dialogLayer, nullptr);
    harness.pressBack();
    harness.advance(1.0f);
    EXPECT_NE(scene->dialogLayer, nullptr) << "back waits for the reward to be taken";
    scene->rewardFreeGem();
    // The 1 gem from the start plus 5.
    EXPECT_EQ(DailyReward::system()->getTotalGifs(), 6);
    EXPECT_EQ(scene->gemLabel->getString(), "6");
    harness.advance(0.6f);
    EXPECT_TRUE(scene->running);

    scene->freeGem(nullptr);
    post(EVENT_REWARD_WATCH_VIDEO, false);
    // A skipped video pays nothing and opens no dialog, so play goes on within these three frames
    // without the half-second wait.
    harness.step(3);
    EXPECT_TRUE(scene->running);
    EXPECT_EQ(DailyReward::system()->getTotalGifs(), 6);
}

} // namespace
