// resolve() per frame for a normal scene, a crowded one (against a Box2D dynamic-tree query plus
// test over the same shapes) and a long run's leftovers, kept inactive or removed.
#include "BenchShapes.h"

#include "collision/CollisionHooks.h"
#include "collision/CollisionResolver.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Builds scenes of rectangles in a CollisionResolver and times resolve() on them, with Box2D's
// dynamic tree as the yardstick for the crowded one. Each resolver benchmark registers a Counter
// for the handled type pairs, fills its scene, calls resolve() untimed and zeroes the counter, so
// that the reported calls come from the timed frames alone. Nothing is moved between frames. Fixed
// seeds repeat a scene from run to run, and crowded() gives both contenders the same boxes.
constexpr float screenW = 1136, screenH = 640, ground = 296;

struct Bits {
    int category, mask, type;
};
// Each mask leaves out its own category and holds those of the other three kinds: bullet's 29 is 1
// + 4 + 8 + 16 and enemy's 27 is 1 + 2 + 8 + 16, so each of the two names the other.
constexpr Bits player{1, 14, 1}, bullet{2, 29, 2}, enemy{4, 27, 4}, projectile{8, 7, 8};

struct Counter {
    void hit(ShapeCollision*, ShapeCollision*) { ++calls; }
    long calls = 0;
};

// The crowded scene grows the contact tables: keep the benchmark's output readable.
[[maybe_unused]] const bool quiet = [] {
    setCollisionLogSink([](const std::string&) {});
    return true;
}();

RectShape* add(CollisionResolver& r, Bits bits, const BoxSpec& s) {
    // The cast is unchecked: it relies on kind 2 being a RectShape.
    auto* shape = static_cast<RectShape*>(r.createShape(2));
    shape->initRect(s.w, s.h);
    shape->setShapeRotate(s.degrees);
    shape->setShapePosition(s.x, s.y);
    shape->categoryBits = bits.category;
    shape->maskBits = bits.mask;
    shape->collisionType = bits.type;
    return shape;
}

void registerGameHandlers(CollisionResolver& r, Counter& c) {
    const int pairs[][2] = {{2, 4}, {16, 4}, {16, 2}, {8, 2}, {8, 4}, {8, 1}, {4, 1}, {2, 1}};
    // The resolver is given the counter's address, so the counter must stay in place while
    // resolve() runs. Type 16 appears in two pairs although no shape here has it.
    for (const auto& p : pairs) r.addHandler(&c, &Counter::hit, p[0], p[1], 1);
}

BoxSpec bulletAt(std::mt19937& rng, float y) {
    std::uniform_real_distribution<float> x(0, screenW);
    std::bernoulli_distribution back(0.5);
    return {20, 10, x(rng), y, back(rng) ? 180.0f : 0.0f};
}

BoxSpec enemyAt(std::mt19937& rng, float minSize, float maxSize, bool flying) {
    std::uniform_real_distribution<float> x(0, screenW), size(minSize, maxSize), air(ground, screenH);
    std::bernoulli_distribution turned(0.1);
    const float w = size(rng), h = size(rng);
    std::uniform_real_distribution<float> turn(0, 360);
    // A walker's centre sits half its height above the ground: h = 60 gives y = 296 + 30 = 326.
    // Braced lists are evaluated left to right, so the draws keep a fixed order and a seed always
    // gives the same enemy.
    return {w, h, x(rng), flying ? air(rng) : ground + h / 2, turned(rng) ? turn(rng) : 0.0f};
}

// The player, 40 bullets at the firing height, 30 enemies walking or flying, 10 projectiles.
void buildNormalScene(CollisionResolver& r, std::mt19937& rng) {
    add(r, player, {20, 90, screenW / 2, ground + 45, 0});
    for (int i = 0; i < 40; ++i) add(r, bullet, bulletAt(rng, ground + 65));
    std::bernoulli_distribution flying(0.3);
    for (int i = 0; i < 30; ++i) add(r, enemy, enemyAt(rng, 30, 80, flying(rng)));
    std::uniform_real_distribution<float> x(0, screenW), y(316, 500);
    for (int i = 0; i < 10; ++i) add(r, projectile, {20, 20, x(rng), y(rng), 0});
    // Takes the first frame's work out of the timing; callers zero their counter after this.
    r.resolve();
}

void resolveNormalScene(benchmark::State& state) {
    CollisionResolver resolver;
    Counter counter;
    registerGameHandlers(resolver, counter);
    std::mt19937 rng(3);
    buildNormalScene(resolver, rng);
    counter.calls = 0;
    for (auto _ : state) resolver.resolve();
    state.counters["contactsPerFrame"] = double(counter.calls) / double(state.iterations());
}
BENCHMARK(resolveNormalScene);

// The same scene after a long run: 10,000 bullets created and deactivated, left in place or removed.
void resolveAfterLongRun(benchmark::State& state) {
    const bool removeDead = state.range(0) != 0;
    CollisionResolver resolver;
    Counter counter;
    registerGameHandlers(resolver, counter);
    std::mt19937 rng(3);
    std::vector<ShapeCollision*> dead;
    for (int i = 0; i < 10000; ++i) {
        RectShape* b = add(resolver, bullet, bulletAt(rng, ground + 65));
        // Deactivated before any resolve(), so these bullets are never live in a frame.
        b->active = false;
        dead.push_back(b);
    }
    resolver.resolve();
    if (removeDead) {
        for (ShapeCollision* s : dead) resolver.removeShape(s);
    }
    // A fresh generator with the seed of resolveNormalScene: rng has already been advanced by the
    // 10,000 bullets and would give another scene.
    std::mt19937 sceneRng(3);
    buildNormalScene(resolver, sceneRng);
    counter.calls = 0;
    for (auto _ : state) resolver.resolve();
    state.counters["contactsPerFrame"] = double(counter.calls) / double(state.iterations());
    // The scene itself accounts for 1 + 40 + 30 + 10 = 81 shapes.
    state.counters["shapes"] = double(resolver.getShapes().size());
}
BENCHMARK(resolveAfterLongRun)->ArgNames({"removed"})->Arg(0)->Arg(1);

struct CrowdedScene {
    std::vector<BoxSpec> bullets, enemies;
    CrowdedScene() {
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> y(ground, screenH);
        for (int i = 0; i < 400; ++i) bullets.push_back(bulletAt(rng, y(rng)));
        for (int i = 0; i < 300; ++i) enemies.push_back(enemyAt(rng, 10, 60, true));
    }
};

const CrowdedScene& crowded() {
    // Built on first use and then shared, so neither benchmark can drift from the other's input.
    static const CrowdedScene scene;
    return scene;
}

void resolveCrowdedScene(benchmark::State& state) {
    CollisionResolver resolver;
    Counter counter;
    registerGameHandlers(resolver, counter);
    for (const BoxSpec& s : crowded().bullets) add(resolver, bullet, s);
    for (const BoxSpec& s : crowded().enemies) add(resolver, enemy, s);
    resolver.resolve();
    counter.calls = 0;
    for (auto _ : state) resolver.resolve();
    // One group pair: lasting contacts are reported once, but found again every frame.
    state.counters["contactsPerFrame"] = double(counter.calls) / double(state.iterations());
    // Counts the pairs still touching after the last frame, passing over entries that have become
    // empty.
    state.counters["touchingPairs"] =
        double(std::count_if(resolver.getActivePairs().begin(), resolver.getActivePairs().end(),
                             [](const ContactPair& p) { return !p.empty(); }));
}
BENCHMARK(resolveCrowdedScene);

// Box2D over the same shapes: every enemy's box refreshed in a dynamic tree, every bullet's box
// queried, every candidate tested with b2TestOverlap.
void box2dTreeCrowdedScene(benchmark::State& state) {
    std::vector<Box2dBox> bullets, enemies;
    for (const BoxSpec& s : crowded().bullets) bullets.emplace_back(s);
    for (const BoxSpec& s : crowded().enemies) enemies.emplace_back(s);
    b2DynamicTree tree;
    std::vector<int32> proxies;
    for (Box2dBox& e : enemies) {
        b2AABB box;
        e.shape.ComputeAABB(&box, e.xf, 0);
        // The tree keeps a pointer into enemies, so that vector must not grow from here on.
        // proxies[i] belongs to enemies[i].
        proxies.push_back(tree.CreateProxy(box, &e));
    }
    struct Query {
        bool QueryCallback(int32 id) {
            const auto* e = static_cast<const Box2dBox*>(tree->GetUserData(id));
            // The tree only compares enlarged bounding boxes, so a candidate may still miss; the
            // exact test decides.
            contacts += b2TestOverlap(&bullet->shape, 0, &e->shape, 0, bullet->xf, e->xf);
            // Returning false would end the query at the first candidate.
            return true;
        }
        const b2DynamicTree* tree;
        const Box2dBox* bullet;
        long contacts;
    } query{&tree, nullptr, 0};
    for (auto _ : state) {
        for (size_t i = 0; i < enemies.size(); ++i) {
            b2AABB box;
            enemies[i].shape.ComputeAABB(&box, enemies[i].xf, 0);
            // The enemies stand still, so each box still fits the enlarged one stored for its
            // proxy and the tree has nothing to reinsert.
            tree.MoveProxy(proxies[i], box, b2Vec2_zero);
        }
        for (const Box2dBox& b : bullets) {
            b2AABB box;
            b.shape.ComputeAABB(&box, b.xf, 0);
            query.bullet = &b;
            tree.Query(&query, box);
        }
    }
    // Every touching pair is counted again each frame, so the figure to hold this against is
    // touchingPairs of resolveCrowdedScene, not its contactsPerFrame.
    state.counters["contactsPerFrame"] = double(query.contacts) / double(state.iterations());
}
BENCHMARK(box2dTreeCrowdedScene);

} // namespace
