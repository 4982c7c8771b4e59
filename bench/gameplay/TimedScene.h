// The game's frame with the collision resolver's part timed on its own, and the statistics the
// gameplay benchmarks print.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "EngineHarness.h"
#include "app/GameResources.h"
#include "collision/CollisionResolver.h"
#include "gameplay/GameSence.h"
#include "objects/Player.h"
#include "persistence/DataEncrypt.h"

namespace bench_gameplay {

using Clock = std::chrono::steady_clock;

class TimedScene : public GameSence {
public:
    static TimedScene* create() {
        auto* scene = new TimedScene();
        scene->initColision();
        scene->initComponent();
        scene->autorelease();
        return scene;
    }

    TimedScene() : GameSence(_GameData{}) {}

    void update(float dt) override {
        if (!running) return;
        const auto t0 = Clock::now();
        if (resolver) resolver->resolve();
        collisionTime = Clock::now() - t0;
        updateAfterCollisions(dt);
    }

    Clock::duration collisionTime{};
};

// A run on `harness` with the game's pictures and a fresh store, whose update the benchmark
// calls itself (unscheduled) and whose player nothing can hit.
inline TimedScene* startTimedScene(engine::testing::EngineHarness& harness) {
    GameResources::addSearchPaths();
    GameResources::addGameSheets();
    DataEncrypt::share()->createNewData();
    TimedScene* scene = TimedScene::create();
    harness.runScene(scene);
    scene->unscheduleUpdate();
    scene->player->destroyCollision();
    return scene;
}

inline double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

inline double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

} // namespace bench_gameplay
