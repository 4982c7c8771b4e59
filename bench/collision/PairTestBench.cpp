// One rectangle-rectangle test against Box2D's b2TestOverlap on the same pairs.
// Sets: pairs that overlap, pairs that are apart, and the two mixed half and half.
#include "BenchShapes.h"

#include <benchmark/benchmark.h>

namespace {

// Times one test per iteration over sets of 4096 box pairs, ours in one benchmark and Box2D's in
// the other. pairs() draws candidates from a fixed seed and keeps those that our own test puts in
// the wanted set, so both benchmarks walk the same pairs. The enum's value is at once the
// benchmark argument and the index into the stored sets, so its order must match theirs.
enum class PairSet { overlapping, apart, mixed };

struct PairData {
    std::vector<BoxSpec> a, b;
};

const PairData& pairs(PairSet set) {
    static const PairData data[3] = {
        [] {
            PairData d;
            std::mt19937 rng(1);
            while (d.a.size() < 4096) {
                // Near neighbours; kept when the kind matches the set.
                const BoxSpec a = randomBox(rng, 500, 400);
                std::uniform_real_distribution<float> offset(-80, 80);
                const BoxSpec b = randomBox(rng, 500 + offset(rng), 400 + offset(rng));
                // Our own test is the judge, so ourPairTest has a hitRate of 1 on this set and 0
                // on the next.
                if (toRect(a)->isCollisionWithShape(toRect(b).get())) {
                    d.a.push_back(a);
                    d.b.push_back(b);
                }
            }
            return d;
        }(),
        [] {
            PairData d;
            std::mt19937 rng(2);
            while (d.a.size() < 4096) {
                const BoxSpec a = randomBox(rng, 500, 400);
                std::uniform_real_distribution<float> offset(-160, 160);
                const BoxSpec b = randomBox(rng, 500 + offset(rng), 400 + offset(rng));
                if (!toRect(a)->isCollisionWithShape(toRect(b).get())) {
                    d.a.push_back(a);
                    d.b.push_back(b);
                }
            }
            return d;
        }(),
        PairData{},
    };
    if (set != PairSet::mixed) return data[int(set)];
    // Built apart from data, whose third entry is an empty filler, because it reads the first two.
    static const PairData mixed = [] {
        PairData d;
        for (size_t i = 0; i < 4096; ++i) {
            // Even i takes an overlapping pair and odd i one that is apart: 0 gives
            // overlapping[0], 1 gives apart[1], so there are 2048 of each.
            const PairData& from = data[i % 2];
            d.a.push_back(from.a[i]);
            d.b.push_back(from.b[i]);
        }
        return d;
    }();
    return mixed;
}

void ourPairTest(benchmark::State& state) {
    const PairData& d = pairs(PairSet(state.range(0)));
    std::vector<std::unique_ptr<RectShape>> a, b;
    // Shapes are built ahead of the timed loop, so only the test itself is measured.
    for (size_t i = 0; i < d.a.size(); ++i) {
        a.push_back(toRect(d.a[i]));
        b.push_back(toRect(d.b[i]));
    }
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += a[i]->isCollisionWithShape(b[i].get());
        // Wraps to 0 after the last pair, since the library chooses the iteration count.
        i = (i + 1) % a.size();
    }
    // Uses the sum, so that the compiler can't drop the tests as dead code.
    benchmark::DoNotOptimize(hits);
    state.counters["hitRate"] = double(hits) / double(state.iterations());
}

void box2dPairTest(benchmark::State& state) {
    const PairData& d = pairs(PairSet(state.range(0)));
    std::vector<Box2dBox> a, b;
    for (size_t i = 0; i < d.a.size(); ++i) {
        a.emplace_back(d.a[i]);
        b.emplace_back(d.b[i]);
    }
    size_t agree = 0;
    // Goes over each pair once before the timed loop, so the comparison costs the measurement
    // nothing.
    for (size_t k = 0; k < a.size(); ++k) {
        const bool ours = toRect(d.a[k])->isCollisionWithShape(toRect(d.b[k]).get());
        agree += ours == b2TestOverlap(&a[k].shape, 0, &b[k].shape, 0, a[k].xf, b[k].xf);
    }
    // Box2D's boxes carry a skin of b2_polygonRadius, so near misses may differ.
    state.counters["agreesWithOurs"] = double(agree) / double(a.size());
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += b2TestOverlap(&a[i].shape, 0, &b[i].shape, 0, a[i].xf, b[i].xf);
        i = (i + 1) % a.size();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hitRate"] = double(hits) / double(state.iterations());
}

void pairSets(benchmark::internal::Benchmark* b) {
    b->ArgNames({"set"});
    for (PairSet s : {PairSet::mixed, PairSet::overlapping, PairSet::apart}) b->Arg(int(s));
}

} // namespace

// set: 2 mixed, 0 overlapping, 1 apart.
BENCHMARK(ourPairTest)->Apply(pairSets);
BENCHMARK(box2dPairTest)->Apply(pairSets);
