// The bridge in a process without a Java VM: calls are skipped and give their fallbacks;
// the callbacks still deliver on the main thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "platform/ButtonPlatformSupport.h"
#include "platform/FBSystem.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaHostCalls.h"
#include "platform/support/NotificationRecorder.h"

namespace {

using ::testing::ElementsAre;
using Arrival = NotificationRecorder::Arrival;

// The main-thread queue belongs to the process and is shared between tests, so it is emptied on
// both sides of a test. The test's own thread plays the main thread, and callbacks run when it
// drains the queue.
class BridgeWithoutJvm : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThreadQueue::markMainThread();
        // Runs what an earlier test may have left, before this one installs its listeners.
        engine::MainThreadQueue::instance().drain();
    }
    void TearDown() override {
        // Draining comes before clearing the pool, because the queued callbacks are what create
        // the boxed payloads.
        engine::MainThreadQueue::instance().drain();
        engine::AutoreleasePool::current().clear(); // the boxed payloads, as the director would
        // A test's forwarder refers to a vector local to that test, so it must not stay installed
        // for the next one.
        setLoginMessageForwarder(nullptr);
    }
};

// Calls with a result give false or 0, and the rest return quietly. The arguments include odd
// values, so the skip must not depend on them being well formed.
TEST_F(BridgeWithoutJvm, EveryCallIsSkippedWithItsFallback) {
    engine::LogCapture capture;
    jniShowLoginDialog();
    jniCallRateButton();
    jniCallPromoteClick("market://details?id=x");
    jniShowShareDialog("a", "b", "c", "d", "e");
    // The second text is a four-byte UTF-8 character followed by a byte that can't occur in UTF-8.
    jniCallResetAdsNetwork("unity_id", "\xF0\x9F\x98\x80\xFF");
    ButtonPlatformSupport::submitScore(-5);
    ButtonPlatformSupport::increamentAchiement(0, 1);
    FBSystem::system()->showPage("page");
    EXPECT_FALSE(jniIsVideoAdsExist());
    EXPECT_EQ(jniGetVideoCampainTavrel(), 0);
    EXPECT_TRUE(capture.lines().empty()) << "a missing VM is not an error worth a line per call";
}

// The index is checked apart from the VM: a call skipped for want of a VM logs nothing, so these
// lines can only come from the range check.
TEST_F(BridgeWithoutJvm, UnlockIndexOutsideTheTableIsRefused) {
    engine::LogCapture capture;
    ButtonPlatformSupport::unlockAchiement(-1);
    ButtonPlatformSupport::unlockAchiement(20);
    EXPECT_TRUE(capture.contains("no achievement -1 to unlock"));
    EXPECT_TRUE(capture.contains("no achievement 20 to unlock"));
}

#ifdef VORNEL_HAS_JNI
// These callbacks read nothing through the environment, so they can run without a VM.
TEST_F(BridgeWithoutJvm, VideoCallbacksPostBoxedFlagsOnTheMainThreadOnly) {
    // Created before the host thread starts, so a notification posted directly on that thread
    // would be caught by the empty check below.
    NotificationRecorder recorder;
    std::thread host([] {
        Java_org_zentro_cpp_AppActivity_rewardWatchVideo(nullptr, nullptr, 2);
        Java_org_zentro_cpp_AppActivity_closeFullAdsAfterWatchVideo(nullptr, nullptr, 0);
    });
    // After the join both callbacks have returned, so the empty result means the work was queued
    // and not that it had yet to run.
    host.join();
    EXPECT_TRUE(recorder.arrivals().empty()) << "nothing is posted on the host's thread";

    engine::MainThreadQueue::instance().drain();
    // A flag counts as true when it is not zero, so the 2 sent above arrives as true and the 0 as
    // false. The order of the callbacks is kept.
    EXPECT_THAT(recorder.arrivals(),
                ElementsAre(Arrival{EVENT_REWARD_WATCH_VIDEO, true, true},
                            Arrival{EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, false, true}));
}

// Null strings must pass through the queue as null pointers; turning them into empty strings would
// lose the difference between a cancelled login and blank fields.
TEST_F(BridgeWithoutJvm, CancelledLoginReachesTheAccountClientWithNulls) {
    std::vector<std::string> seen;
    setLoginMessageForwarder([&seen](int code, const char* name, const char* password) {
        seen.push_back(std::to_string(code) + (name ? name : "<null>") + (password ? password : "<null>") +
                       (engine::MainThreadQueue::isMainThread() ? " main" : " other"));
    });
    std::thread host([] {
        Java_vn_quorvix_zentro_libs_ZentroButton_nativeOnLogin(nullptr, nullptr, 0, nullptr, nullptr);
    });
    host.join();
    EXPECT_TRUE(seen.empty());
    engine::MainThreadQueue::instance().drain();
    // Code 0, two null strings and the thread mark are joined without separators, hence the
    // run-together text.
    EXPECT_THAT(seen, ElementsAre("0<null><null> main"));
}

TEST_F(BridgeWithoutJvm, SocialCallbacksReachTheListenersOnTheMainThread) {
    struct Listener : FacebookListener {
        std::vector<std::string> seen;
        void onLoginFinished(int code) override {
            seen.push_back(std::to_string(code) +
                           (engine::MainThreadQueue::isMainThread() ? " main" : " other"));
        }
    } listener;
    // FBSystem outlives this test and keeps a plain pointer to a local object, so the listener is
    // removed again below, before it goes out of scope.
    FBSystem::system()->addListener(&listener);
    engine::LogCapture capture;
    std::thread host([] {
        Java_vn_quorvix_libs_facebook_FacebookManager_nativeLoginCallback(nullptr, nullptr, 3);
        Java_vn_quorvix_libs_facebook_FacebookManager_nativeShareDialogComplete(nullptr, nullptr, 7);
        Java_vn_quorvix_libs_facebook_FacebookManager_nativeAchievementCallback(nullptr, nullptr);
        Java_vn_quorvix_libs_facebook_FacebookManager_nativeScoreCallback(nullptr, nullptr);
    });
    host.join();
    // The share result is not even logged on the host's thread; the line appears only after the
    // drain.
    EXPECT_FALSE(capture.contains("code = 7"));
    engine::MainThreadQueue::instance().drain();
    FBSystem::system()->removeListener(&listener);
    // Only the login reaches this listener's override. The other callbacks are sent along to show
    // that they can run without an environment.
    EXPECT_THAT(listener.seen, ElementsAre("3 main"));
    EXPECT_TRUE(capture.contains("code = 7"));
}
#endif

} // namespace
