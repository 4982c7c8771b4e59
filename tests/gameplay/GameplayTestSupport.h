// Shared set-up of the game scene tests: a headless harness over the game's generated sheets
// and sounds, strict resources (a missing name fails the test), a fresh user store, recording
// platform doubles and a recording audio backend that counts the shots.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineHarness.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "gameplay/GameSence.h"
#include "persistence/DataEncrypt.h"
#include "platform/support/PlatformDoubles.h"

namespace gameplay_test {

inline void useGameResources() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* path : {"iphone-hd", "Sound", "fonts"}) files->addSearchPath(path);
    for (const char* sheet : {"vornel47.plist", "vornel47_2.plist", "vornel47_3.plist", "vornel47_4.plist"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

class GameplayTest : public ::testing::Test {
protected:
    static constexpr float kDt = engine::testing::EngineHarness::kFrameTime;
    // Points on either half, clear of the on-screen buttons and the pause button.
    static constexpr engine::Vec2 kRight{900.0f, 450.0f};
    static constexpr engine::Vec2 kLeft{300.0f, 450.0f};

    void SetUp() override {
        engine::FileUtils::setMissingResourceHandler([](const std::string& kind, const std::string& name) {
            ADD_FAILURE() << "missing " << kind << " \"" << name << "\"";
        });
        engine::FileUtils::setStrictResources(true);
        useGameResources();
        DataEncrypt::share()->createNewData();
        auto backend = std::make_unique<engine::AudioNullBackend>();
        audio = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
    }

    void TearDown() override {
        engine::FileUtils::setStrictResources(false);
        engine::FileUtils::setMissingResourceHandler(nullptr);
    }

    // A run from the home scene's record, entered.
    GameSence* startRun() {
        GameSence* scene = GameSence::create(_GameData{});
        harness.runScene(scene);
        return scene;
    }

    // Every shot plays the fire sound once.
    int shotsFired() const {
        int shots = 0;
        for (const engine::AudioCall& call : audio->calls("playEffect"))
            if (call.path.ends_with("fire-effect.wav")) ++shots;
        return shots;
    }

    engine::testing::EngineHarness harness{engine::Size(1136, 640)};
    PlatformDoubles doubles;
    engine::AudioNullBackend* audio = nullptr;
};

} // namespace gameplay_test
