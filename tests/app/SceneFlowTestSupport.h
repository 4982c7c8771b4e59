// Shared by the tests of the scenes that lead into one another (home, result): every sheet a run
// draws from, a fresh store, and counts of the scenes built, read from what they log.
#pragma once

#include <algorithm>
#include <string>

#include "app/ShellTestSupport.h"
#include "engine/SpriteFrameCache.h"
#include "persistence/DataEncrypt.h"

namespace shell_test {

class SceneFlowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        for (const char* sheet : {"vornel47.plist", "vornel47_2.plist", "vornel47_3.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        DataEncrypt::share()->createNewData();
    }

    int analyticsCount(const std::string& call) const {
        return static_cast<int>(
            std::count(doubles.analytics.calls.begin(), doubles.analytics.calls.end(), call));
    }
    // Each run logs the play event; each home scene its screen.
    int runsBuilt() const { return analyticsCount("logEvent EventCategoryPlay|EventActionClick||1"); }
    int homesBuilt() const { return analyticsCount("logScreen Home Screen"); }

    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Rect box = engine::testing::EngineHarness::worldBox(node);
        return {box.getMidX(), box.getMidY()};
    }
};

} // namespace shell_test
