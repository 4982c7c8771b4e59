// The daily gift against a loopback web service of the test's own, and the gem balance.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/ShellTestSupport.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/MainThreadQueue.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "engine/http/LoopbackServer.h"
#include "platform/PlatformSettings.h"
#include "platform/VideoNotifications.h"
#include "scenes/DailyReward.h"
#include "ui/BaseHomeScene.h"
#include "ui/PopupTopLayer.h"

using namespace std::chrono_literals;
using engine::Rect;
using engine::Vec2;
using engine::testing::EngineHarness;
using testing_support::LoopbackServer;

namespace {

// Given as the default when reading, so that a missing key can be told from one stored as empty
// text.
constexpr const char* kAbsent = "<absent>";

// Fetched anew on each use, because some tests destroy the instance to imitate a restart and a
// kept pointer would then dangle.
engine::UserDefault* settings() {
    return engine::UserDefault::getInstance();
}

// The key is spelled out here, so a change to the stored name in the reward code makes these tests
// fail. Day 3 gives "DAILY_TIME_KEY__GET_REWARD_DAY_3".
std::string dayKey(int d) {
    return "DAILY_TIME_KEY__GET_REWARD_DAY_" + std::to_string(d);
}

// Every key the daily reward owns, as stored text.
std::vector<std::string> storedKeys() {
    // Gems, time and current day, then one key for each day. Comparing the whole list before and
    // after a check shows a change to any of them, including a key that appears or goes away.
    std::vector<std::string> keys = {DailyReward::kGemsKey, DailyReward::kTimeKey,
                                     DailyReward::kCurrentDayKey};
    for (int d = 1; d <= DailyReward::kDays; ++d) keys.push_back(dayKey(d));
    std::vector<std::string> values;
    for (const std::string& key : keys)
        values.push_back(key + "=" + settings()->getStringForKey(key.c_str(), kAbsent));
    return values;
}

// The scene is autoreleased, so it has to be run or handed to the director before the pool is next
// cleared.
BaseHomeScene* makeHomeScene() {
    auto* scene = new BaseHomeScene();
    scene->autorelease();
    return scene;
}

Vec2 centreOf(const engine::Node* node) {
    const Rect box = EngineHarness::worldBox(node);
    return {box.getMidX(), box.getMidY()};
}

// Runs each test on a fresh home scene with the gem notifications recorded. The reward object
// itself is shared by all the tests, so they set the stored keys they depend on and reach its
// dialog through system().
class DailyRewardGift : public shell_test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::MainThreadQueue::markMainThread();
        // The first use of the reward (in the first test only) starts a time check: send it
        // where nothing listens, whatever may run at the build's default address.
        settings()->setStringForKey(PlatformSettings::webServiceAddressKey,
                                    "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()));
        DailyReward::system();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("vornel47.plist");
        engine::NotificationCenter::getInstance()->addObserver(
            this, EVENT_REWARD_DAILY_UPDATE_GEM, [this](engine::Ref* payload) {
                // A null payload or one of another type is recorded as false, so a test expecting
                // true catches it.
                auto* boxed = dynamic_cast<engine::Bool*>(payload);
                gemNotifications.push_back(boxed && boxed->getValue());
            });
        home = makeHomeScene();
        harness.runScene(home);
    }
    void TearDown() override {
        // The order matters. The observer captures this fixture and goes first; then the client,
        // so that no further reply can be queued; then the drain uses up replies already waiting,
        // before the base class takes the shell down.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        engine::HttpClient::destroyInstance();
        engine::MainThreadQueue::instance().drain();
        ShellTest::TearDown();
    }

    // Points the game at `server` and runs the time check as a fresh process would, stepping
    // frames until the reply has been handled.
    void checkTimeAgainst(const LoopbackServer& server) {
        settings()->setStringForKey(PlatformSettings::webServiceAddressKey, server.url("/"));
        DailyReward::system()->initDailySystem();
        waitForReply();
    }
    // Has to return void, because ASSERT_LT leaves the function with a plain return. Frames are
    // stepped while waiting, since a reply is handled on the main thread as part of a frame.
    void waitForReply() {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (engine::HttpClient::getInstance()->pendingCount() > 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no reply";
            std::this_thread::sleep_for(2ms);
            harness.step();
        }
        harness.step(); // the frame whose end shows a dialog that was waiting
    }

    // More than one popup is reported as a failure, but the first is still returned so that the
    // test can go on. Null means the scene shows none.
    PopupTopLayer* dialogIn(engine::Node* scene) const {
        std::vector<PopupTopLayer*> popups = EngineHarness::findAllOf<PopupTopLayer>(scene);
        EXPECT_LE(popups.size(), 1u);
        return popups.empty() ? nullptr : popups.front();
    }
    // Tag 100 is the dialog's body inside the popup, and each day button in it is tagged with its
    // day number. A dialog has to be open, since the popup is used without a check.
    engine::MenuItem* dayButton(int d) const {
        PopupTopLayer* popup = DailyReward::system()->dialogPopup;
        return dynamic_cast<engine::MenuItem*>(EngineHarness::findByTag(popup->getChildByTag(100), d));
    }
    // The menu's last item, after the seven days.
    engine::MenuItem* closeButton() const {
        PopupTopLayer* popup = DailyReward::system()->dialogPopup;
        std::vector<engine::Menu*> menus = EngineHarness::findAllOf<engine::Menu>(popup);
        EXPECT_EQ(menus.size(), 1u);
        return dynamic_cast<engine::MenuItem*>(menus.front()->getChildren().back());
    }
    bool paused(engine::Node* scene) const {
        return harness.director()->getScheduler()->isTargetPaused(scene);
    }

    // Each day button as one letter: h claimable (a hand, enabled), v claimed (a tick,
    // disabled), - locked (disabled, bare); ? anything else.
    std::string dayStates() const {
        engine::SpriteFrame* tick = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("v.png");
        std::string states;
        for (int d = 1; d <= DailyReward::kDays; ++d) {
            engine::MenuItem* button = dayButton(d);
            bool ticked = false;
            for (engine::Node* child : button->getChildren()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(child);
                ticked = ticked || (sprite && sprite->isFrameDisplayed(tick));
            }
            const bool hand = button->getChildByTag(10) != nullptr;
            const bool on = button->isEnabled();
            // The cases are tried in order. The third need not ask about the tick, because a
            // ticked, disabled button without a hand was already taken as v. A mixed state, such
            // as a hand on a disabled button or a tick on an enabled one, ends as a question mark
            // and fails the comparison.
            states += hand && on && !ticked ? 'h' : ticked && !on && !hand ? 'v' : !on && !hand ? '-' : '?';
        }
        return states;
    }

    // Not owned: the running director keeps the scene alive.
    BaseHomeScene* home = nullptr;
    std::vector<bool> gemNotifications;
};

} // namespace

// Blanks before the number are skipped and anything after its digits is ignored. The largest
// accepted value is 4294967295, which is 2^32 − 1; one more is refused. "-0" passes because its
// value is not negative, while "- 5" has no digit right after its sign.
TEST(DailyRewardServerTime, ReadsLeadingDigitsAndRefusesNegativeOrOutOfRangeTimes) {
    const struct {
        const char* body;
        std::optional<std::int64_t> seconds;
    } cases[] = {
        {"86400", 86400},
        {" \t1431648000\n", 1431648000},
        {"1431648000abc", 1431648000},
        {"+7", 7},
        {"-0", 0},
        {"2147483648", 2147483648LL}, // past 2038
        {"4294967295", 4294967295LL},
        {"4294967296", std::nullopt},
        {"99999999999", std::nullopt},
        {"99999999999999999999999999", std::nullopt},
        {"-5", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"- 5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The comparison is between optionals, so a refused text is not the same as a time of 0.
        EXPECT_EQ(DailyReward::readServerTime(c.body), c.seconds);
    }
}

// A missing time counts as 0, so 86399 falls one second short of the 86400 that make a day. The
// stored 1431648000 needs at least 1431734400.
TEST_F(DailyRewardGift, RepliesThatAreNoLaterDayShowNothingAndChangeNoSetting) {
    const struct {
        const char* stored; // "DAILY_TIME_KEY" before the check, or null
        int status;
        const char* body;
    } cases[] = {
        {nullptr, 200, "abc"},
        {nullptr, 200, "-5"},
        {nullptr, 200, "99999999999"},
        {nullptr, 500, "86400"},
        {nullptr, 200, "86399"},
        {"1431648000", 200, "1431734399"}, // a second short of a day
        {"1431648000", 200, "1431000000"}, // the server's clock went back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "-") + " " + std::to_string(c.status) + " " + c.body);
        // A case without a stored time deletes the key, or it would inherit the one from the case
        // before.
        if (c.stored)
            settings()->setStringForKey(DailyReward::kTimeKey, c.stored);
        else
            settings()->deleteValueForKey(DailyReward::kTimeKey);
        // Taken after the case's own time is set, so that any difference found later comes from
        // the reply.
        const std::vector<std::string> before = storedKeys();

        LoopbackServer server(LoopbackServer::answering(c.status, c.body));
        checkTimeAgainst(server);

        EXPECT_EQ(server.requestLines(),
                  std::vector<std::string>{
                      "GET /api/gateway.php?api=SDailyReward.getCurrentTimeInSeconds HTTP/1.1"});
        EXPECT_EQ(dialogIn(home), nullptr);
        EXPECT_EQ(DailyReward::system()->dialogPopup, nullptr);
        EXPECT_FALSE(paused(home));
        // A refused reply must leave the stored time alone as well; moving it would shift the
        // moment when the next gift is due.
        EXPECT_EQ(storedKeys(), before);
    }
}

TEST_F(DailyRewardGift, FirstDayOnAnEmptyStoreIsShownAndClaimingItPaysOneGem) {
    LoopbackServer server(LoopbackServer::answering(200, "86400"));
    // 86400 is exactly one day after the missing time's 0, so this also shows that the limit
    // itself counts as a new day.
    checkTimeAgainst(server);

    PopupTopLayer* popup = dialogIn(home);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, DailyReward::system()->dialogPopup);
    EXPECT_EQ(popup->getLocalZOrder(), 100);
    EXPECT_TRUE(paused(home));
    EXPECT_EQ(settings()->getStringForKey(DailyReward::kTimeKey), "86400");
    EXPECT_EQ(settings()->getIntegerForKey(DailyReward::kCurrentDayKey), 1);
    EXPECT_EQ(dayStates(), "h------");

    // The position checks below need the dialog at rest.
    harness.advance(1.0f); // the dialog's drop
    const Rect dialog = EngineHarness::worldBox(popup->getChildByTag(100));
    EXPECT_NEAR(dialog.getMidX(), 568.0f, 0.5f);
    EXPECT_NEAR(dialog.getMidY(), 320.0f, 0.5f);

    harness.tap(centreOf(dayButton(1)));
    EXPECT_EQ(DailyReward::system()->getTotalGifs(), 1);
    EXPECT_EQ(gemNotifications, std::vector<bool>{true});
    EXPECT_TRUE(settings()->getBoolForKey(dayKey(1).c_str()));
    EXPECT_EQ(dayStates(), "v------");
    // The button is disabled by now, so this tap must neither pay nor notify.
    harness.tap(centreOf(dayButton(1)));
    EXPECT_EQ(DailyReward::system()->getTotalGifs(), 1) << "a day is claimed once";

    // What was written survives a restart.
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(DailyReward::system()->getTotalGifs(), 1);
    // The settings object in memory was destroyed, so this one has been built again from the
    // stored file.
    EXPECT_TRUE(settings()->getBoolForKey(dayKey(1).c_str()));
}

// Showing the dialog moves the stored day on by one and keeps it within 1 to 7: 2 becomes 3, 12
// becomes 7 and -3 becomes 1. From day 7 it returns to 1 only if all seven days are claimed, and
// the claims are then cleared. Days up to the current one show a hand or a tick, later ones are
// locked.
TEST_F(DailyRewardGift, CycleAdvancesOnePerDialogAndRestartsOnlyWhenEveryDayIsClaimed) {
    const struct {
        int storedDay;
        std::vector<int> claimed;
        int current;
        const char* states;
    } cases[] = {
        {0, {}, 1, "h------"},
        {2, {}, 3, "hhh----"}, // unclaimed days stay claimable
        {2, {1, 2}, 3, "vvh----"},
        {7, {1, 2, 4, 5, 6, 7}, 7, "vvhvvvv"},    // day 3 open: the cycle waits at day 7
        {7, {1, 2, 3, 4, 5, 6, 7}, 1, "h------"}, // all claimed: a new cycle, ticks gone
        {12, {}, 7, "hhhhhhh"},                   // a damaged day beyond the cycle
        {-3, {}, 1, "h------"},                   // and one below it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stored day " + std::to_string(c.storedDay));
        // The reset has to come first, since it would otherwise wipe the day and the claims set up
        // for this case.
        DailyReward::system()->resetDailyReward();
        settings()->setIntegerForKey(DailyReward::kCurrentDayKey, c.storedDay);
        for (int d : c.claimed) settings()->setBoolForKey(dayKey(d).c_str(), true);

        DailyReward::system()->showGiftDialog();
        ASSERT_NE(DailyReward::system()->dialogPopup, nullptr);
        EXPECT_EQ(settings()->getIntegerForKey(DailyReward::kCurrentDayKey), c.current);
        EXPECT_EQ(dayStates(), c.states);
        // The next case needs a dialog built from its own settings.
        DailyReward::system()->closeGiftDialog(nullptr);
    }
}

TEST_F(DailyRewardGift, SeventhDayIsMarkedButPaysNothing) {
    // A stored day of 6 becomes 7 when the dialog opens, which makes every day claimable.
    settings()->setIntegerForKey(DailyReward::kCurrentDayKey, 6);
    DailyReward::system()->increaseTotalGifs(4);
    DailyReward::system()->showGiftDialog();
    harness.advance(1.0f);

    harness.tap(centreOf(dayButton(7)));
    EXPECT_TRUE(settings()->getBoolForKey(dayKey(7).c_str()));
    EXPECT_EQ(dayStates(), "hhhhhhv");
    // Still the 4 gems given at the start, although day 7 is now marked as claimed.
    EXPECT_EQ(DailyReward::system()->getTotalGifs(), 4);
    EXPECT_TRUE(gemNotifications.empty());

    harness.tap(centreOf(dayButton(6)));
    // Day 6 pays six gems, 4 + 6 = 10. The single notification below is from this claim, as day 7
    // sent none.
    EXPECT_EQ(DailyReward::system()->getTotalGifs(), 10);
    EXPECT_EQ(gemNotifications, std::vector<bool>{true});
}

TEST_F(DailyRewardGift, ClosingResumesOnlyTheSceneItPausedAndEndsTheHandAnimations) {
    // The dialog opens on day 3, whose button therefore carries the hand examined below.
    settings()->setIntegerForKey(DailyReward::kCurrentDayKey, 2);
    DailyReward::system()->showGiftDialog();
    harness.advance(1.0f);
    engine::Node* hand = dayButton(3)->getChildByTag(10);
    ASSERT_NE(hand, nullptr);
    // Keeps the hand alive after its dialog is gone, so that its actions and reference count can
    // still be read.
    hand->retain();
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u);

    harness.tap(centreOf(closeButton()));
    EXPECT_EQ(DailyReward::system()->dialogPopup, nullptr);
    EXPECT_EQ(dialogIn(home), nullptr);
    EXPECT_FALSE(paused(home));
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u) << "the hand would animate, unseen, for ever";
    harness.step();
    // Only the reference taken above may remain. The count is read after a whole frame, so that
    // references due to be dropped at its end are gone.
    EXPECT_EQ(hand->getReferenceCount(), 1u) << "something still holds the closed dialog";
    hand->release();
    DailyReward::system()->closeGiftDialog(nullptr); // a second close does nothing

    // A scene paused by a dialog of its own stays paused when the gift dialog goes.
    home->pause();
    // The dialog finds the scene already paused, so closing it must not resume what it did not
    // pause.
    DailyReward::system()->showGiftDialog();
    DailyReward::system()->closeGiftDialog(nullptr);
    EXPECT_TRUE(paused(home));
}

TEST_F(DailyRewardGift, AReplyDuringTheLoadingSceneWaitsForTheSceneThatReplacesIt) {
    engine::Scene* loading = engine::Scene::create(); // the one scene that is no BaseHomeScene
    harness.runScene(loading);
    LoopbackServer server(LoopbackServer::answering(200, "1431648000"));
    checkTimeAgainst(server);
    harness.step(5);
    EXPECT_EQ(dialogIn(loading), nullptr);
    // The time is stored only once a dialog is shown. Storing it here would use up the day without
    // the player having seen the gift.
    EXPECT_EQ(settings()->getStringForKey(DailyReward::kTimeKey, kAbsent), kAbsent) << "the day went unseen";

    BaseHomeScene* next = makeHomeScene();
    // No second request is made: running a home scene is enough to bring up the dialog that was
    // waiting.
    harness.runScene(next);
    EXPECT_NE(dialogIn(next), nullptr);
    EXPECT_TRUE(paused(next));
    EXPECT_EQ(settings()->getStringForKey(DailyReward::kTimeKey), "1431648000");
}

TEST_F(DailyRewardGift, AReplyInTheFrameOfASceneChangeLandsOnTheNewScene) {
    // The set-up's time check may still be on its way back: it goes first, so that the one thing
    // queued below is this reply.
    engine::HttpClient::destroyInstance();
    engine::MainThreadQueue::instance().drain();
    // 2147483647 + 86400 = 2147570047, exactly a day later and too large for a signed 32-bit
    // number, so the difference has to be worked out in a wider type.
    LoopbackServer server(LoopbackServer::answering(200, "2147570047")); // a day after 2^31 − 1
    settings()->setStringForKey(DailyReward::kTimeKey, "2147483647");
    settings()->setStringForKey(PlatformSettings::webServiceAddressKey, server.url());
    DailyReward::system()->initDailySystem();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Watches the queue without stepping a frame. A step here would handle the reply while the old
    // scene is still in place, and the case under test would never arise.
    while (engine::MainThreadQueue::instance().pending() == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no reply";
        std::this_thread::sleep_for(2ms);
    }

    BaseHomeScene* next = makeHomeScene();
    // The change is only requested here and takes effect in the next frame, so the old scene is
    // still running when the queued reply is handled.
    harness.director()->replaceScene(next);
    harness.step(); // the reply is handled before the change takes effect, in the same frame
    EXPECT_EQ(harness.runningScene(), next);
    EXPECT_NE(dialogIn(next), nullptr);
    EXPECT_EQ(settings()->getStringForKey(DailyReward::kTimeKey), "2147570047");
}

TEST_F(DailyRewardGift, BalanceChangesAreStoredAtOnceAndMayGoBelowZero) {
    DailyReward* reward = DailyReward::system();
    reward->increaseTotalGifs(5);
    reward->decreaseTotalGifs(7);
    engine::UserDefault::destroyInstance(); // a restart reads the file
    // 5 − 7 = −2, read back after the restart: the balance is not held at zero.
    EXPECT_EQ(reward->getTotalGifs(), -2);

    // The first addition still fits, −2 + 2147483647 = 2147483645. The second would overflow an
    // int and has to stop at INT_MAX.
    reward->increaseTotalGifs(INT_MAX);
    reward->increaseTotalGifs(INT_MAX);
    EXPECT_EQ(reward->getTotalGifs(), INT_MAX) << "saturates instead of wrapping";
}
