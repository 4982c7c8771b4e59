// Where the game finds the platform's SDKs. The desktop runner (or a test) installs real
// ones; until then each accessor returns a stand-in that does nothing, reports nothing
// available and never calls back. Install and use on the main thread.
#pragma once

class AnalyticsService;
class SocialSdk;
class ReviewPrompt;
class VungleSdk;
class ChartboostSdk;
class HostScreens;
class HostVideoView;

class PlatformServices {
public:
    static AnalyticsService& analytics();
    static SocialSdk& social();
    static ReviewPrompt& reviewPrompt();
    static VungleSdk& vungle();
    static ChartboostSdk& chartboost();
    static HostScreens& hostScreens();
    static HostVideoView& hostVideoView();

    // Not owned: each must outlive its use. Null puts the do-nothing stand-in back.
    static void setAnalytics(AnalyticsService* service);
    static void setSocial(SocialSdk* sdk);
    static void setReviewPrompt(ReviewPrompt* prompt);
    static void setVungle(VungleSdk* sdk);
    static void setChartboost(ChartboostSdk* sdk);
    static void setHostScreens(HostScreens* screens);
    static void setHostVideoView(HostVideoView* view);
};
