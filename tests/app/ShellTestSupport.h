// Shared set-up of the shell's scene tests: a headless harness, the game's search paths and
// menu sheets, strict resources (a missing name fails the test) and recording SDK doubles.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "EngineHarness.h"
#include "EngineMatchers.h"
#include "app/GameResources.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "platform/support/PlatformDoubles.h"

namespace shell_test {

inline void useGameResources() {
    // After the harness's own folder, so pictures written by a test come first.
    GameResources::addSearchPaths();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet :
         {GameResources::kSplashSheet, GameResources::kGameSheets[3], GameResources::kPromotionSheet})
        frames->addSpriteFramesWithFile(sheet);
}

// For tests that make their own harness, or leave strict resources for a stretch.
inline void strictResources(bool on) {
    engine::FileUtils::setMissingResourceHandler(on ? engine::testing::failTestOnMissingResource : nullptr);
    engine::FileUtils::setStrictResources(on);
}

class ShellTest : public ::testing::Test {
protected:
    explicit ShellTest(const engine::Size& frameSize = {1136.0f, 640.0f})
        : harness(engine::testing::strictResources(frameSize)) {}

    void SetUp() override { useGameResources(); }
    void TearDown() override { engine::Application::setCurrentLanguageCode(""); }

    engine::testing::EngineHarness harness;
    PlatformDoubles doubles;
};

} // namespace shell_test
