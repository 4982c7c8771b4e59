/*
 * Counts destructor runs to check when the autorelease pool lets objects go: one clear() releases
 * each pooled object once, so an extra retain() keeps its object alive.
 */
#include "engine/Ref.h"

#include <gtest/gtest.h>

namespace {

struct Probe : engine::Ref {
    explicit Probe(int* deleted) : deleted(deleted) {}
    ~Probe() override { ++*deleted; }
    int* deleted;
};

TEST(RefAutoreleasePool, ReleasesOnClearUnlessRetained) {
    int deleted = 0;
    auto* kept = new Probe(&deleted);
    auto* dropped = new Probe(&deleted);
    kept->autorelease();
    dropped->autorelease();
    kept->retain();

    engine::AutoreleasePool::current().clear();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deleted, 2);
}

TEST(RefAutoreleasePool, ObjectAutoreleasedDuringClearWaitsForNextRound) {
    int deleted = 0;
    struct Chain : Probe {
        using Probe::Probe;
        // Runs while the pool is being cleared, so the new Probe waits there for another clear():
        // deleted is 1 after the first and 2 after the second.
        ~Chain() override { (new Probe(deleted))->autorelease(); }
    };
    (new Chain(&deleted))->autorelease();
    engine::AutoreleasePool::current().clear();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(engine::AutoreleasePool::current().size(), 1u);
    engine::AutoreleasePool::current().clear();
    EXPECT_EQ(deleted, 2);
}

} // namespace
