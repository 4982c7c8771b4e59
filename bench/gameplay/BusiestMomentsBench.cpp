// The busiest moments of a run, each held for 60 s of 1/60 s frames, headless: the whole game
// update per frame (median and 99th percentile), the collision resolver's share of it (median
// against median), the most objects and shapes seen at once and the heap's peak. The player is out of play
// (its shape inactive) so that nothing ends the run; everything else plays by the game's own rules.
//
//   plain_spawning  fire held, a plain enemy from each side on every spawn tick
//   walls           the wave of walls with both sides spawning into them and no fire: they hold
//                   the walkers until they fall after 10 s, then new walls drop
//   alien_ships     two ships dropping parachutists every 0.3 s
//   pirates         two pirates throwing hooks every second
//   towers          fire held into the towers, leapers from both sides on every tick; the towers
//                   clear the field after 10 s and new ones drop
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "EngineHarness.h"
#include "HeapCounter.h"
#include "TimedScene.h"
#include "app/GameResources.h"
#include "collision/CollisionResolver.h"
#include "engine/Log.h"
#include "gameplay/GameSence.h"
#include "objects/ObjectKinds.h"
#include "objects/Player.h"
#include "persistence/DataEncrypt.h"

namespace {

using namespace bench_gameplay;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 60 * 60;

enum class Moment { PlainSpawning, Walls, AlienShips, Pirates, Towers };

struct MomentSetup {
    int bossWave; // -1: none
    bool fireHeld;
    bool bothSidesSpawn; // a plain enemy from each side on every tick
};

MomentSetup setupOf(Moment moment) {
    switch (moment) {
    case Moment::PlainSpawning:
        return {-1, true, true};
    case Moment::Walls:
        return {8, false, true};
    case Moment::AlienShips:
        return {15, false, false};
    case Moment::Pirates:
        return {10, false, false};
    case Moment::Towers:
        return {16, true, true};
    }
    return {-1, false, false};
}

int countOf(GameSence* scene, int kind) {
    return static_cast<int>(std::count_if(scene->gameObjects.begin(), scene->gameObjects.end(),
                                          [kind](GameObject* object) { return object->objectType == kind; }));
}

void busiestMoment(benchmark::State& state, Moment moment) {
    const MomentSetup setup = setupOf(moment);
    engine::setLogSink([](const std::string&) {});
    for (auto _ : state) {
        engine::testing::EngineHarness harness{engine::Size(1136, 640)};
        // The update is timed on its own: called here rather than by the scheduler.
        TimedScene* scene = startTimedScene(harness);
        // The spawner's own ticks wait as during a boss wave; the moment sends its enemies.
        scene->bossWaveActive = true;
        if (setup.fireHeld) harness.touchBegan({900.0f, 450.0f});

        const long long baseline = heap_counter::startPeak();
        std::vector<double> updates;
        std::vector<double> collisions;
        updates.reserve(kFrames);
        collisions.reserve(kFrames);
        std::size_t mostObjects = 0;
        std::size_t mostShapes = 0;
        int mostHeld = 0;
        float tick = 0.0f;
        for (int frame = 0; frame < kFrames; ++frame) {
            if (setup.bossWave >= 0) {
                const int bossKind = [&] {
                    switch (moment) {
                    case Moment::Walls:
                        return ObjectKind::kWall;
                    case Moment::AlienShips:
                        return ObjectKind::kAlienShip;
                    case Moment::Pirates:
                        return ObjectKind::kPirate;
                    default:
                        return ObjectKind::kTower;
                    }
                }();
                // A new pair as soon as the last one has gone.
                if (countOf(scene, bossKind) == 0) scene->createBoss(setup.bossWave);
            }
            // The bosses' reports free the spawner; keep it waiting.
            scene->bossWaveActive = true;
            tick += kDt;
            if (setup.bothSidesSpawn && tick >= GameSence::kSpawnInterval) {
                tick -= GameSence::kSpawnInterval;
                scene->spawnPlainEnemy(0);
                scene->spawnPlainEnemy(1);
            }
            const auto t0 = Clock::now();
            scene->update(kDt);
            const auto t1 = Clock::now();
            updates.push_back(micros(t1 - t0));
            collisions.push_back(micros(scene->collisionTime));
            harness.step(1, kDt);
            mostObjects = std::max(mostObjects, scene->gameObjects.size() + scene->bullets.size());
            mostShapes = std::max(mostShapes, scene->resolver->getShapes().size());
            int held = 0;
            for (GameObject* object : scene->gameObjects) held += object->stoppedByWall ? 1 : 0;
            mostHeld = std::max(mostHeld, held);
        }
        state.counters["update_median_us"] = percentile(updates, 0.5);
        state.counters["update_p99_us"] = percentile(updates, 0.99);
        state.counters["update_max_us"] = percentile(updates, 1.0);
        // Medians: on a shared machine a few preempted frames would swamp a sum.
        state.counters["collision_median_us"] = percentile(collisions, 0.5);
        state.counters["collision_share"] = percentile(collisions, 0.5) / percentile(updates, 0.5);
        state.counters["collision_p99_us"] = percentile(collisions, 0.99);
        state.counters["most_objects"] = static_cast<double>(mostObjects);
        state.counters["most_shapes"] = static_cast<double>(mostShapes);
        if (moment == Moment::Walls) state.counters["most_held"] = static_cast<double>(mostHeld);
        state.counters["peak_heap_kB"] = heap_counter::peakKiloBytesAbove(baseline);
        if (setup.fireHeld) harness.touchEnded({900.0f, 450.0f});
    }
    engine::setLogSink(nullptr);
}

BENCHMARK_CAPTURE(busiestMoment, plain_spawning, Moment::PlainSpawning)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(busiestMoment, walls, Moment::Walls)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(busiestMoment, alien_ships, Moment::AlienShips)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(busiestMoment, pirates, Moment::Pirates)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(busiestMoment, towers, Moment::Towers)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
