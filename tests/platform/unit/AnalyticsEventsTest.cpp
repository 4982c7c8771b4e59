/*
 * Checks how named events and screens become calls on the installed analytics service, using the
 * recording double to see their exact order. An event is followed by its own dispatch, while a
 * screen is only logged.
 */
#include "platform/AnalyticsEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/support/PlatformDoubles.h"

namespace {

using ::testing::ElementsAre;

TEST(AnalyticsEvents, EventIsLoggedWithEmptyLabelAndValueOneThenDispatched) {
    PlatformDoubles doubles;
    AnalyticsEvents::logScreen(AnalyticsEvents::HowToPlayScreen);
    AnalyticsEvents::send(AnalyticsEvents::WatchHowToPlay);
    AnalyticsEvents::send(AnalyticsEvents::FreeGem);
    EXPECT_THAT(doubles.analytics.calls,
                ElementsAre("logScreen HowToPlay Screen", "logEvent Watch how to play|Click||1",
                            "dispatchHits", "logEvent Free Gem|EventActionClick||1", "dispatchHits"));
}

// No doubles are created here, so there is no service to receive the calls; the test passes by not
// crashing, with a null event name too.
TEST(AnalyticsEvents, NothingInstalledIsHarmless) {
    AnalyticsEvents::logScreen(AnalyticsEvents::HomeScreen);
    AnalyticsEvents::sendWatchVideo(nullptr);
}

} // namespace
