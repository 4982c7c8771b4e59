// Ten minutes of play with fire held the whole time (a shot every 0.15 s, about 8000 bullets),
// headless at fixed 1/60 s frames. Reports the scene update's and the whole frame's cost in
// the first and the last minute, their ratio, the resolver's shapes at the end and the heap's
// peak over the run, once with the shapes of removed objects taken out of the resolver and once
// with them kept (inactive) as the game used to.
#include <benchmark/benchmark.h>

#include <chrono>

#include "EngineHarness.h"
#include "HeapCounter.h"
#include "app/GameResources.h"
#include "collision/CollisionResolver.h"
#include "engine/Log.h"
#include "gameplay/GameSence.h"
#include "objects/Player.h"
#include "persistence/DataEncrypt.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFramesPerMinute = 60 * 60;
constexpr int kMinutes = 10;

void tenMinuteRun(benchmark::State& state) {
    const bool keepShapes = state.range(0) != 0;
    engine::setLogSink([](const std::string&) {});
    for (auto _ : state) {
        engine::testing::EngineHarness harness{engine::Size(1136, 640)};
        GameResources::addSearchPaths();
        GameResources::addGameSheets();
        DataEncrypt::share()->createNewData();

        GameSence* scene = GameSence::create(_GameData{});
        scene->keepShapesOfRemovedObjects = keepShapes;
        harness.runScene(scene);
        // The update is timed on its own: called here rather than by the scheduler.
        scene->unscheduleUpdate();
        // Out of play, so that the run lasts its ten minutes, enemies and boss waves included.
        scene->player->destroyCollision();
        harness.touchBegan({900.0f, 450.0f});

        const long long baseline = heap_counter::startPeak();
        using Clock = std::chrono::steady_clock;
        Clock::duration update[2]{}, frame[2]{};
        for (int i = 0; i < kMinutes * kFramesPerMinute; ++i) {
            const int minute = i / kFramesPerMinute;
            const int slot = minute == 0 ? 0 : minute == kMinutes - 1 ? 1 : -1;
            const auto t0 = Clock::now();
            scene->update(kDt);
            const auto t1 = Clock::now();
            harness.step(1, kDt);
            const auto t2 = Clock::now();
            if (slot >= 0) {
                update[slot] += t1 - t0;
                frame[slot] += t2 - t0;
            }
        }
        auto perFrameMicros = [](Clock::duration d) {
            return std::chrono::duration<double, std::micro>(d).count() / kFramesPerMinute;
        };
        state.counters["update_first_us"] = perFrameMicros(update[0]);
        state.counters["update_last_us"] = perFrameMicros(update[1]);
        state.counters["update_last/first"] = perFrameMicros(update[1]) / perFrameMicros(update[0]);
        state.counters["frame_first_us"] = perFrameMicros(frame[0]);
        state.counters["frame_last_us"] = perFrameMicros(frame[1]);
        state.counters["frame_last/first"] = perFrameMicros(frame[1]) / perFrameMicros(frame[0]);
        state.counters["shapes_at_end"] = static_cast<double>(scene->resolver->getShapes().size());
        state.counters["bullets_in_flight"] = static_cast<double>(scene->bullets.size());
        state.counters["boss_waves"] = static_cast<double>(scene->wave);
        state.counters["peak_heap_kB"] = heap_counter::peakKiloBytesAbove(baseline);
        state.counters["live_heap_at_end_kB"] =
            static_cast<double>(heap_counter::liveBytes.load() - baseline) / 1024.0;
        harness.touchEnded({900.0f, 450.0f});
    }
    engine::setLogSink(nullptr);
}

BENCHMARK(tenMinuteRun)->ArgName("keep_shapes")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
