/*
 * Checks how the notification center registers observers by target and name, delivers payloads,
 * and behaves when observers change during a post or are removed from another thread. The center
 * is a singleton, so each test holds a Targets object whose destructor takes its registrations out
 * again. Observers run inside postNotification on the posting thread, which lets the tests compare
 * results as soon as a post returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/NotificationCenter.h"

namespace {

engine::NotificationCenter* center() {
    return engine::NotificationCenter::getInstance();
}

// Each test uses its own names and targets; this removes what a test registered.
struct Targets {
    // Only the addresses matter, as the identities of three observers; the values are not used.
    int a = 0, b = 0, c = 0;
    // An observer left behind would still refer to the finished test's local variables when a
    // later test posts the same name.
    ~Targets() {
        center()->removeAllObservers(&a);
        center()->removeAllObservers(&b);
        center()->removeAllObservers(&c);
    }
};

TEST(NotificationCenter, PostsReachObserversOfThatNameWithThePayload) {
    Targets t;
    std::vector<std::string> seen;
    center()->addObserver(&t.a, "EVENT_REWARD_WATCH_VIDEO", [&](engine::Ref* payload) {
        auto* flag = dynamic_cast<engine::Bool*>(payload);
        seen.push_back(std::string("a:") + (flag && flag->getValue() ? "true" : "?"));
    });
    // Same target and name as the registration above. The first one stays and this one is ignored,
    // so "duplicate" must not appear in seen.
    center()->addObserver(&t.a, "EVENT_REWARD_WATCH_VIDEO",
                          [&](engine::Ref*) { seen.push_back("duplicate"); });
    center()->addObserver(&t.b, "EVENT_REWARD_WATCH_VIDEO",
                          [&](engine::Ref* payload) { seen.push_back(payload ? "b:payload" : "b:null"); });
    center()->addObserver(&t.c, "EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO",
                          [&](engine::Ref*) { seen.push_back("c"); });

    engine::Bool* payload = engine::Bool::create(true);
    center()->postNotification("EVENT_REWARD_WATCH_VIDEO", payload);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:true", "b:payload"}));

    seen.clear();
    center()->removeObserver(&t.a, "EVENT_REWARD_WATCH_VIDEO");
    // Posting without a payload hands the observers a null pointer, which b reports as "b:null".
    center()->postNotification("EVENT_REWARD_WATCH_VIDEO");
    EXPECT_EQ(seen, std::vector<std::string>{"b:null"});
    EXPECT_FALSE(center()->hasObserver(&t.a, "EVENT_REWARD_WATCH_VIDEO"));
    EXPECT_TRUE(center()->hasObserver(&t.c, "EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO"));
    engine::AutoreleasePool::current().clear();
}

TEST(NotificationCenter, RemoveAllObserversTakesEveryNameOfTheTarget) {
    Targets t;
    int calls = 0;
    center()->addObserver(&t.a, "one", [&](engine::Ref*) { ++calls; });
    center()->addObserver(&t.a, "two", [&](engine::Ref*) { ++calls; });
    center()->addObserver(&t.b, "one", [&](engine::Ref*) { ++calls; });
    // The result is the number of registrations removed: "one" and "two" for a, then 0 because
    // nothing is left. The single call counted below comes from b, which still listens to "one".
    EXPECT_EQ(center()->removeAllObservers(&t.a), 2);
    EXPECT_EQ(center()->removeAllObservers(&t.a), 0);
    center()->postNotification("one");
    center()->postNotification("two");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, ChangesMadeByAnObserverDuringAPost) {
    Targets t;
    std::vector<std::string> seen;
    center()->addObserver(&t.a, "change", [&](engine::Ref*) {
        seen.push_back("a");
        center()->removeObserver(&t.b, "change"); // b's target may be gone now: b must not run
        // An observer added during a post waits for the next one, so the first post gives just
        // "a". In the second post a adds c again, but the duplicate is ignored and c runs once.
        center()->addObserver(&t.c, "change", [&](engine::Ref*) { seen.push_back("c"); });
    });
    center()->addObserver(&t.b, "change", [&](engine::Ref*) { seen.push_back("b"); });

    center()->postNotification("change");
    EXPECT_EQ(seen, std::vector<std::string>{"a"});
    seen.clear();
    center()->postNotification("change");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));
}

// Once removeObserver returns, the observer must no longer be running, so the caller may destroy
// what it uses.
TEST(NotificationCenter, PostFromAnotherThreadRunsThereAndRemovalWaitsForIt) {
    Targets t;
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    std::thread::id ranOn;
    center()->addObserver(&t.a, "from-java", [&](engine::Ref*) {
        ranOn = std::this_thread::get_id();
        started = true;
        // Keeps the observer busy while the test thread calls removeObserver. finished is set
        // last, so it is true afterwards only if the removal waited.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        finished = true;
    });

    std::thread poster([] { center()->postNotification("from-java"); });
    // Taken before join(), after which the thread object no longer holds an id.
    std::thread::id posterId = poster.get_id();
    while (!started) std::this_thread::yield();
    center()->removeObserver(&t.a, "from-java");
    EXPECT_TRUE(finished) << "removeObserver returned while the observer was still running";
    poster.join();
    EXPECT_EQ(ranOn, posterId);
}

} // namespace
