// The host's callbacks, called by Java code on Java threads, arriving on the main thread.
#include <gmock/gmock.h>
#include <map>

#include "engine/Log.h"
#include "platform/FBSystem.h"
#include "platform/JavaHostCalls.h"
#include "platform/jvm/JvmTestSupport.h"
#include "platform/support/NotificationRecorder.h"

namespace {

using engine::JniHelper;
using jvmtest::drainUntil;
using jvmtest::kProbe;
using ::testing::ElementsAre;
using Arrival = NotificationRecorder::Arrival;

// Logins reach the inherited `logins` list only when the main-thread queue is drained, so each
// login test drains, directly or through drainUntil, before it looks at the list.
class Callbacks : public jvmtest::HostTest {
protected:
    // Flattens a login into one string so that a whole list can be compared by one matcher. The
    // thread adds text only when it is wrong: code 1 with "user" and "pw" gives "1 user pw" on the
    // main thread, and anything else fails the match.
    static std::string describe(const Login& login) {
        return std::to_string(login.code) + " " + login.userName + " " + login.password +
               (login.onMainThread ? "" : " OFF MAIN THREAD");
    }
    std::vector<std::string> describedLogins() const {
        std::vector<std::string> out;
        for (const Login& login : logins) out.push_back(describe(login));
        return out;
    }
};

TEST_F(Callbacks, LoginDialogAnswersFromItsThreadOntoTheMainThread) {
    setProperty("vornel.login.user", "Zo\xC3\xAB");
    setProperty("vornel.login.password", "s3cret");
    jniShowLoginDialog();
    ASSERT_TRUE(drainUntil([this] { return logins.size() == 1; }));

    // Only the user name is cleared; the password property stays set. The dialog then answers with
    // code 0 and two null pointers, which the fixture records as "<null>".
    jvmtest::clearHostProperty("vornel.login.user");
    jniShowLoginDialog();
    // The list still holds the first answer, so the second is awaited as size 2.
    ASSERT_TRUE(drainUntil([this] { return logins.size() == 2; }));
    EXPECT_THAT(describedLogins(), ElementsAre("1 Zo\xC3\xAB s3cret", "0 <null> <null>"));
}

TEST_F(Callbacks, StringsFromJavaBecomeProperUtf8) {
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kProbe, "loginWithAwkwardStrings", "()V"));
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kProbe, "loginWithNullStrings", "()V"));
    // This has to come before the drain, because the drain is what runs the queued login.
    EXPECT_TRUE(logins.empty()) << "nothing runs inside the callback";
    engine::MainThreadQueue::instance().drain();
    // The emoji's surrogate pair becomes one four-byte character; the lone surrogate
    // becomes U+FFFD; a successful login with missing strings gets empty ones.
    EXPECT_THAT(describedLogins(), ElementsAre("1 Zo\xC3\xAB\xF0\x9F\x98\x80 p\xEF\xBF\xBDss", "2  "));
}

TEST_F(Callbacks, VideoFlagsArriveAsBoxedBools) {
    NotificationRecorder recorder;
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kProbe, "videoAnswer", "(II)V", 2, 0));
    // As with logins, the notifications are only queued at this point; the drain below posts them
    // in order, first flag first.
    EXPECT_TRUE(recorder.arrivals().empty());
    engine::MainThreadQueue::instance().drain();
    EXPECT_THAT(recorder.arrivals(),
                ElementsAre(Arrival{EVENT_REWARD_WATCH_VIDEO, true, true},
                            Arrival{EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, false, true}));
}

TEST_F(Callbacks, ShareDialogAnswerIsLoggedOnTheMainThread) {
    // The capture is in place before the call, so the answer's log line cannot slip past it. The
    // answer comes later, hence the polling.
    engine::LogCapture capture;
    FBSystem::system()->showShareDialog("l", "t", "c", "d", "p");
    EXPECT_TRUE(drainUntil([&] { return capture.contains("code = 0"); }));
}

TEST_F(Callbacks, ManyAtOnceFromSeveralJavaThreadsEachArriveOnceOnTheMainThread) {
    // 8 threads times 250 calls makes 2000 logins, expected to carry the codes 1 to 2000.
    constexpr int kThreads = 8;
    constexpr int kPerThread = 250;
    NotificationRecorder recorder;
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kProbe, "startStorm", "(II)V", kThreads, kPerThread));
    // The main thread drains while the Java threads are still calling in.
    ASSERT_TRUE(
        drainUntil([this] { return logins.size() >= static_cast<std::size_t>(kThreads * kPerThread); }));
    // The wait above counts logins only, so notifications may still be on their way. Once the Java
    // threads are joined nothing more can be queued by them, and the last drain picks up the rest.
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kProbe, "joinStorm", "()V"));
    engine::MainThreadQueue::instance().drain();

    // 2000 distinct codes with smallest 1 and largest 2000 leave no room for a gap, and a count of
    // 1 for each rules out duplicates. The user name must match its code, which shows that
    // arguments of concurrent calls are not mixed up.
    std::map<int, int> seen;
    for (const Login& login : logins) {
        ++seen[login.code];
        EXPECT_TRUE(login.onMainThread) << login.code;
        EXPECT_EQ(login.userName, "user" + std::to_string(login.code));
    }
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, kThreads * kPerThread);
    for (const auto& [code, count] : seen) EXPECT_EQ(count, 1) << code;

    // Half of the 2000 notifications must carry true and half false, 1000 each, so a lost or
    // repeated one shows up in the totals.
    int watched = 0, skipped = 0;
    for (const Arrival& arrival : recorder.arrivals()) {
        EXPECT_TRUE(arrival.onMainThread);
        (arrival.value ? watched : skipped)++;
    }
    EXPECT_EQ(watched, kThreads * kPerThread / 2);
    EXPECT_EQ(skipped, kThreads * kPerThread / 2);
}

} // namespace
