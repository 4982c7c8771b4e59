// VideoAds without a Java host: the host's answers are the failed-lookup fallbacks
// (campaign 0, no video). The campaign cases that need a host are in the JVM suite.
#include "platform/VideoAds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "platform/support/NotificationRecorder.h"
#include "platform/support/PlatformDoubles.h"

namespace {

using ::testing::ElementsAre;
using Arrival = NotificationRecorder::Arrival;

// VideoAds keeps its campaign and provider in static members, so they are reset before each test
// to "unknown" (-1) and "none" (0). The doubles stand in for the SDKs and record the analytics,
// and the thread running the test acts as the main thread.
class VideoAdsWithoutHost : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThreadQueue::markMainThread();
        VideoAds::campainTavrel = -1;
        VideoAds::videoIdAvailable = 0;
    }
    void TearDown() override {
        engine::MainThreadQueue::instance().drain();
        engine::AutoreleasePool::current().clear(); // the boxed payloads, as the director would
    }
    PlatformDoubles doubles;
    VideoAds* ads = VideoAds::system();
};

// The fallback 0 is stored but does not count as an answer, so the second check asks again and
// logs a second line. A host that becomes reachable later can therefore still supply a campaign.
TEST_F(VideoAdsWithoutHost, CampaignZeroIsAskedAgainAtEveryCheck) {
    engine::LogCapture capture;
    EXPECT_FALSE(ads->isVideoAdsExist());
    EXPECT_FALSE(ads->isVideoAdsExist());
    EXPECT_EQ(VideoAds::campainTavrel, 0);
    EXPECT_THAT(capture.lines(), ElementsAre("campaign 0", "campaign 0"));
}

// With provider 0 the result is false, yet the request is counted under "noAds", so analytics also
// sees requests that found no video.
TEST_F(VideoAdsWithoutHost, ShowBeforeAnyCheckShowsNothingButStillReportsTheRequest) {
    engine::LogCapture capture;
    EXPECT_FALSE(ads->showVideoAds());
    EXPECT_TRUE(capture.contains("-----------videoIdAvailable 0"));
    EXPECT_THAT(doubles.analytics.calls, ElementsAre("logEvent Watch video noAds|Click||1", "dispatchHits"));
}

// With campaign 1 already known the check goes straight to asking for a video, which fails without
// a host. The failure must not reset the provider to 0, or the show below would report "noAds".
TEST_F(VideoAdsWithoutHost, FailedCheckKeepsTheEarlierProvider) {
    VideoAds::campainTavrel = 1;
    VideoAds::videoIdAvailable = 1; // as left by an earlier successful check
    EXPECT_FALSE(ads->isVideoAdsExist());
    EXPECT_EQ(VideoAds::videoIdAvailable, 1);
    EXPECT_TRUE(ads->showVideoAds()) << "the host is asked even though the lookup will fail";
    EXPECT_THAT(doubles.analytics.calls, ElementsAre("logEvent Watch video Unity|Click||1", "dispatchHits"));
}

// Sets the provider directly, without a check, because the checks don't choose Vungle or
// Chartboost. An unknown number such as 7 is handled like no provider at all.
TEST_F(VideoAdsWithoutHost, ShowByProvider) {
    struct Case {
        int provider;
        bool shown;
        const char* event;
    };
    for (const Case& c : {Case{2, true, "logEvent Watch video Vungle|Click||1"},
                          Case{3, true, "logEvent Watch video Chartboost|Click||1"},
                          Case{7, false, "logEvent Watch video noAds|Click||1"}}) {
        // The doubles live for the whole test, so entries of the previous case have to go before
        // the exact comparisons.
        doubles.analytics.calls.clear();
        doubles.chartboost.calls.clear();
        VideoAds::videoIdAvailable = c.provider;
        EXPECT_EQ(ads->showVideoAds(), c.shown) << c.provider;
        EXPECT_THAT(doubles.analytics.calls, ElementsAre(c.event, "dispatchHits")) << c.provider;
        if (c.provider == 3) {
            // The exact match also shows that Chartboost is not asked about availability first;
            // the double leaves it false and the video is requested all the same.
            EXPECT_THAT(doubles.chartboost.calls, ElementsAre("showRewardedVideo Level Complete"));
        } else {
            EXPECT_TRUE(doubles.chartboost.calls.empty()) << c.provider;
        }
    }
}

// Both SDKs report a video ready, and the checks still answer false and choose no provider.
TEST_F(VideoAdsWithoutHost, VungleAndChartboostAreNeverOffered) {
    doubles.vungle.playable = true;
    doubles.chartboost.available = true;
    EXPECT_FALSE(ads->isVideoAdsVungleExist());
    EXPECT_FALSE(ads->isVideoAdsChartBoostExist());
    EXPECT_FALSE(ads->isVideoTavrelChartboost_Vungle_UnityExit());
    EXPECT_EQ(VideoAds::videoIdAvailable, 0);
}

// Three SDK callbacks lead to four notifications: the first two post a reward and a close each,
// and the last posts none.
TEST_F(VideoAdsWithoutHost, SdkRewardsPostBothNotificationsFromTheMainThread) {
    NotificationRecorder recorder;
    engine::LogCapture capture;
    std::thread sdk([this] {
        ads->onVungleAdViewed(false);
        ads->onChartboostReward("Level Complete", 5);
        ads->onVungleAdReward("coins");
    });
    sdk.join();
    // The thread has ended, so an empty list means the notifications are waiting in the queue.
    EXPECT_TRUE(recorder.arrivals().empty());
    EXPECT_TRUE(capture.contains("VideoAds::onVungleAdViewed() 0"));
    EXPECT_TRUE(capture.contains("VideoAds::onChartboostReward() Level Complete 5"));
    // The first two callbacks log at once on the SDK's thread, but this one does its logging from
    // the queue, so its line is missing until the drain.
    EXPECT_FALSE(capture.contains("VideoAds::onVungleAdReward()"));

    engine::MainThreadQueue::instance().drain();
    // The false from onVungleAdViewed travels only in the reward; the close notification carries
    // true either way. The Chartboost amount of 5 is logged but not passed on, and its reward is
    // simply true.
    EXPECT_THAT(recorder.arrivals(), ElementsAre(Arrival{EVENT_REWARD_WATCH_VIDEO, false, true},
                                                 Arrival{EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, true, true},
                                                 Arrival{EVENT_REWARD_WATCH_VIDEO, true, true},
                                                 Arrival{EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, true, true}));
    EXPECT_TRUE(capture.contains("VideoAds::onVungleAdReward()"));
}

// The answer is true with no campaign known and no provider chosen, so it does not depend on an
// earlier check; the location is only logged.
TEST_F(VideoAdsWithoutHost, ChartboostMayAlwaysDisplay) {
    engine::LogCapture capture;
    EXPECT_TRUE(ads->onChartboostShouldDisplay("Level Complete"));
    EXPECT_TRUE(capture.contains("Should display: Level Complete"));
}

} // namespace
