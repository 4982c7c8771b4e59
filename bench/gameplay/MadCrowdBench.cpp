// Two of the busiest moments with their crowd made k times larger (k = 1, 2, 4, 10, 20), each
// held for 60 s of 1/60 s frames, headless, the player out of play:
//
//   plain_spawning  fire held into plain spawning: k plain enemies from each side on every spawn
//                   tick and k shots in every shot interval (spread over its frames)
//   walls           the wave of walls holding the walkers, new walls when they have gone: k plain
//                   enemies from each side on every spawn tick, no fire
//
// Prints the crowd (enemies, bullets and shapes at most, enemies and bullets on the median frame), the whole
// update per frame (median, p99), the collision resolver's part of it, and how the update's median
// grows with the crowd against the same moment's 1 x case in this process: growth_exponent is e in
// cost ~ n^e, nlogn_exponent the e that n log n would give between the same two crowds. The
// statistics leave out the first 10 s, while the crowd builds up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "EngineHarness.h"
#include "TimedScene.h"
#include "app/GameResources.h"
#include "engine/Log.h"
#include "objects/ObjectKinds.h"
#include "objects/Player.h"
#include "persistence/DataEncrypt.h"

namespace {

using namespace bench_gameplay;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 60 * 60;
constexpr int kBuildUpFrames = 10 * 60;
// The game's shot interval in whole frames while fire is held.
constexpr int kShotFrames = 10;
constexpr int kWallWave = 8;

enum class Crowd { PlainSpawning, Walls };

struct CrowdResult {
    double crowd = 0;        // enemies and bullets on the median frame
    double updateMedian = 0; // µs
    double collisionMedian = 0;
};

int countOf(GameSence* scene, int kind) {
    return static_cast<int>(std::count_if(scene->gameObjects.begin(), scene->gameObjects.end(),
                                          [kind](GameObject* object) { return object->objectType == kind; }));
}

CrowdResult runCrowd(Crowd kind, int factor, benchmark::State* state) {
    engine::setLogSink([](const std::string&) {});
    engine::testing::EngineHarness harness{engine::Size(1136, 640)};
    TimedScene* scene = startTimedScene(harness);

    std::vector<double> updates, collisions, crowd;
    updates.reserve(kFrames);
    collisions.reserve(kFrames);
    crowd.reserve(kFrames);
    std::size_t mostEnemies = 0, mostBullets = 0, mostShapes = 0;
    float tick = 0.0f;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (kind == Crowd::Walls && countOf(scene, ObjectKind::kWall) == 0) scene->createBoss(kWallWave);
        // The spawner's own ticks wait as during a boss wave; the crowd is sent here.
        scene->bossWaveActive = true;
        tick += kDt;
        if (tick >= GameSence::kSpawnInterval) {
            tick -= GameSence::kSpawnInterval;
            for (int i = 0; i < factor; ++i) {
                scene->spawnPlainEnemy(0);
                scene->spawnPlainEnemy(1);
            }
        }
        if (kind == Crowd::PlainSpawning) {
            const int phase = frame % kShotFrames;
            const int shots = (phase + 1) * factor / kShotFrames - phase * factor / kShotFrames;
            for (int i = 0; i < shots; ++i) scene->fireBullet();
        }

        const auto t0 = Clock::now();
        scene->update(kDt);
        const auto t1 = Clock::now();
        harness.step(1, kDt);
        const std::size_t enemies = scene->gameObjects.size(), bullets = scene->bullets.size();
        mostEnemies = std::max(mostEnemies, enemies);
        mostBullets = std::max(mostBullets, bullets);
        mostShapes = std::max(mostShapes, scene->resolver->getShapes().size());
        if (frame < kBuildUpFrames) continue;
        updates.push_back(micros(t1 - t0));
        collisions.push_back(micros(scene->collisionTime));
        crowd.push_back(static_cast<double>(enemies + bullets));
    }
    engine::setLogSink(nullptr);

    const CrowdResult result{percentile(crowd, 0.5), percentile(updates, 0.5), percentile(collisions, 0.5)};
    if (state) {
        auto& c = state->counters;
        c["crowd_median"] = result.crowd;
        c["most_enemies"] = static_cast<double>(mostEnemies);
        c["most_bullets"] = static_cast<double>(mostBullets);
        c["update_median_us"] = result.updateMedian;
        c["update_p99_us"] = percentile(updates, 0.99);
        c["collision_median_us"] = result.collisionMedian;
        c["collision_p99_us"] = percentile(collisions, 0.99);
        c["most_shapes"] = static_cast<double>(mostShapes);
    }
    return result;
}

void madCrowd(benchmark::State& state, Crowd kind) {
    static std::map<std::pair<Crowd, int>, CrowdResult> results;
    const int factor = static_cast<int>(state.range(0));
    CrowdResult result;
    for (auto _ : state) result = runCrowd(kind, factor, &state);
    results[{kind, factor}] = result;
    if (factor == 1) return;
    // The 1 x case filtered out: run here, untimed.
    if (!results.count({kind, 1})) results[{kind, 1}] = runCrowd(kind, 1, nullptr);
    const CrowdResult& base = results[{kind, 1}];
    const double n = result.crowd / base.crowd;
    const double cost = result.updateMedian / base.updateMedian;
    state.counters["crowd_x"] = n;
    state.counters["update_x"] = cost;
    state.counters["growth_exponent"] = std::log(cost) / std::log(n);
    state.counters["collision_growth_exponent"] =
        std::log(result.collisionMedian / base.collisionMedian) / std::log(n);
    state.counters["nlogn_exponent"] =
        std::log(result.crowd * std::log(result.crowd) / (base.crowd * std::log(base.crowd))) / std::log(n);
}

void factors(benchmark::internal::Benchmark* b) {
    b->ArgName("x");
    for (int k : {1, 2, 4, 10, 20}) b->Arg(k);
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(madCrowd, plain_spawning, Crowd::PlainSpawning)->Apply(factors);
BENCHMARK_CAPTURE(madCrowd, walls, Crowd::Walls)->Apply(factors);

} // namespace
