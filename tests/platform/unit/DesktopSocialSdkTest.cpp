/*
 * Runs the desktop social SDK against a recording listener and checks when, where and whether its
 * answers arrive. A call on the SDK puts its answer into the main-thread queue, at once or after
 * the delay given to the constructor, and the listener hears of it only when the test drains that
 * queue. The queue is shared by the whole process, so the fixture empties it before and after each
 * test.
 */
#include "services/DesktopSocialSdk.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

#include "engine/MainThreadQueue.h"

namespace {

using ::testing::ElementsAre;

struct Listener : SocialListener {
    std::vector<std::string> seen;
    void note(const std::string& what) {
        // An answer on the wrong thread gets a suffix, so the plain text comparisons in the tests
        // fail on it too.
        seen.push_back(what + (engine::MainThreadQueue::isMainThread() ? "" : " OFF MAIN THREAD"));
    }
    void onLogin(bool ok, const std::string&) override { note(ok ? "login ok" : "login failed"); }
    void onSharedSuccess(const std::string& message) override { note("shared: " + message); }
    void onInviteFriendsResult(bool ok, const std::string&) override {
        note(ok ? "invited" : "invite failed");
    }
};

// Drains the main-thread queue until `done` or two seconds have passed.
template <class Done> bool drainUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        engine::MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so that an answer delivered by the last drain before the deadline still
    // counts.
    return done();
}

class DesktopSocialSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThreadQueue::markMainThread();
        engine::MainThreadQueue::instance().drain();
    }
    // The listener is a member and still exists here, so a late answer drained now does not reach
    // a dead object.
    void TearDown() override { engine::MainThreadQueue::instance().drain(); }
    Listener listener;
};

TEST_F(DesktopSocialSdkTest, LoginSucceedsAndIsReportedAtTheNextDrain) {
    DesktopSocialSdk sdk(0.0);
    sdk.setListener(&listener);
    EXPECT_FALSE(sdk.isLoggedIn());
    sdk.login({"public_profile", "email", "user_friends"});
    // The login state changes inside the call; only the report waits for the drain.
    EXPECT_TRUE(sdk.isLoggedIn());
    EXPECT_TRUE(listener.seen.empty()) << "no callback inside the call";
    engine::MainThreadQueue::instance().drain();
    EXPECT_THAT(listener.seen, ElementsAre("login ok"));
    // The permissions come back in alphabetical order, not in the order they were asked for.
    EXPECT_THAT(sdk.getPermissions(), ElementsAre("email", "public_profile", "user_friends"));
}

TEST_F(DesktopSocialSdkTest, ShareAndInviteAnswerLaterOnTheMainThread) {
    DesktopSocialSdk sdk(0.05);
    sdk.setListener(&listener);
    sdk.dialog(SocialShareInfo{SocialShareInfo::Kind::Photo, "onDialogPhoto", "", "", "/tmp/shot.png"});
    sdk.inviteFriends("https://link.example", "https://preview.example");
    engine::MainThreadQueue::instance().drain();
    EXPECT_TRUE(listener.seen.empty()) << "answers come after the delay";
    ASSERT_TRUE(drainUntil([&] { return listener.seen.size() == 2; }));
    // Both answers have the same delay, so either may come first.
    EXPECT_THAT(listener.seen, ::testing::UnorderedElementsAre("shared: shared onDialogPhoto", "invited"));
}

TEST_F(DesktopSocialSdkTest, AnswersForAListenerThatLeftOrAnSdkThatWentAwayAreDropped) {
    {
        DesktopSocialSdk sdk(0.0);
        sdk.setListener(&listener);
        sdk.share(SocialShareInfo{});
        Listener other;
        sdk.removeListener(&other); // not the current listener: nothing changes
        sdk.removeListener(&listener);
        ASSERT_TRUE(drainUntil([] { return engine::MainThreadQueue::instance().pending() > 0; }));
        engine::MainThreadQueue::instance().drain();

        // With the listener set again, only the end of the SDK can keep this second answer from
        // being recorded.
        sdk.setListener(&listener);
        sdk.share(SocialShareInfo{});
    } // waits for its worker; the answer it queued must not reach anyone
    engine::MainThreadQueue::instance().drain();
    EXPECT_TRUE(listener.seen.empty());
}

} // namespace
