/*
 * Checks how FBSystem passes results on to its registered listeners: in which order, how often,
 * and what happens when the list changes during a round. The listeners append to one shared log,
 * so the order between them can be compared. FBSystem is a single shared object, so each test has
 * to leave its list empty.
 */
#include "platform/FBSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"

namespace {

using ::testing::ElementsAre;

// Writes to a log it does not own; the name tells apart several recorders sharing it.
struct Recorder : FacebookListener {
    Recorder(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void onLoginFinished(int code) override { log->push_back(name + " login " + std::to_string(code)); }
    void onShowShareDialog(int code, const char* text) override {
        log->push_back(name + " share " + std::to_string(code) + " " + (text ? text : "null"));
    }
    std::vector<std::string>* log;
    std::string name;
};

class FBSystemListeners : public ::testing::Test {
protected:
    // The list holds plain pointers to objects local to the test, which are gone by now. Clearing
    // it drops them without calling them.
    void TearDown() override { FBSystem::system()->listeners.clear(); }
    std::vector<std::string> log;
};

// A listener added twice is called twice, each time at its own place in the order, so "a" is heard
// before and after "b".
TEST_F(FBSystemListeners, CalledInRegistrationOrderWithDuplicatesAndRemovedCompletely) {
    Recorder a(&log, "a"), b(&log, "b");
    FBSystem* fb = FBSystem::system();
    fb->addListener(&a);
    fb->addListener(&b);
    fb->addListener(&a);
    fb->onLoginFinished(7);
    EXPECT_THAT(log, ElementsAre("a login 7", "b login 7", "a login 7"));

    log.clear();
    // One removal takes out both registrations of "a"; removing a listener that was never added
    // changes nothing.
    fb->removeListener(&a);
    Recorder absent(&log, "absent");
    fb->removeListener(&absent);
    fb->onLoginFinished(-1);
    EXPECT_THAT(log, ElementsAre("b login -1"));
}

// Code 0 is logged as OK with its text and 3 as an error with its number. A null text must reach
// the listener as null.
TEST_F(FBSystemListeners, ShareResultIsLoggedThenPassedOn) {
    Recorder a(&log, "a");
    FBSystem::system()->addListener(&a);
    engine::LogCapture capture;
    FBSystem::system()->onShowShareDialog(0, "posted");
    FBSystem::system()->onShowShareDialog(3, nullptr);
    EXPECT_TRUE(capture.contains("OK: posted"));
    EXPECT_TRUE(capture.contains("Error: 3"));
    EXPECT_THAT(log, ElementsAre("a share 0 posted", "a share 3 null"));
}

// The remover is registered first, so the victim's turn is still to come when it is taken out. The
// round must look at the current list, because a copy made at the start would still call it.
TEST_F(FBSystemListeners, ListenerMayRemoveAnotherFromInsideACallback) {
    struct Remover : FacebookListener {
        FacebookListener* victim = nullptr;
        void onLoginFinished(int) override { FBSystem::system()->removeListener(victim); }
    } remover;
    Recorder victim(&log, "victim");
    remover.victim = &victim;
    FBSystem::system()->addListener(&remover);
    FBSystem::system()->addListener(&victim);
    FBSystem::system()->onLoginFinished(1);
    EXPECT_TRUE(log.empty()) << "a listener removed during the round is not called";
}

} // namespace
