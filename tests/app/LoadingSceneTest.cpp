// The loading scene: the splash's scale, the eight loads, the second stage and the switch home.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/HomeScene.h"
#include "app/LoadingScene.h"
#include "app/SceneFlowTestSupport.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/MainThreadQueue.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "persistence/DataEncrypt.h"

using engine::testing::EngineHarness;

namespace {

class LoadingSceneTest : public shell_test::ShellTest {
protected:
    online_test::ServiceCallsNowhere serviceCallsNowhere;

    void SetUp() override { ShellTest::SetUp(); }
    void TearDown() override {
        shell_test::finishServiceCalls();
        ShellTest::TearDown();
    }
    engine::AudioNullBackend* audio() {
        return dynamic_cast<engine::AudioNullBackend*>(engine::AudioEngine::getInstance()->getBackend());
    }
    int homeScenesBuilt() const {
        return static_cast<int>(std::count(doubles.analytics.calls.begin(), doubles.analytics.calls.end(),
                                           "logScreen Home Screen"));
    }
    // Every load requested so far has been decoded and its completion delivered.
    static void finishLoads() {
        engine::TextureCache::getInstance()->waitForAsyncLoads();
        engine::MainThreadQueue::instance().drain();
    }
    engine::Sprite* splash(LoadingScene* scene) {
        return dynamic_cast<engine::Sprite*>(scene->backgroundLayer->getChildren().at(0));
    }
};

} // namespace

TEST_F(LoadingSceneTest, FastLoadsWaitForThreeSecondsOfFrameTimeAndGoHomeOnce) {
    LoadingScene* scene = LoadingScene::scene();
    scene->retain();
    harness.runScene(scene);
    ASSERT_NE(audio(), nullptr);
    audio()->clearCalls();

    // Steps of one second each, every load in before the second.
    int homeAtStep = 0;
    for (int step = 1; step <= 8; ++step) {
        harness.step(1, 1.0f);
        if (step == 1) {
            EXPECT_TRUE(scene->started);
            EXPECT_EQ(scene->texturesRequested, 8);
            EXPECT_FLOAT_EQ(scene->elapsed, 0.0f) << "the first step counts no time";
            finishLoads();
            EXPECT_EQ(scene->texturesLoaded, 8);
        }
        if (!homeAtStep && dynamic_cast<HomeScene*>(harness.runningScene())) homeAtStep = step;
    }
    EXPECT_EQ(homeAtStep, 5);
    EXPECT_EQ(homeScenesBuilt(), 1);
    EXPECT_TRUE(scene->finished);
    EXPECT_FLOAT_EQ(scene->elapsed, 3.0f);

    // The second stage ran once: the sheets, the store's first save, the five sounds.
    for (const char* sheet : {"vornel47.plist", "vornel47_2.plist", "vornel47_3.plist", "vornel47_4.plist"})
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    // Saves reach the disk through the background writer.
    DataEncrypt::flushSaves();
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(
        engine::FileUtils::getInstance()->getWritablePath() + "UserData.g9d"));
    std::vector<std::string> preloaded;
    for (const engine::AudioCall& call : audio()->calls("preloadEffect"))
        preloaded.push_back(call.path.substr(call.path.rfind('/') + 1));
    const std::vector<std::string> sounds = {"die-effect.wav", "fire-effect.wav", "jump.wav",
                                             "object-destroy-1.wav", "bg.mp3"};
    EXPECT_EQ(preloaded, sounds);

    // The step no longer runs once the scene has been left, and a stray call does nothing.
    EXPECT_FALSE(scene->isScheduled("onLoadResource"));
    scene->onLoadResource(1.0f);
    harness.step(2);
    EXPECT_EQ(homeScenesBuilt(), 1);
    scene->release();
}

TEST_F(LoadingSceneTest, SlowLoadsGoHomeOnTheFrameAfterTheLastCompletion) {
    LoadingScene* scene = LoadingScene::scene();
    harness.runScene(scene);
    harness.step(1, 1.0f); // issues the loads
    engine::TextureCache::getInstance()->waitForAsyncLoads();
    // Hold the completions back: five seconds pass with loads outstanding.
    scene->texturesRequested = 9;
    harness.step(5, 1.0f);
    EXPECT_FLOAT_EQ(scene->elapsed, 3.0f) << "elapsed stops at its first value at or past 3.0";
    EXPECT_EQ(dynamic_cast<HomeScene*>(harness.runningScene()), nullptr);

    scene->onLoaderSuccess(nullptr);
    EXPECT_EQ(scene->texturesLoaded, scene->texturesRequested);
    harness.step(1, 1.0f);
    EXPECT_NE(dynamic_cast<HomeScene*>(harness.runningScene()), nullptr);
}

TEST_F(LoadingSceneTest, AMissingTextureStillCountsAndReachesHome) {
    shell_test::strictResources(false);
    // Each of the eight names resolves to nothing: its completion carries no texture.
    engine::FileUtils::getInstance()->setSearchPaths({harness.tempDir()});
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("loadingscene.plist");
    LoadingScene* scene = LoadingScene::scene();
    harness.runScene(scene);
    harness.step(1, 1.0f);
    finishLoads();
    EXPECT_EQ(scene->texturesLoaded, 8);
    harness.step(4, 1.0f);
    EXPECT_NE(dynamic_cast<HomeScene*>(harness.runningScene()), nullptr);
}

TEST_F(LoadingSceneTest, ASceneReleasedBeforeItsLoadsFinishIsNotCalledBack) {
    {
        LoadingScene* scene = LoadingScene::scene();
        scene->retain();
        harness.runScene(scene);
        harness.step(1, 1.0f);
        harness.runScene(engine::Scene::create());
        scene->release();
    }
    // Under the address sanitizer a call into the released scene fails here.
    finishLoads();
    harness.step(2);
    EXPECT_EQ(homeScenesBuilt(), 0);
}

TEST_F(LoadingSceneTest, SplashIsScaledUpToTheWindowHeightOnly) {
    const struct {
        engine::Size window;
        float scale;
    } cases[] = {{{1136.0f, 852.0f}, 852.0f / 640.0f}, {{1136.0f, 640.0f}, 1.0f}, {{1136.0f, 500.0f}, 1.0f}};
    for (const auto& c : cases) {
        EngineHarness sized(c.window);
        shell_test::useGameResources();
        LoadingScene* scene = LoadingScene::scene();
        EXPECT_FLOAT_EQ(splash(scene)->getScale(), c.scale) << c.window.height;
        EXPECT_EQ(splash(scene)->getPosition(), engine::Vec2(c.window.width / 2, c.window.height / 2));
    }
}

TEST_F(LoadingSceneTest, AMissingSplashKeepsScaleOne) {
    shell_test::strictResources(false);
    engine::FileUtils::getInstance()->setSearchPaths({harness.tempDir()});
    LoadingScene* scene = LoadingScene::scene();
    EXPECT_FLOAT_EQ(splash(scene)->getScale(), 1.0f);
}
