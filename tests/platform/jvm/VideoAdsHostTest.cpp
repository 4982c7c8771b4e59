// VideoAds over the desktop host: the campaign rules and the simulated video.
#include <algorithm>
#include <gmock/gmock.h>

#include "engine/Log.h"
#include "platform/VideoAds.h"
#include "platform/jvm/JvmTestSupport.h"
#include "platform/support/NotificationRecorder.h"
#include "platform/support/PlatformDoubles.h"

namespace {

using jvmtest::drainUntil;
using jvmtest::takeJournal;
using ::testing::ElementsAre;
using Arrival = NotificationRecorder::Arrival;

class VideoAdsHost : public jvmtest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Both values are static and outlive a test. Without this reset, a campaign kept by an
        // earlier test would answer in place of the host.
        VideoAds::campainTavrel = -1;
        VideoAds::videoIdAvailable = 0;
    }
    static long count(const std::vector<std::string>& journal, const char* entry) {
        return std::count(journal.begin(), journal.end(), entry);
    }
    PlatformDoubles doubles;
    VideoAds* ads = VideoAds::system();
};

TEST_F(VideoAdsHost, CampaignDecidesWhetherToAskAgain) {
    struct Case {
        const char* campaign;
        bool available;
        long askedInTwoChecks;
    };
    // A campaign of 0 or below is not kept, so the second check asks the host again, which makes
    // 2. Campaign 4 is kept but offers no video, so it is asked for once. Campaigns 1 to 3 are
    // kept and available.
    for (const Case& c : {Case{"0", false, 2}, Case{"-3", false, 2}, Case{"4", false, 1}, Case{"1", true, 1},
                          Case{"2", true, 1}, Case{"3", true, 1}}) {
        VideoAds::campainTavrel = -1;
        VideoAds::videoIdAvailable = 0;
        setProperty("vornel.video.campaign", c.campaign);
        EXPECT_EQ(ads->isVideoAdsExist(), c.available) << c.campaign;
        EXPECT_EQ(ads->isVideoAdsExist(), c.available) << c.campaign;
        // Taking the journal also empties it, so each case counts only its own two checks.
        EXPECT_EQ(count(takeJournal(), "AppActivity.getVideoCampainTavrel()"), c.askedInTwoChecks)
            << c.campaign;
        EXPECT_EQ(VideoAds::videoIdAvailable, c.available ? 1 : 0)
            << "every campaign comes down to Unity Ads";
    }
}

TEST_F(VideoAdsHost, WatchedVideoAnswersWithRewardThenClose) {
    NotificationRecorder recorder;
    engine::LogCapture capture;
    ASSERT_TRUE(ads->isVideoAdsExist());
    EXPECT_TRUE(capture.contains("-----------unity ads ready"));
    EXPECT_TRUE(capture.contains("campaign 1"));
    EXPECT_TRUE(ads->showVideoAds());
    EXPECT_THAT(doubles.analytics.calls, ElementsAre("logEvent Watch video Unity|Click||1", "dispatchHits"));
    // The host's answers wait in the main-thread queue, so none arrives unless this loop drains
    // it.
    ASSERT_TRUE(drainUntil([&] { return recorder.arrivals().size() == 2; }));
    // The order matters as well: the reward has to arrive before the close.
    EXPECT_THAT(recorder.arrivals(), ElementsAre(Arrival{EVENT_REWARD_WATCH_VIDEO, true, true},
                                                 Arrival{EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, true, true}));
}

TEST_F(VideoAdsHost, SkippedVideoAnswersFalse) {
    NotificationRecorder recorder;
    // Set before the video is shown, because the simulated video's answer depends on it.
    setProperty("vornel.video.watched", "false");
    ASSERT_TRUE(ads->isVideoAdsExist());
    ads->showVideoAds();
    ASSERT_TRUE(drainUntil([&] { return recorder.arrivals().size() == 2; }));
    EXPECT_EQ(recorder.arrivals()[0], (Arrival{EVENT_REWARD_WATCH_VIDEO, false, true}));
}

TEST_F(VideoAdsHost, FailedCheckAfterASuccessfulOneStillShowsThroughTheHost) {
    ASSERT_TRUE(ads->isVideoAdsExist());
    setProperty("vornel.video.exist", "false");
    EXPECT_FALSE(ads->isVideoAdsExist());
    // The failed check leaves the id at 1 from the earlier success, and the show below still
    // reaches the host.
    EXPECT_EQ(VideoAds::videoIdAvailable, 1);
    // Throws away the entries of the two checks, so that the exact match below sees the show
    // alone.
    takeJournal();
    EXPECT_TRUE(ads->showVideoAds());
    EXPECT_THAT(takeJournal(), ElementsAre("AppActivity.showVideoAds()"));
    // Takes in the two answers of the video just shown, so that they do not spill into the next
    // test.
    NotificationRecorder recorder;
    drainUntil([&] { return recorder.arrivals().size() == 2; });
}

} // namespace
