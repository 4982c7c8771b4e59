// Shared set-up of the shell's scene tests: a headless harness, the game's search paths and
// menu sheets, strict resources (a missing name fails the test) and recording SDK doubles.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "EngineHarness.h"
#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "platform/support/PlatformDoubles.h"

namespace shell_test {

inline void useGameResources() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // After the harness's own folder, so pictures written by a test come first.
    for (const char* path : {"iphone-hd", "Sound", "fonts"}) files->addSearchPath(path);
    for (const char* sheet : {"loadingscene.plist", "vornel47_4.plist", "quangcao.plist"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

inline void strictResources(bool on) {
    if (on) {
        engine::FileUtils::setMissingResourceHandler([](const std::string& kind, const std::string& name) {
            ADD_FAILURE() << "missing " << kind << " \"" << name << "\"";
        });
    } else {
        engine::FileUtils::setMissingResourceHandler(nullptr);
    }
    engine::FileUtils::setStrictResources(on);
}

class ShellTest : public ::testing::Test {
protected:
    explicit ShellTest(const engine::Size& frameSize = {1136.0f, 640.0f}) : harness(frameSize) {}

    void SetUp() override {
        strictResources(true);
        useGameResources();
    }
    void TearDown() override {
        strictResources(false);
        engine::Application::setCurrentLanguageCode("");
    }

    engine::testing::EngineHarness harness;
    PlatformDoubles doubles;
};

} // namespace shell_test
