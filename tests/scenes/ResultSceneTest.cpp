// The result scene: one way out per board, the score and the best, the captions by language,
// the screenshot share through a login, and the video notice while the scene is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/HomeScene.h"
#include "app/SceneFlowTestSupport.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "gameplay/GameSence.h"
#include "persistence/DataEncrypt.h"
#include "persistence/UserData.h"
#include "platform/VideoNotifications.h"
#include "scenes/ResultScene.h"
#include "ui/MenuItemSpriteScale.h"

using engine::testing::EngineHarness;

namespace {

// Runs the result scene with test doubles for analytics and the social SDK, and checks what its
// buttons, board and callbacks cause. Handlers are called directly and the harness is then
// stepped, because scene changes and screen captures complete on a later frame. The tests read the
// outcome from the running scene, the recorded calls, the log and the label texts. Stored user
// data and the language code are set before the scene is built. Running another scene replaces the
// result scene, so its pointer must not be used after that.
class ResultSceneTest : public shell_test::SceneFlowTest {
protected:
    // The same score goes into both finalScore and score, so the tests here do not tell the two
    // fields apart.
    ResultScene* enterResult(int score = 80) {
        ResultData_ data;
        data.finalScore = score;
        data.score = score;
        ResultScene* result = ResultScene::create(data);
        harness.runScene(result);
        return result;
    }
    // Counts calls equal to the whole string; a call that merely contains it is not counted.
    int count(const std::string& call) const {
        return static_cast<int>(
            std::count(doubles.analytics.calls.begin(), doubles.analytics.calls.end(), call));
    }
    // Scenes are counted by what they log when built. Looking at the running scene alone would
    // miss an extra one that was built and replaced at once. Clear the recorded calls before the
    // presses that are to be counted.
    int runsBuilt() const { return count("logEvent EventCategoryPlay|EventActionClick||1"); }
    int homesBuilt() const { return count("logScreen Home Screen"); }
    // The texts of the labels under `root`, in drawing order.
    static std::vector<std::string> texts(engine::Node* root) {
        std::vector<std::string> out;
        for (auto* label : EngineHarness::findAllOf<engine::Label>(root)) out.push_back(label->getString());
        return out;
    }
    // Needs one label with exactly this text; a longer caption containing it does not match.
    static bool shows(engine::Node* root, const std::string& text) {
        const auto all = texts(root);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    static std::string screenshot() {
        return engine::FileUtils::getInstance()->getWritablePath() + "screenshot-vr.png";
    }
};

} // namespace

TEST_F(ResultSceneTest, TheFirstWayOutWinsAndPlayAgainStartsOneRunAtTheStoredLevel) {
    UserData::setLevel(3);
    UserData::setPoint(40);
    // Each case is a second way out, tried after "play again" was already pressed. The lambdas are
    // plain function pointers and cannot capture, so the scene and harness are passed in.
    const struct {
        const char* name;
        void (*second)(ResultScene*, EngineHarness&);
    } cases[] = {
        {"play again twice", [](ResultScene* r, EngineHarness&) { r->tryButtonHandler(nullptr); }},
        {"play again, then back", [](ResultScene*, EngineHarness& h) { h.pressBack(); }},
        {"play again, then menu", [](ResultScene* r, EngineHarness&) { r->menuButtonHandler(nullptr); }},
    };
    for (const auto& c : cases) {
        ResultScene* result = enterResult();
        doubles.analytics.calls.clear();
        result->tryButtonHandler(nullptr);
        EXPECT_FALSE(result->tryButton->isEnabled()) << c.name;
        EXPECT_FALSE(result->menuButton->isEnabled()) << c.name;
        // The second press comes before the step, while the result scene is still the running one.
        // This is the moment at which two scenes could be started.
        c.second(result, harness);
        harness.step();
        EXPECT_EQ(runsBuilt(), 1) << c.name;
        EXPECT_EQ(homesBuilt(), 0) << c.name;
        auto* run = dynamic_cast<GameSence*>(harness.runningScene());
        ASSERT_NE(run, nullptr) << c.name;
        EXPECT_EQ(run->startData.level, 3);
        EXPECT_EQ(run->startData.points, 40);
    }

    // Back alone leads home, once.
    ResultScene* result = enterResult();
    doubles.analytics.calls.clear();
    harness.pressBack();
    // Calls the handler directly, so the menu press arrives even if the button is disabled. The
    // back press has already won, and only one home scene may be built.
    result->menuButtonHandler(nullptr);
    harness.step();
    EXPECT_EQ(homesBuilt(), 1);
    EXPECT_NE(dynamic_cast<HomeScene*>(harness.runningScene()), nullptr);
}

TEST_F(ResultSceneTest, BoardShowsTheScoreAndABestNeverBelowIt) {
    // The shown best is the larger of the stored best and the score: 120 against 80 shows 120, and
    // 50 against 80 shows 80.
    const struct {
        int storedBest;
        int score;
        int shownBest;
    } cases[] = {{120, 80, 120}, {80, 80, 80}, {50, 80, 80}};
    for (const auto& c : cases) {
        // Starts each case from new data, so the 120 of the first case cannot carry over into the
        // next.
        DataEncrypt::share()->createNewData();
        UserData::setHighScore(c.storedBest);
        ResultScene* result = enterResult(c.score);
        const auto all = texts(result->board);
        // A value is the label drawn right after its caption, so it is found one place further on.
        // Adding a label between the two in the board would break this lookup.
        const auto score = std::find(all.begin(), all.end(), "Score:");
        const auto best = std::find(all.begin(), all.end(), "Best:");
        // Both the caption and a label after it must exist before the iterators are followed
        // below.
        ASSERT_TRUE(score != all.end() && score + 1 != all.end());
        ASSERT_TRUE(best != all.end() && best + 1 != all.end());
        EXPECT_EQ(*(score + 1), std::to_string(c.score));
        EXPECT_EQ(*(best + 1), std::to_string(c.shownBest)) << "stored best " << c.storedBest;
    }
}

TEST_F(ResultSceneTest, CaptionsFollowTheLanguageCode) {
    for (const char* code : {"vi", "vi-VN", "en"}) {
        // Set before the scene is built, since the check reads the captions of a newly made board.
        engine::Application::setCurrentLanguageCode(code);
        ResultScene* result = enterResult();
        // Only the exact code "vi" gives Vietnamese; "vi-VN" gets the English captions, as "en"
        // does.
        const bool vietnamese = std::string(code) == "vi";
        for (const char* text : {"Share", "Menu"})
            EXPECT_TRUE(shows(result->board, text)) << code << " " << text;
        EXPECT_TRUE(shows(result->board, vietnamese ? "Tiếp tục" : "Resume")) << code;
        EXPECT_TRUE(shows(result->board, vietnamese ? "Thất bại" : "Game Over")) << code;
        EXPECT_TRUE(shows(result->board, vietnamese ? "Kỉ lục:" : "Best:")) << code;
    }
}

TEST_F(ResultSceneTest, SharingLoggedOutLogsInThenCapturesAndSharesOnce) {
    ResultScene* result = enterResult();
    ASSERT_EQ(doubles.social.listener(), result);
    result->shareButtonHandler(nullptr);
    // Compares the whole list of calls, so while logged out nothing but the login request may go
    // to the SDK.
    EXPECT_EQ(doubles.social.calls, std::vector<std::string>{"login public_profile,email,user_friends"});

    // The double must report a login before the callback arrives, as the share goes on from there.
    doubles.social.loggedIn = true;
    doubles.analytics.calls.clear();
    doubles.social.listener()->onLogin(true, "");
    harness.step();
    ASSERT_TRUE(engine::FileUtils::getInstance()->isFileExist(screenshot()));
    EXPECT_EQ(result->screenshotPath, screenshot());
    EXPECT_EQ(doubles.social.calls.back(), "dialog 2|onDialogPhoto|" + screenshot());
    EXPECT_EQ(analyticsCount("logEvent Share Photo|Click||1"), 1);

    // A later login (of another screen) shares nothing more.
    const auto calls = doubles.social.calls;
    // The first login used up the pending share, so this one must leave the list of calls
    // unchanged.
    doubles.social.listener()->onLogin(true, "");
    harness.step();
    EXPECT_EQ(doubles.social.calls, calls);

    // Where the dialog cannot be shown the photo is shared directly.
    doubles.social.canPresent = false;
    result->shareButtonHandler(nullptr);
    harness.step();
    EXPECT_EQ(doubles.social.calls.back(), "share 2|onSharePhoto|" + screenshot());

    // Replacing the scene releases it, and it must then withdraw as listener, or the SDK would
    // call into a dead object.
    harness.runScene(engine::Scene::create());
    harness.step();
    EXPECT_EQ(doubles.social.listener(), nullptr) << "the released scene is still the SDK's listener";
}

TEST_F(ResultSceneTest, ACaptureOutlivesAMenuPressInTheSameFrame) {
    engine::LogCapture log;
    ResultScene* result = enterResult();
    // Already logged in, so the share asks for the capture at once and the menu press lands while
    // the capture is still pending.
    doubles.social.loggedIn = true;
    result->shareButtonHandler(nullptr);
    result->menuButtonHandler(nullptr);
    // Under the address sanitizer a call into the replaced scene fails here.
    harness.step(2);
    EXPECT_NE(dynamic_cast<HomeScene*>(harness.runningScene()), nullptr);
    // The log line proves that the capture was completed even though the scene that asked for it
    // had been replaced.
    EXPECT_TRUE(log.contains("##FB afterCaptureScreen: " + screenshot()));
}

TEST_F(ResultSceneTest, VideoNoticeIsHeardOnlyWhileTheSceneIsShown) {
    engine::LogCapture log;
    enterResult();
    auto* center = engine::NotificationCenter::getInstance();
    // Only a Bool holding true counts as a finished video. False, an object of another type and
    // null all take the skipped path.
    const struct {
        engine::Ref* payload;
        const char* line;
    } cases[] = {
        {engine::Bool::create(true), "watch video ads finish"},
        {engine::Bool::create(false), "skiped watch video ads"},
        {engine::Node::create(), "skiped watch video ads"},
        {nullptr, "skiped watch video ads"},
    };
    for (const auto& c : cases) {
        log.clear();
        center->postNotification(EVENT_REWARD_WATCH_VIDEO, c.payload);
        // The whole log is compared, so each notice must write exactly one line, spelt as in the
        // table.
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    }

    harness.runScene(engine::Scene::create());
    log.clear();
    center->postNotification(EVENT_REWARD_WATCH_VIDEO, engine::Bool::create(true));
    // Both messages contain "watch video", so this rules out the finished and the skipped line
    // alike.
    EXPECT_FALSE(log.contains("watch video"));
}
