// The game's frame with the collision resolver's part timed on its own, and the statistics the
// gameplay benchmarks print.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "collision/CollisionResolver.h"
#include "gameplay/GameSence.h"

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

inline double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

inline double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

} // namespace bench_gameplay
