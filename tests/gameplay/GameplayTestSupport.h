// Shared set-up of the game scene tests: a headless harness over the game's generated sheets
// and sounds, strict resources (a missing name fails the test), a fresh user store, recording
// platform doubles and a recording audio backend that counts the shots.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "EngineHarness.h"
#include "EngineMatchers.h"
#include "app/GameResources.h"
#include "engine/AudioEngine.h"
#include "engine/SpriteFrameCache.h"
#include "gameplay/GameSence.h"
#include "online/ServiceCallsNowhere.h"
#include "persistence/DataEncrypt.h"
#include "platform/support/PlatformDoubles.h"

namespace gameplay_test {

class GameplayTest : public ::testing::Test {
protected:
    static constexpr float kDt = engine::testing::EngineHarness::kFrameTime;
    // Points on either half, clear of the on-screen buttons and the pause button.
    static constexpr engine::Vec2 kRight{900.0f, 450.0f};
    static constexpr engine::Vec2 kLeft{300.0f, 450.0f};

    void SetUp() override {
        GameResources::addSearchPaths();
        GameResources::addGameSheets();
        // As the launch does: the run hands over to the result and home scenes, which use it.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(GameResources::kSplashSheet);
        DataEncrypt::share()->createNewData();
        auto backend = std::make_unique<engine::AudioNullBackend>();
        audio = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
    }

    // A run from the home scene's record, entered.
    GameSence* startRun() {
        GameSence* scene = GameSence::create(_GameData{});
        harness.runScene(scene);
        return scene;
    }

    // A run with no plain enemies coming: the spawner waits as it does during a boss wave.
    GameSence* startQuietRun() {
        GameSence* scene = startRun();
        scene->bossWaveActive = true;
        return scene;
    }

    // Where `child` stands among `parent`'s children, which are drawn in this order.
    static std::ptrdiff_t childIndex(engine::Node* parent, engine::Node* child) {
        const auto& children = parent->getChildren();
        return std::find(children.begin(), children.end(), child) - children.begin();
    }

    // Every shot plays the fire sound once.
    int shotsFired() const {
        int shots = 0;
        for (const engine::AudioCall& call : audio->calls("playEffect"))
            if (call.path.ends_with("fire-effect.wav")) ++shots;
        return shots;
    }

    // The gem balance's first use asks the web service for its time.
    online_test::ServiceCallsNowhere serviceCallsNowhere;
    engine::testing::EngineHarness harness{engine::testing::strictResources({1136.0f, 640.0f})};
    PlatformDoubles doubles;
    engine::AudioNullBackend* audio = nullptr;
};

} // namespace gameplay_test
