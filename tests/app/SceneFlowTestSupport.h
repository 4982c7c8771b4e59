// Shared by the tests of the scenes that lead into one another (loading, home, result): every
// sheet a run draws from, a fresh store, counts of the scenes built (read from what they log),
// and the home scene's calls to the web service kept off the network.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/ShellTestSupport.h"
#include "engine/HttpClient.h"
#include "engine/MainThreadQueue.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "online/ServiceCallsNowhere.h"
#include "persistence/DataEncrypt.h"
#include "platform/PlatformSettings.h"

namespace shell_test {

// Joins the HTTP client's thread and drops what it delivered, before the harness goes.
inline void finishServiceCalls() {
    engine::HttpClient::destroyInstance();
    engine::MainThreadQueue::instance().drain();
}

class SceneFlowTest : public ShellTest {
protected:
    online_test::ServiceCallsNowhere serviceCallsNowhere;

    void SetUp() override {
        ShellTest::SetUp();
        GameResources::addGameSheets();
        DataEncrypt::share()->createNewData();
    }
    void TearDown() override {
        finishServiceCalls();
        ShellTest::TearDown();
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
