// The game's handlers run inside the collision pass, and a run's fingerprint depends on the order in
// which they are called. A plain model of the contact rules (every pair of every group pair tested,
// tables searched from the start, removals emptying every table at once) meets random crowds next
// to the resolver: moving, created, deactivated and removed, inside handlers and between frames, in
// several group pairs and in one. Both must call the same handlers with the same shapes in the same
// order, and the resolver's tables must give their room back when the crowd goes.
#include "ResolverFixture.h"

#include "collision/CollisionHooks.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using ResolverOrderTest = ResolverTest;

// One call as both sides see it: begin or end, and the two shapes' numbers in handler order.
struct Call {
    bool begin;
    int first, second;
    bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Call& c) {
    return out << (c.begin ? "begin " : "end ") << c.first << "-" << c.second;
}

int numberOf(ShapeCollision* s) {
    return static_cast<int>(reinterpret_cast<intptr_t>(s->getUserData()));
}

// What a handler does to the pair it is given, the same on both sides: a function of the numbers.
enum class Deed { nothing, deactivateFirst, removeFirst, removeSecond, create };

Deed deedFor(int first, int second, int frame) {
    const unsigned h = unsigned(first * 7919 + second * 104729 + frame * 31) % 23;
    if (h == 0) return Deed::removeFirst;
    if (h == 1) return Deed::removeSecond;
    if (h == 2) return Deed::deactivateFirst;
    if (h == 3) return Deed::create;
    return Deed::nothing;
}

// The contact rules written out the long way, on its own copies of the shapes.
class ModelResolver {
public:
    struct Group {
        int category, mask;
        std::vector<ShapeCollision*> shapes;
    };

    ShapeCollision* add(std::unique_ptr<RectShape> shape) {
        pending.push_back(shape.get());
        owned.push_back(std::move(shape));
        return pending.back();
    }
    void remove(ShapeCollision* s) {
        for (auto* table : {&active, &current, &ended}) {
            for (ContactPair& p : *table) {
                if (p.first == s || p.second == s) p = {};
            }
        }
        for (Group& g : groups) std::erase(g.shapes, s);
        std::erase(pending, s);
        gone.push_back(s); // kept alive: numbers stay unique
    }
    template <class Handler> void resolve(Handler&& handler) {
        for (ShapeCollision* s : pending) {
            Group* found = nullptr;
            for (Group& g : groups) {
                if (g.category == s->categoryBits && g.mask == s->maskBits) found = &g;
            }
            if (!found) found = &groups.emplace_back(Group{s->categoryBits, s->maskBits, {}});
            found->shapes.push_back(s);
        }
        pending.clear();
        for (auto& s : owned) s->preparingShapeBeforeCollision();
        for (size_t i = 0; i < groups.size(); ++i) {
            for (size_t j = i + 1; j < groups.size(); ++j) {
                if ((groups[i].mask & groups[j].category) && (groups[j].mask & groups[i].category))
                    pass(i, j, handler);
            }
        }
    }

    std::vector<std::unique_ptr<RectShape>> owned;
    std::vector<ShapeCollision*> pending, gone;
    std::vector<Group> groups;
    std::vector<ContactPair> active, current, ended;

private:
    template <class Handler> void pass(size_t gi, size_t gj, Handler& handler) {
        for (ShapeCollision* a : groups[gi].shapes) {
            for (ShapeCollision* b : groups[gj].shapes) {
                if (a->active && b->active && a->isCollisionWithShape(b)) current.push_back({a, b});
            }
        }
        for (ContactPair& entry : active) {
            if (entry.empty()) continue;
            auto found = std::find_if(current.begin(), current.end(), [&](const ContactPair& c) {
                return (c.first == entry.first && c.second == entry.second) ||
                       (c.first == entry.second && c.second == entry.first);
            });
            if (found != current.end()) {
                *found = {};
            } else {
                ended.push_back(entry);
                entry = {};
            }
        }
        for (size_t k = 0; k < current.size(); ++k) {
            const ContactPair pair = current[k];
            if (pair.empty()) continue;
            auto slot =
                std::find_if(active.begin(), active.end(), [](const ContactPair& p) { return p.empty(); });
            if (slot != active.end()) {
                *slot = pair;
            } else {
                active.push_back(pair);
            }
            handler(true, pair);
        }
        for (size_t k = 0; k < ended.size(); ++k) {
            if (!ended[k].empty()) handler(false, ended[k]);
        }
        current.clear();
        ended.clear();
    }
};

struct Scene {
    std::mt19937 rng;
    int nextNumber = 0;
    int frame = 0;
    std::vector<Call> calls;
};

// Bits of the game's four kinds, and a wall kind for a third group pair.
constexpr ShapeBits kinds[] = {bulletBits, enemyBits, projectileBits, wallBits, playerBits};

std::unique_ptr<RectShape> randomRect(Scene& scene, int kind) {
    std::uniform_real_distribution<float> size(8, 60), x(0, 400), y(0, 200), turn(0, 360);
    auto r = std::make_unique<RectShape>();
    r->initRect(size(scene.rng), size(scene.rng));
    r->setShapeRotate(scene.rng() % 4 == 0 ? turn(scene.rng) : 0.0f);
    r->setShapePosition(x(scene.rng), y(scene.rng));
    const ShapeBits& bits = kinds[kind];
    r->categoryBits = bits.category;
    r->maskBits = bits.mask;
    r->collisionType = bits.type;
    r->setUserData(reinterpret_cast<void*>(intptr_t(scene.nextNumber++)));
    return r;
}

// Runs the same random story on the resolver and on the model; returns both call lists.
void runStory(unsigned seed, int kindCount, std::vector<Call>& real, std::vector<Call>& model) {
    Scene realScene{std::mt19937(seed), 0, 0, {}}, modelScene{std::mt19937(seed), 0, 0, {}};
    CollisionResolver resolver;
    ModelResolver reference;
    std::vector<ShapeCollision*> realShapes, modelShapes; // by number; null once removed

    auto copyInto = [](std::unique_ptr<RectShape> from, RectShape* to) {
        to->initShapeWithPoints(from->points.data(), 4);
        to->setShapeRotate(from->getShapeRotate());
        to->setShapePosition(from->getShapeX(), from->getShapeY());
        to->categoryBits = from->categoryBits;
        to->maskBits = from->maskBits;
        to->collisionType = from->collisionType;
        to->setUserData(from->getUserData());
    };
    auto createReal = [&](int kind) {
        auto* r = static_cast<RectShape*>(resolver.createShape(2));
        copyInto(randomRect(realScene, kind), r);
        realShapes.push_back(r);
    };
    auto createModel = [&](int kind) { modelShapes.push_back(reference.add(randomRect(modelScene, kind))); };

    struct Handlers {
        std::function<void(bool, ShapeCollision*, ShapeCollision*)> call;
        void begin(ShapeCollision* a, ShapeCollision* b) { call(true, a, b); }
        void end(ShapeCollision* a, ShapeCollision* b) { call(false, a, b); }
    } handlers;
    handlers.call = [&](bool begin, ShapeCollision* a, ShapeCollision* b) {
        const int first = numberOf(a), second = numberOf(b);
        realScene.calls.push_back({begin, first, second});
        if (!begin) return;
        switch (deedFor(first, second, realScene.frame)) {
        case Deed::deactivateFirst:
            a->active = false;
            break;
        case Deed::removeFirst:
            realShapes[size_t(first)] = nullptr;
            resolver.removeShape(a);
            break;
        case Deed::removeSecond:
            realShapes[size_t(second)] = nullptr;
            resolver.removeShape(b);
            break;
        case Deed::create:
            createReal(first % kindCount);
            break;
        case Deed::nothing:
            break;
        }
    };
    const int rules[][2] = {{2, 4}, {16, 4}, {16, 2}, {8, 2}, {8, 4}, {8, 1}, {4, 1}, {2, 1}};
    for (const auto& rule : rules) {
        resolver.addHandler(&handlers, &Handlers::begin, rule[0], rule[1], 1);
        resolver.addHandler(&handlers, &Handlers::end, rule[0], rule[1], 0);
    }
    auto modelHandler = [&](bool begin, const ContactPair& pair) {
        // The resolver's rule for which shape comes first: the type the handler was registered with.
        ShapeCollision *a = pair.first, *b = pair.second;
        bool registered = false;
        for (const auto& rule : rules)
            registered |= rule[0] == a->collisionType && rule[1] == b->collisionType;
        if (!registered) std::swap(a, b);
        const int first = numberOf(a), second = numberOf(b);
        modelScene.calls.push_back({begin, first, second});
        if (!begin) return;
        switch (deedFor(first, second, modelScene.frame)) {
        case Deed::deactivateFirst:
            a->active = false;
            break;
        case Deed::removeFirst:
            modelShapes[size_t(first)] = nullptr;
            reference.remove(a);
            break;
        case Deed::removeSecond:
            modelShapes[size_t(second)] = nullptr;
            reference.remove(b);
            break;
        case Deed::create:
            createModel(first % kindCount);
            break;
        case Deed::nothing:
            break;
        }
    };

    for (int i = 0; i < 120; ++i) {
        createReal(i % kindCount);
        createModel(i % kindCount);
    }
    std::mt19937 story(seed + 1);
    for (int frame = 0; frame < 30; ++frame) {
        realScene.frame = modelScene.frame = frame;
        resolver.resolve();
        reference.resolve(modelHandler);
        // Between frames: a few shapes move, some go, new ones come; the same on both sides.
        std::uniform_real_distribution<float> step(-15, 15);
        for (size_t n = 0; n < realShapes.size(); ++n) {
            const bool moves = story() % 3 == 0, goes = story() % 40 == 0;
            const float dx = step(story), dy = step(story);
            ShapeCollision* r = realShapes[n];
            ShapeCollision* m = n < modelShapes.size() ? modelShapes[n] : nullptr;
            ASSERT_EQ(r == nullptr, m == nullptr) << "shape " << n;
            if (!r) continue;
            if (goes) {
                resolver.removeShape(r);
                reference.remove(m);
                realShapes[n] = modelShapes[n] = nullptr;
            } else if (moves) {
                r->setShapePosition(r->getShapeX() + dx, r->getShapeY() + dy);
                m->setShapePosition(m->getShapeX() + dx, m->getShapeY() + dy);
            }
        }
        for (int i = 0; i < 4; ++i) {
            const int kind = int(story() % unsigned(kindCount));
            createReal(kind);
            createModel(kind);
        }
    }
    real = realScene.calls;
    model = modelScene.calls;
}

TEST(ResolverOrder, HandlersAreCalledAsByThePlainRulesInEveryRandomStory) {
    setCollisionLogSink([](const std::string&) {});
    // Two kinds: one group pair, lasting contacts kept. More kinds: several group pairs.
    for (int kindCount : {2, 3, 5}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << kindCount << " kinds, seed " << seed);
            std::vector<Call> real, model;
            runStory(seed * 977u + unsigned(kindCount), kindCount, real, model);
            ASSERT_GT(model.size(), 200u);
            ASSERT_EQ(real.size(), model.size());
            for (size_t i = 0; i < real.size(); ++i) ASSERT_EQ(real[i], model[i]) << "call " << i;
        }
    }
    setCollisionLogSink({});
}

TEST_F(ResolverOrderTest, TablesGiveTheirRoomBackWhenTheCrowdGoes) {
    setCollisionLogSink([](const std::string&) {});
    listen(2, 4);
    std::vector<ShapeCollision*> crowd;
    for (int i = 0; i < 600; ++i) crowd.push_back(addRect(i % 2 ? enemyBits : bulletBits, float(i % 200), 0));
    resolver.resolve();
    const size_t crowded = resolver.tableCapacity();
    ASSERT_GT(recorder.begins.size(), 5000u);
    for (size_t i = 2; i < crowd.size(); ++i) resolver.removeShape(crowd[i]);
    resolver.resolve();
    resolver.resolve();
    EXPECT_LT(resolver.tableCapacity() * 10, crowded) << crowded << " then " << resolver.tableCapacity();
    EXPECT_THAT(resolver.getShapes(), testing::ElementsAre(crowd[0], crowd[1]));
    EXPECT_THAT(resolver.getActivePairs(), testing::SizeIs(1));
    setCollisionLogSink({});
}

} // namespace
