// Every gallery screen drawn for 120 frames on Mesa's CPU rasteriser, the process pinned to one
// core: milliseconds and full-screen passes a frame on the renderer's fast path, beside the same
// screen on its reference path (clipping in full-size layers, everything blended, every frame
// cleared: the straightforward way) and beside a yardstick measured in the same run, one
// full-screen blended pass. Each screen is set up as the gallery sets it up (`vornel --gallery`)
// and then drawn again and again as it stands, each frame waited for until the driver drew it.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "PinToOneCore.h"
#include "app/GameApplication.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/View.h"
#include "gallery/Gallery.h"
#include "runner/DesktopLauncher.h"
#include "runner/DesktopOptions.h"
#include "runner/GameStart.h"
#include "sdl/SdlBackend.h"
#include "services/DesktopServices.h"

namespace {

using engine::SdlRenderer;

constexpr int kFrames = 120;

desktop::DesktopLauncher* s_launcher = nullptr;
engine::SdlBackend* s_sdl = nullptr;
desktop::GalleryStage s_stage;
double s_yardstickMs = 0.0;

// Milliseconds a frame over `frames` frames of `draw`, each waited for.
template <typename Draw> double msPerFrame(int frames, Draw draw) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        draw();
        s_sdl->waitUntilDrawn();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           frames;
}

// A frame of `layers` full-screen pictures drawn translucent (so blended) over the cleared frame.
double blendedLayersMs(int layers) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("bg.png");
    engine::View* view = engine::Director::getInstance()->getOpenGLView();
    if (!texture || !view) return 0.0;
    const engine::Size design = view->getDesignResolutionSize();
    engine::TexturedQuad quad;
    quad.texture = texture;
    quad.textureRect = engine::Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                    static_cast<float>(texture->getPixelsHigh()));
    quad.destination = engine::Rect(0, 0, design.width, design.height);
    quad.color = engine::Color4B(255, 255, 255, 254);
    return msPerFrame(kFrames, [&] {
        engine::Renderer& renderer = s_sdl->beginFrame(*view);
        for (int i = 0; i < layers; ++i) renderer.drawTexturedQuad(quad, engine::AffineTransform::IDENTITY);
        s_sdl->endFrame();
    });
}

void BM_Yardstick(benchmark::State& state) {
    double one = 0.0, five = 0.0;
    for (auto _ : state) {
        one = blendedLayersMs(1);
        five = blendedLayersMs(5);
    }
    s_yardstickMs = (five - one) / 4.0;
    state.counters["ms_clear_and_one_pass"] = one;
    state.counters["ms_per_blended_pass"] = s_yardstickMs;
    state.SetLabel("one full-screen blended pass (yardstick)");
}

void BM_Screen(benchmark::State& state, const desktop::GalleryShot* shot, std::string language) {
    engine::Application::setCurrentLanguageCode(language);
    shot->stage(s_stage);
    SdlRenderer* renderer = s_sdl->getRenderer();
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    renderer->setPath(SdlRenderer::Path::Reference);
    const double referenceMs = msPerFrame(kFrames, [] { s_stage.redraw(); });
    const double referencePasses = s_sdl->getLastFrameStats().passes;
    renderer->setPath(SdlRenderer::Path::Fast);
    s_stage.redraw();
    for (auto _ : state) {
        s_stage.redraw();
        s_sdl->waitUntilDrawn();
    }
    const SdlRenderer::Stats& stats = s_sdl->getLastFrameStats();
    state.counters["passes"] = stats.passes;
    state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
    state.counters["stencils"] = static_cast<double>(stats.stencilClips);
    state.counters["reference_ms"] = referenceMs;
    state.counters["reference_passes"] = referencePasses;
    if (s_yardstickMs > 0.0) state.counters["reference_in_yardsticks"] = referenceMs / s_yardstickMs;
    state.SetLabel(renderer->getClipping() == SdlRenderer::Clipping::InPlace ? "clipping in place"
                                                                             : "clipping in layers");
}

// The frame time of the fast path in yardsticks, from the benchmark's own time.
void addYardstickRatios(std::vector<benchmark::BenchmarkReporter::Run>& runs) {
    for (auto& run : runs) {
        if (s_yardstickMs <= 0.0 || run.iterations == 0) continue;
        const double ms = run.GetAdjustedRealTime(); // the unit is milliseconds
        run.counters["in_yardsticks"] = ms / s_yardstickMs;
    }
}

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> copy = runs;
        addYardstickRatios(copy);
        benchmark::ConsoleReporter::ReportRuns(copy);
    }
};

} // namespace

int main(int argc, char** argv) {
    pinToOneCore("bench_gallery_frames");
    // llvmpipe: one rasteriser thread, on the same core; the CPU rasteriser even where a GPU is.
    setenv("LP_NUM_THREADS", "1", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    benchmark::Initialize(&argc, argv);

    desktop::DesktopOptions options;
    options.headless = true;
    options.galleryDir = "unused"; // drawn, not written
    const desktop::GalleryStore store(options);
    desktop::DesktopLauncher launcher(options);
    if (!launcher.prepare()) return 1;
    DesktopServices services;
    GameApplication* app = desktop::startGameApplication();
    if (!app || !desktop::Gallery::launch(launcher, *app)) return 1;
    s_launcher = &launcher;
    s_sdl = dynamic_cast<engine::SdlBackend*>(launcher.backend());
    if (!s_sdl || s_sdl->isSoftware()) {
        std::fprintf(stderr, "bench_gallery_frames: no GL renderer off screen\n");
        return 1;
    }
    // The loading screen loads the sheets and pictures every later screen shows, whichever run.
    desktop::Gallery::shots().front().stage(s_stage);
    benchmark::RegisterBenchmark("Yardstick", BM_Yardstick)->Iterations(1)->Unit(benchmark::kMillisecond);
    for (const std::string& language : desktop::Gallery::languages())
        for (const desktop::GalleryShot& shot : desktop::Gallery::shots())
            benchmark::RegisterBenchmark((std::string("Screen/") + shot.name + "-" + language).c_str(),
                                         BM_Screen, &shot, language)
                ->Iterations(kFrames)
                ->Unit(benchmark::kMillisecond);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    desktop::Gallery::finish();
    desktop::endGame();
    return 0;
}
