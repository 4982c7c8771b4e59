// One frame of 500 sprites from the four game sheets and 20 labels, 1136 × 640, off screen:
// grouped by sheet (four batches) or interleaved (a texture change per sprite), on SDL's GL
// renderer and its software renderer, with the headless backend as the cost of the walk
// alone. The nested clippers of the home scene's bullet holes are measured on their own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "app/GameResources.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "sdl/SdlBackend.h"

namespace {

using namespace engine;

// Each benchmark constructs a Stage, fills a scene, hands it to the harness and times only
// Stage::frame, then copies the last frame's statistics into counters. Stage owns the backend and
// the harness, so it has to exist before a scene is built and outlive its last frame. Setup
// failures travel through the benchmark state: once it is marked as skipped, the timed loop runs
// no iterations.
enum class Drawing { Gl, Software, Headless };
enum class Order { Grouped, Interleaved };

constexpr float kWidth = 1136.0f;
constexpr float kHeight = 640.0f;

// Frame names per sheet, read back from the cache after loading each sheet alone.
std::vector<std::vector<std::string>> sheetFrames() {
    // The outer index follows kGameSheets, which lets callers pick a sheet by number. The names
    // are the keys of each plist's frames dictionary.
    std::vector<std::vector<std::string>> frames;
    for (const char* sheet : GameResources::kGameSheets) {
        const ValueMap plist = FileUtils::getInstance()->getValueMapFromFile(sheet);
        std::vector<std::string> names;
        auto it = plist.find("frames");
        if (it != plist.end())
            for (const auto& [name, value] : it->second.asValueMap()) names.push_back(name);
        // A sheet without frames still gets its empty entry, so later sheets keep their index and
        // the caller can detect the gap.
        frames.push_back(names);
    }
    return frames;
}

struct Stage {
    // Null for Headless; frame and report test this pointer to leave out the SDL work.
    std::unique_ptr<SdlBackend> sdl;
    std::unique_ptr<testing::EngineHarness> harness;

    Stage(Drawing drawing, benchmark::State& state) {
        if (drawing != Drawing::Headless) {
            sdl = std::make_unique<SdlBackend>(SdlBackend::Mode::Offscreen);
            sdl->setSoftwareRendering(drawing == Drawing::Software);
        }
        harness = std::make_unique<testing::EngineHarness>(Size(kWidth, kHeight));
        if (sdl) {
            if (!sdl->createWindow("bench", Size(kWidth, kHeight)))
                state.SkipWithError("no off-screen backend");
            harness->director()->setBackend(sdl.get());
            // SDL may settle for its software renderer when GL was asked for; skipping keeps such
            // times from being listed as GL results.
            if (drawing == Drawing::Gl && sdl->isSoftware()) state.SkipWithError("no GL renderer here");
        }
        GameResources::useSearchPaths();
    }
    // One frame, waited for until the GL driver has drawn it.
    void frame() {
        harness->director()->mainLoop(testing::EngineHarness::kFrameTime);
        // Without the wait, an iteration could end with drawing still queued, and its cost would
        // be missed or fall into a later one.
        if (sdl) sdl->waitUntilDrawn();
    }
    ~Stage() {
        // The director was given a raw pointer to the backend, so sdl must still be alive while
        // the harness shuts down.
        harness.reset(); // quits the backend through the director first
        sdl.reset();
    }
};

Scene* spritesAndLabels(Order order, benchmark::State& state) {
    const auto frames = sheetFrames();
    for (const auto& names : frames) {
        // Names are picked below with a modulo by names.size(), which would divide by zero on an
        // empty list. The empty scene returned here still gives runScene something valid.
        if (names.empty()) {
            state.SkipWithError("the generated sheets are missing (build vornel_assets)");
            return Scene::create();
        }
    }
    GameResources::addGameSheets();
    Scene* scene = Scene::create();
    // The fixed seed and the same sequence of draws give sprite i the same place and rotation in
    // both orders, so only the choice of pictures differs.
    std::mt19937 random(1136);
    std::uniform_real_distribution<float> x(0.0f, kWidth), y(0.0f, kHeight), turn(0.0f, 360.0f);
    for (int i = 0; i < 500; ++i) {
        // Grouped: 125 of each sheet in a row. Interleaved: the sheet changes every sprite.
        const std::size_t sheet =
            order == Order::Grouped ? static_cast<std::size_t>(i / 125) : static_cast<std::size_t>(i % 4);
        // Sprite 130 takes sheet 130 / 125 = 1 when grouped and 130 % 4 = 2 when interleaved. The
        // last sprite, 499, gives 3 either way, so frames needs at least four entries.
        const auto& names = frames[sheet];
        Sprite* sprite = Sprite::createWithSpriteFrameName(names[static_cast<std::size_t>(i) % names.size()]);
        sprite->setPosition(x(random), y(random));
        sprite->setScale(0.5f);
        if (i % 3 == 0) sprite->setRotation(turn(random));
        if (i % 5 == 0) sprite->setFlippedX(true);
        scene->addChild(sprite);
    }
    for (int i = 0; i < 20; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, i % 2 ? "Điểm: %d" : "Score: %d", i * 1234);
        // Font sizes run from 20 to 39, a different one for each label, and the two fonts
        // alternate with the two texts.
        Label* label = Label::createWithTTF(text, i % 2 ? "UVNHollen.TTF" : "UVNBaiSau_R.TTF", 20.0f + i);
        label->setPosition(60.0f + 50.0f * i, 40.0f + 28.0f * i);
        scene->addChild(label, 1);
    }
    return scene;
}

void report(benchmark::State& state, const Stage& stage) {
    if (!stage.sdl) return;
    // These describe the last drawn frame alone, not a sum or an average over the iterations.
    state.counters["drawCalls"] = static_cast<double>(stage.sdl->getLastFrameStats().drawCalls);
    state.counters["quads"] = static_cast<double>(stage.sdl->getLastFrameStats().quads);
}

void BM_Frame(benchmark::State& state, Drawing drawing, Order order) {
    Stage stage(drawing, state);
    // Leaves before any scene is built when the requested renderer could not be had.
    if (state.error_occurred()) return;
    stage.harness->runScene(spritesAndLabels(order, state));
    stage.harness->step(); // label pictures made, textures uploaded
    for (auto _ : state) stage.frame();
    report(state, stage);
}

// The home scene's framing clipper with an inverted clipper of 12 bullet holes inside.
void BM_FrameBulletHoleClipping(benchmark::State& state, Drawing drawing) {
    Stage stage(drawing, state);
    if (state.error_occurred()) return;
    Scene* scene = Scene::create();
    Sprite* background = Sprite::create("bg.png");
    background->setPosition(kWidth / 2, kHeight / 2);
    ClippingNode* frame = ClippingNode::create(background);
    frame->setContentSize(Size(kWidth, kHeight));
    // With the middle anchor at the screen's centre, the node's own origin lands on the screen's
    // corner (568 - 1136 / 2 = 0), so positions inside it read as screen positions.
    frame->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    frame->setPosition(kWidth / 2, kHeight / 2);
    Node* stencils = Node::create();
    Node* rims = Node::create();
    // The stencil node is still empty here; the loop below fills it before the scene first runs.
    ClippingNode* holes = ClippingNode::create(stencils);
    holes->setInverted(true);
    holes->setAlphaThreshold(0.05f);
    holes->addChild(background);
    holes->addChild(rims);
    frame->addChild(holes);
    scene->addChild(frame);
    for (int i = 0; i < 12; ++i) {
        // Hole 7 lands at x = 100 + 560 = 660 and y = 150 + 25 * 2 = 200; the row ends at x = 980,
        // inside the frame.
        const Vec2 p(100.0f + 80.0f * i, 150.0f + 25.0f * (i % 5));
        for (auto [file, layer] :
             {std::pair{"hole_effect.png", rims}, std::pair{"hole_stencil.png", stencils}}) {
            Sprite* s = Sprite::create(file);
            s->setPosition(p);
            // Rim and stencil share position and angle so that the drawn edge follows the cut.
            // Twelve steps of 30 degrees give each hole its own angle.
            s->setRotation(30.0f * i);
            layer->addChild(s);
        }
    }
    stage.harness->runScene(scene);
    for (auto _ : state) stage.frame();
    report(state, stage);
}

BENCHMARK_CAPTURE(BM_Frame, headless_grouped, Drawing::Headless, Order::Grouped)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, gl_grouped, Drawing::Gl, Order::Grouped)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, gl_interleaved, Drawing::Gl, Order::Interleaved)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, software_grouped, Drawing::Software, Order::Grouped)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, software_interleaved, Drawing::Software, Order::Interleaved)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameBulletHoleClipping, gl, Drawing::Gl)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameBulletHoleClipping, software, Drawing::Software)->Unit(benchmark::kMillisecond);

} // namespace
