/*
 * Checks that functions posted to the engine's queue from several threads run once, in order, on
 * the thread that drains it, and that one thread is marked as the main one. The queue is a
 * process-wide singleton, so the posting tests drain it first to drop leftovers that would upset
 * their counts.
 */
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "engine/MainThreadQueue.h"

namespace {

TEST(MainThreadQueue, FunctionsFromSeveralThreadsRunOnceInPerThreadOrder) {
    auto& queue = engine::MainThreadQueue::instance();
    queue.drain();
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::pair<int, int>> ran; // touched only by the draining thread
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) queue.post([&ran, t, i] { ran.emplace_back(t, i); });
        });
    }
    // Drain while the posters are still at work, as the frame loop would.
    std::size_t total = 0;
    while (total < static_cast<std::size_t>(kThreads * kEach)) total += queue.drain();
    for (auto& poster : posters) poster.join();

    EXPECT_EQ(queue.drain(), 0u);
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kEach));
    std::map<int, int> next;
    // next starts at 0 for a new thread, so a lost, repeated or reordered function breaks the
    // match. Order between different threads is left open.
    for (auto [thread, index] : ran) {
        EXPECT_EQ(index, next[thread]) << "thread " << thread;
        next[thread] = index + 1;
    }
}

TEST(MainThreadQueue, FunctionsPostedWhileDrainingWaitForTheNextDrain) {
    auto& queue = engine::MainThreadQueue::instance();
    queue.drain();
    int second = 0;
    // The outer function runs in the first drain and posts the inner one. Were that run in the
    // same drain, functions that repost themselves could keep a drain from ending.
    queue.post([&] { queue.post([&] { ++second; }); });
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(queue.pending(), 1u);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(second, 1);
}

TEST(MainThreadQueue, OnlyTheMarkedThreadIsTheMainThread) {
    engine::MainThreadQueue::markMainThread();
    EXPECT_TRUE(engine::MainThreadQueue::isMainThread());
    // Starts as true so that the check below passes only if the other thread really stored false.
    bool other = true;
    std::thread([&] {
        engine::MainThreadQueue::markMainThread(); // the first mark stands
        other = engine::MainThreadQueue::isMainThread();
    }).join();
    EXPECT_FALSE(other);
}

} // namespace
