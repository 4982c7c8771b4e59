// The game scene over the desktop host: a death offers the video when the host has one, and the
// host's simulated video, answering from its own thread, pays the revival or ends the run and
// submits its score.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "EngineHarness.h"
#include "EngineMatchers.h"
#include "app/GameResources.h"
#include "engine/Director.h"
#include "gameplay/GameSence.h"
#include "gameplay/GameplayTestSupport.h"
#include "persistence/DataEncrypt.h"
#include "platform/VideoAds.h"
#include "platform/jvm/JvmTestSupport.h"
#include "platform/support/PlatformDoubles.h"

namespace {

class GameSenceVideoRevival : public jvmtest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        GameResources::addSearchPaths();
        GameResources::addGameSheets();
        DataEncrypt::share()->createNewData();
        VideoAds::campainTavrel = -1;
        VideoAds::videoIdAvailable = 0;
        setProperty("vornel.video.seconds", "0.05");
    }

    // Frames until `done`, with the host's thread given time to answer.
    template <class Done> bool stepUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            harness.step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    GameSence* dieAndWatch() {
        GameSence* scene = GameSence::create(_GameData{});
        harness.runScene(scene);
        scene->handerEndGame();
        harness.advance(1.0f);
        EXPECT_EQ(scene->openOffer, GameSence::Offer::Video);
        scene->showVideoAdsRevival(nullptr);
        return scene;
    }

    online_test::ServiceCallsNowhere serviceCallsNowhere;
    engine::testing::EngineHarness harness{engine::testing::strictResources({1136.0f, 640.0f})};
    PlatformDoubles doubles;
};

TEST_F(GameSenceVideoRevival, AWatchedVideoRevivesAndPlayResumes) {
    GameSence* scene = dieAndWatch();
    ASSERT_TRUE(stepUntil([&] { return scene->running; }));
    EXPECT_FALSE(scene->runOver);
    EXPECT_EQ(scene->dialogLayer, nullptr);
}

TEST_F(GameSenceVideoRevival, ASkippedVideoEndsTheRun) {
    setProperty("vornel.video.watched", "false");
    GameSence* scene = dieAndWatch();
    scene->score.setNumber(42);
    scene->retain();
    ASSERT_TRUE(stepUntil([&] { return harness.director()->getRunningScene() != scene; }));
    EXPECT_TRUE(scene->runEnded);
    const std::vector<std::string> journal = jvmtest::takeJournal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "GooglePlayManager.submitScore(42)"), 1)
        << "the score goes to the leaderboard once";
    scene->release();
}

} // namespace
