// The launch sequence, the design resolution, the language rule and the background handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/HomeScene.h"
#include "app/LoadingScene.h"
#include "app/SceneFlowTestSupport.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/MainThreadQueue.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/View.h"
#include "gameplay/GameSence.h"
#include "online/AccountSystem.h"
#include "platform/JavaCallbacks.h"

using engine::Size;
using engine::testing::EngineHarness;

namespace {

// One journal for every SDK, so the order of the launch's calls across them shows.
std::vector<std::string> journal;

// Only these three overridden calls reach the shared journal; other analytics calls go to the base
// class and so cannot disturb the exact journal comparisons.
struct JournalAnalytics : RecordingAnalytics {
    void initialize() override { journal.push_back("analytics initialize"); }
    void startSession() override { journal.push_back("analytics startSession"); }
    void stopSession() override { journal.push_back("analytics stopSession"); }
};
struct JournalSocial : RecordingSocialSdk {
    void initialize() override { journal.push_back("social initialize"); }
};
// Every entry starts with "prompt ", the prefix promptTexts() filters on, and the setters append
// the text they receive, so one comparison checks both order and wording.
struct JournalPrompt : RecordingReviewPrompt {
    void setTitle(const std::string& t) override { journal.push_back("prompt title " + t); }
    void setMessage(const std::string& t) override { journal.push_back("prompt message " + t); }
    void setCancelButtonTitle(const std::string& t) override { journal.push_back("prompt cancel " + t); }
    void setRateButtonTitle(const std::string& t) override { journal.push_back("prompt rate " + t); }
    void setRateLaterButtonTitle(const std::string& t) override { journal.push_back("prompt later " + t); }
    void initialize() override { journal.push_back("prompt initialize"); }
};

// The doubles are members registered by raw pointer, so they live exactly as long as one test and
// must be unregistered before the fixture is destroyed. A test that launches in a loop reuses the
// same app object, with a new harness each time.
class GameApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is a namespace-level variable and outlives each test, so entries of the
        // previous test would otherwise still be in it.
        journal.clear();
        PlatformServices::setAnalytics(&analytics);
        PlatformServices::setSocial(&social);
        PlatformServices::setReviewPrompt(&prompt);
        shell_test::strictResources(true);
    }
    void TearDown() override {
        shell_test::strictResources(false);
        // Runs while the doubles still exist; a pointer left registered would dangle once the
        // fixture's members are gone.
        PlatformServices::setAnalytics(nullptr);
        PlatformServices::setSocial(nullptr);
        PlatformServices::setReviewPrompt(nullptr);
        engine::Application::setCurrentLanguageCode("");
    }

    // A harness whose view has the given frame, then the launch and one frame.
    void launch(EngineHarness& harness, const std::string& languageCode = "en") {
        // Set before the launch, because the prompt texts are chosen and app.languageCode is
        // filled during it.
        engine::Application::setCurrentLanguageCode(languageCode);
        // A failed ASSERT in a helper leaves only the helper: the frame is skipped, but the
        // calling test carries on.
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        harness.step();
    }

    JournalAnalytics analytics;
    JournalSocial social;
    JournalPrompt prompt;
    GameApplication app;
};

// Keeps the journal's order. rfind with position 0 can match only at the start of the entry, which
// makes it a prefix test.
std::vector<std::string> promptTexts() {
    std::vector<std::string> texts;
    for (const std::string& entry : journal)
        if (entry.rfind("prompt ", 0) == 0) texts.push_back(entry);
    return texts;
}

} // namespace

TEST(GameApplicationLanguageRule, OnlyExactlyViSelectsVietnamese) {
    // Held in variables so that the table and the call use the same addresses: EXPECT_EQ on two
    // char pointers compares the pointers, not the characters.
    const char* english = "Rate";
    const char* vietnamese = "Đánh giá";
    const struct {
        // "vi-VN" shows that a prefix does not count and "VI" that case does.
        const char* code;
        const char* expected;
    } cases[] = {{"vi", vietnamese}, {"vi-VN", english}, {"VI", english}, {"en", english}, {"", english}};
    for (const auto& c : cases) {
        // One of the two arguments itself, not a copy.
        EXPECT_EQ(getTextMuliLanguage(english, vietnamese, c.code), c.expected)
            << "code \"" << c.code << "\"";
    }
}

TEST_F(GameApplicationTest, RunsItsStepsInOrderAndStartsTheFirstScene) {
    EngineHarness harness({1136.0f, 640.0f});
    launch(harness);

    // Comparing the whole vector makes a missing, extra or reordered call fail, including one that
    // moves between two SDKs.
    const std::vector<std::string> expected = {
        "analytics initialize",
        "analytics startSession",
        "social initialize",
        "prompt title Kadrin Vornel",
        "prompt message If you like this game, rate us",
        "prompt cancel Cancel",
        "prompt rate Rate",
        "prompt later Rate Later",
        "prompt initialize",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(app.languageCode, "en");

    engine::View* view = harness.view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
    // Order is part of the expectation, since vectors compare element by element.
    const std::vector<std::string> paths = {"iphone-hd", "Sound", "fonts"};
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), paths);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("loadingscene.plist"));
    EXPECT_NE(dynamic_cast<LoadingScene*>(harness.runningScene()), nullptr);
}

#ifdef VORNEL_HAS_JNI
// The login dialog's answer, as the host sends it, reaches the account client after the launch.
TEST_F(GameApplicationTest, SendsTheLoginDialogsAnswerToTheAccountClient) {
    struct Recorder : AccountListener {
        // Keeps only the code, because the test passes null for both strings.
        void onLoginMessage(int code, const char*, const char*) override { codes.push_back(code); }
        std::vector<int> codes;
    } recorder;
    EngineHarness harness({1136.0f, 640.0f});
    launch(harness);
    AccountSystem::system()->addListener(&recorder);
    Java_vn_quorvix_zentro_libs_ZentroButton_nativeOnLogin(nullptr, nullptr, -2, nullptr, nullptr);
    // The answer travels through the main-thread queue; draining it here delivers it without
    // running another frame.
    engine::MainThreadQueue::instance().drain();
    // The recorder lives on this test's stack, so it has to leave the listener list before the
    // test returns.
    AccountSystem::system()->removeListner(&recorder);
    setLoginMessageForwarder(nullptr);
    EXPECT_EQ(recorder.codes, std::vector<int>{-2});
}
#endif

TEST_F(GameApplicationTest, ViGivesTheVietnamesePromptTextsAndAnyOtherCodeTheEnglish) {
    // The title is the same in both lists; the message and the three button texts change with the
    // language.
    const std::vector<std::string> vietnamese = {
        "prompt title Kadrin Vornel", "prompt message Bạn có thể dánh giá game này ko?",
        "prompt cancel Đóng",         "prompt rate Đánh giá",
        "prompt later Đánh giá sau",  "prompt initialize",
    };
    const std::vector<std::string> english = {
        "prompt title Kadrin Vornel", "prompt message If you like this game, rate us",
        "prompt cancel Cancel",       "prompt rate Rate",
        "prompt later Rate Later",    "prompt initialize",
    };
    for (const char* code : {"vi", "vi-VN", "VI", "fr"}) {
        // Without this the second pass would compare twelve prompt entries with the expected six.
        journal.clear();
        EngineHarness harness({1136.0f, 640.0f});
        launch(harness, code);
        // The std::string conversion matters: comparing the two char pointers directly would
        // compare addresses.
        EXPECT_EQ(promptTexts(), std::string(code) == "vi" ? vietnamese : english) << "code " << code;
        EXPECT_EQ(app.languageCode, code);
    }
}

TEST_F(GameApplicationTest, DesignHeightFollowsTheFrameAspect) {
    // The design width stays 1136 and the height is 1136 × frame height ÷ frame width: 1136 × 768
    // ÷ 1024 = 852, and 1136 × 1080 ÷ 1920 = 639.
    const struct {
        Size frame;
        Size design;
    } cases[] = {
        {{1024.0f, 768.0f}, {1136.0f, 852.0f}},
        {{1920.0f, 1080.0f}, {1136.0f, 639.0f}},
        {{1136.0f, 640.0f}, {1136.0f, 640.0f}},
    };
    for (const auto& c : cases) {
        // The frame size is fixed when the harness is built, so each case needs its own harness
        // and launch.
        EngineHarness harness(c.frame);
        launch(harness);
        const Size win = harness.director()->getWinSize();
        EXPECT_FLOAT_EQ(win.width, c.design.width) << c.frame.width << "x" << c.frame.height;
        EXPECT_FLOAT_EQ(win.height, c.design.height) << c.frame.width << "x" << c.frame.height;
        // Show-all with the frame's own aspect: the design area fills the window, no bars.
        EXPECT_FLOAT_EQ(harness.view()->getViewPortRect().size.width, c.frame.width);
        EXPECT_FLOAT_EQ(harness.view()->getViewPortRect().size.height, c.frame.height);
    }
}

TEST_F(GameApplicationTest, BackgroundStopsTheLoopAndMusicAndTheSessionStaysStoppedAfterReturning) {
    EngineHarness harness({1136.0f, 640.0f});
    launch(harness);
    auto* audio = dynamic_cast<engine::AudioNullBackend*>(engine::AudioEngine::getInstance()->getBackend());
    ASSERT_NE(audio, nullptr);
    engine::AudioEngine::getInstance()->playBackgroundMusic("bg.mp3", true);
    // Cleared after the music has started, so the counts at the end cover only what losing and
    // regaining focus cause.
    audio->clearCalls();
    // Drops the launch's own "analytics startSession"; the final comparison could not otherwise
    // show that no session starts on return.
    journal.clear();
    engine::Director* director = harness.director();

    director->handleInput(engine::FocusLostInput{});
    EXPECT_FALSE(director->isAnimating());
    EXPECT_FALSE(audio->isMusicPlaying());
    // Read after the focus is lost, so the ten steps below must leave exactly this number
    // unchanged.
    const auto frames = director->getTotalFrames();
    harness.step(10);
    EXPECT_EQ(director->getTotalFrames(), frames) << "the frame loop runs in the background";

    director->handleInput(engine::FocusGainedInput{});
    EXPECT_TRUE(director->isAnimating());
    EXPECT_TRUE(audio->isMusicPlaying());
    harness.step();
    EXPECT_GT(director->getTotalFrames(), frames);

    // One entry for the whole round trip: the stop when focus is lost, and nothing when it comes
    // back.
    EXPECT_EQ(journal, std::vector<std::string>{"analytics stopSession"});
    EXPECT_EQ(audio->calls("pauseMusic").size(), 1u);
    EXPECT_EQ(audio->calls("resumeMusic").size(), 1u);
    // Sound effects are not paused along with the music.
    EXPECT_TRUE(audio->calls("pauseAllEffects").empty());
}

TEST_F(GameApplicationTest, StartsOnTheSplashGoesHomeAndPlayStartsARun) {
    // Declared before the harness and therefore destroyed after it, so it is still in place while
    // the harness is torn down.
    online_test::ServiceCallsNowhere serviceCallsNowhere;
    EngineHarness harness({1136.0f, 640.0f});
    launch(harness);
    ASSERT_NE(dynamic_cast<LoadingScene*>(harness.runningScene()), nullptr);
    // The condition waits for the outstanding texture loads each time it is checked, so reaching
    // home depends on stepped frames and not on disk speed. The running scene is looked up anew
    // because it changes along the way.
    const bool home = harness.stepUntil([&] {
        engine::TextureCache::getInstance()->waitForAsyncLoads();
        return dynamic_cast<HomeScene*>(harness.runningScene()) != nullptr;
    });
    // Ends the test here if home was never reached; the cast below would give null and the handler
    // call would go through it.
    ASSERT_TRUE(home);
    // The loading scene registered the sheets a run draws from.
    auto* homeScene = dynamic_cast<HomeScene*>(harness.runningScene());
    homeScene->playButtonHander(nullptr);
    harness.step();
    EXPECT_NE(dynamic_cast<GameSence*>(harness.runningScene()), nullptr);
    // Finishes the calls while serviceCallsNowhere is still in scope.
    shell_test::finishServiceCalls();
}
