// Every outgoing call against the real desktop host, checked by what the host recorded.
#include <functional>
#include <gmock/gmock.h>

#include "platform/ButtonPlatformSupport.h"
#include "platform/FBSystem.h"
#include "platform/JavaHostCalls.h"
#include "platform/jvm/JvmTestSupport.h"

namespace {

using jvmtest::takeJournal;
using ::testing::ElementsAreArray;

using OutgoingCalls = jvmtest::HostTest;

// One row of the table: a label for failure messages, the call to make, and the exact journal
// entries it must leave, in order. An empty list means that the call must not reach Java at all.
struct OutgoingCase {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> received;
};

TEST_F(OutgoingCalls, EachReachesItsJavaMethodWithItsArguments) {
    const OutgoingCase cases[] = {
        {"store", [] { ButtonPlatformSupport::showStore(); }, {"ZentroButton.downloadButton()"}},
        {"promotion",
         [] { ButtonPlatformSupport::showItuneApp("market://details?id=vn.quorvix.other"); },
         {"ZentroButton.promoteClick(\"market://details?id=vn.quorvix.other\")"}},
        {"rating", [] { FBSystem::system()->showRate(); }, {"ZentroButton.rateButton()"}},
        {"social page",
         [] { FBSystem::system()->showPage("KadrinVornel"); },
         {"FacebookManager.showFanpage(\"KadrinVornel\")"}},
        {"share dialog",
         [] {
             // The journal prints the arguments quoted and in order, so swapped arguments or a
             // lost trailing space in the fourth one would fail the match.
             FBSystem::system()->showShareDialog("https://l.example", "Plinkard 2", "Come and Join :3",
                                                 "I got 12 points. haha ", "https://p.example/a.png");
         },
         {"FacebookManager.showShareDialog(\"https://l.example\", \"Plinkard 2\", \"Come and Join :3\", "
          "\"I got 12 points. haha \", \"https://p.example/a.png\")"}},
        {"achievements",
         [] { ButtonPlatformSupport::showAchiment(); },
         {"GooglePlayManager.showAchiement()"}},
        {"leaderboard",
         [] { ButtonPlatformSupport::showLeatherBoard(); },
         {"GooglePlayManager.showLeatherBoard()"}},
        {"negative score",
         [] { ButtonPlatformSupport::submitScore(-5); },
         {"GooglePlayManager.submitScore(-5)"}},
        {"largest score",
         [] { ButtonPlatformSupport::submitScore(2147483647); },
         {"GooglePlayManager.submitScore(2147483647)"}},
        {"unlock first",
         [] { ButtonPlatformSupport::unlockAchiement(0); },
         {"GooglePlayManager.unlockAchiement(\"vornel.unlock.00\")"}},
        {"unlock 18",
         [] { ButtonPlatformSupport::unlockAchiement(18); },
         {"GooglePlayManager.unlockAchiement(\"vornel.unlock.18\")"}},
        {"unlock 19 has no identifier", [] { ButtonPlatformSupport::unlockAchiement(19); }, {}},
        {"increment kind 0",
         [] { ButtonPlatformSupport::increamentAchiement(0, 1); },
         {"GooglePlayManager.incrementalAchiement(\"vornel.play.10\")",
          "GooglePlayManager.incrementalAchiement(\"vornel.play.50\")",
          "GooglePlayManager.incrementalAchiement(\"vornel.play.100\")"}},
        {"increment kind 1 with step 0",
         [] { ButtonPlatformSupport::increamentAchiement(1, 0); },
         {"GooglePlayManager.incrementalAchiement(\"vornel.gift.7\")",
          "GooglePlayManager.incrementalAchiement(\"vornel.gift.30\")"}},
        {"increment kind 2", [] { ButtonPlatformSupport::increamentAchiement(2, 1); }, {}},
        {"ad network id",
         [] { jniCallResetAdsNetwork("unity_game_id", "1234567"); },
         {"MyAdsManager.resetAdsNetworkId(\"unity_game_id\", \"1234567\")"}},
        {"null string", [] { jniCallPromoteClick(nullptr); }, {"ZentroButton.promoteClick(null)"}},
        {"login dialog", [] { jniShowLoginDialog(); }, {"ZentroButton.loginButton()"}},
        {"video", [] { jniShowVideoAds(); }, {"AppActivity.showVideoAds()"}},
    };
    // Taking the journal also empties it, so each comparison sees the entries of its own case
    // only. SetUp has emptied it before the first one. Cases with several entries, such as the
    // three of increment kind 0, must match in number and order.
    for (const OutgoingCase& c : cases) {
        c.call();
        EXPECT_THAT(takeJournal(), ElementsAreArray(c.received)) << c.name;
    }
    // The login dialog and the video answer later; let them land inside this test.
    jvmtest::drainUntil([this] { return !logins.empty(); });
}

TEST_F(OutgoingCalls, HostAnswersComeBackAsResults) {
    // With no property set by this test the host answers 1 and true.
    EXPECT_EQ(jniGetVideoCampainTavrel(), 1);
    EXPECT_TRUE(jniIsVideoAdsExist());
    // The host picks up changed properties on the next call, without a restart. The negative
    // number checks that the sign survives the way back.
    setProperty("vornel.video.campaign", "-7");
    setProperty("vornel.video.exist", "false");
    EXPECT_EQ(jniGetVideoCampainTavrel(), -7);
    EXPECT_FALSE(jniIsVideoAdsExist());
    // Queries are recorded like any other call, and setting the properties leaves no entry, so
    // exactly four remain.
    EXPECT_THAT(takeJournal(),
                ElementsAreArray({"AppActivity.getVideoCampainTavrel()", "AppActivity.isVideoExist()",
                                  "AppActivity.getVideoCampainTavrel()", "AppActivity.isVideoExist()"}));
}

TEST_F(OutgoingCalls, AnyBytesArriveAsValidText) {
    // An emoji (four bytes in UTF-8, a surrogate pair in Java), a stray byte, a lead byte
    // without its continuation and a sequence cut short, as a server reply could carry.
    jniCallResetAdsNetwork("name \xF0\x9F\x98\x80", "v\xFF\xC3(\xE2\x82");
    // Traced through the second argument: "v" stays, FF becomes one U+FFFD, C3 becomes another
    // because "(" cannot continue it, "(" itself is kept, and the cut-off pair E2 82 becomes a
    // single U+FFFD. The emoji in the first argument shows up as its two surrogates, d83d and
    // de00.
    EXPECT_THAT(takeJournal(),
                ElementsAreArray({"MyAdsManager.resetAdsNetworkId(\"name \\u{d83d}\\u{de00}\", "
                                  "\"v\\u{fffd}\\u{fffd}(\\u{fffd}\")"}));
}

TEST_F(OutgoingCalls, ManyCallsOnSeveralThreadsLeaveNoReferenceBehind) {
    // Checked JNI warns once a thread holds more local references than it reserved; a
    // reference left behind per call would trip it long before the end.
    auto burst = [] {
        // Each pass makes five calls that the journal records. A new call added here must be
        // counted in the expected size below.
        for (int i = 0; i < 100; ++i) {
            jniCallPromoteClick("market://details?id=x");
            jniShowShareDialog("a", "b", "c", "d", "e");
            jniCallSubmitScore(i);
            jniCallResetAdsNetwork("k", "v");
            jniIsVideoAdsExist();
        }
    };
    // Both threads run the same burst at once, so references are checked on an attached native
    // thread as well as on the main one. Nothing here looks at the warnings; the fixture's
    // TearDown fails the test if any were printed.
    std::thread other(burst);
    burst();
    other.join();
    // 2 threads, 100 passes and 5 calls make 1000 entries. That is just under the 1024 the journal
    // keeps, so a larger burst would lose entries and break this count.
    EXPECT_EQ(takeJournal().size(), 2u * 100u * 5u);
    // The condition is never true, so this drains for the full 50 milliseconds and the result is
    // ignored. It lets the answers of the share dialogs land here and not in the next test.
    jvmtest::drainUntil([] { return false; }, std::chrono::milliseconds(50)); // share answers
}

// 1100 scores from 0 to 1099 go in and 1024 are kept, so the oldest 76, scores 0 to 75, are
// dropped and the first one left is 76.
TEST_F(OutgoingCalls, TheJournalKeepsTheLatestCallsOnly) {
    // Nobody takes from it in a long run on the desktop host: it must not grow with the run.
    for (int i = 0; i < 1100; ++i) ButtonPlatformSupport::submitScore(i);
    const std::vector<std::string> journal = takeJournal();
    ASSERT_EQ(journal.size(), 1024u);
    EXPECT_EQ(journal.front(), "GooglePlayManager.submitScore(76)");
    EXPECT_EQ(journal.back(), "GooglePlayManager.submitScore(1099)");
}

} // namespace
