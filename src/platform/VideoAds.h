// Rewarded video: which provider can show a video now, and starting it. The outcome comes
// back as the notifications of VideoNotifications.h. Main thread only.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "platform/ChartboostSdk.h"
#include "platform/VungleSdk.h"

class VideoAds : public engine::Ref, public VungleListener, public ChartboostListener {
public:
    // Campaign number from the host: 1 Unity Ads first, 2 Vungle first, 3 Chartboost first.
    // Asked again while it is 0 or less; kept once positive.
    static int campainTavrel;
    // Provider of the last successful availability check: 1 Unity Ads, 2 Vungle, 3 Chartboost.
    static int videoIdAvailable;

    // Created on the first call and never released.
    static VideoAds* system();

    ~VideoAds() override;

    bool isVideoAdsExist();
    // Starts the provider chosen by the last successful isVideoAdsExist(); the analytics
    // event is sent either way. False when no provider was chosen.
    bool showVideoAds();
    int getCampainTavrel();

    bool isVideoAdsUnityExist();
    bool isVideoAdsVungleExist();
    bool isVideoAdsChartBoostExist();
    bool isVideoTavrelUnity_Vungle_ChartboostExit();
    bool isVideoTavrelVungle_Unity_ChartboostExit();
    bool isVideoTavrelChartboost_Vungle_UnityExit();

    void showVideoAdsTavrelUnity();
    void showVideoAdsTavrelVungle();
    void showVideoAdsTavrelChartboost();

    // SDK callbacks; they take effect only once this instance is an SDK's listener.
    void onVungleCacheAvailable() override;
    void onVungleStarted() override;
    void onVungleFinished() override;
    void onVungleAdViewed(bool isComplete) override;
    void onVungleAdReward(const std::string& name) override;

    void onChartboostCached(const std::string& location) override;
    bool onChartboostShouldDisplay(const std::string& location) override;
    void onChartboostDisplay(const std::string& location) override;
    void onChartboostDismiss(const std::string& location) override;
    void onChartboostClose(const std::string& location) override;
    void onChartboostClick(const std::string& location) override;
    void onChartboostReward(const std::string& location, int amount) override;
    void onChartboostFailedToLoad(const std::string& location, int error) override;
    void onChartboostFailToRecordClick(const std::string& location, int error) override;
    void onChartboostConfirmation() override;
    void onChartboostCompleteStore() override;

private:
    VideoAds() = default;
    void init();
    // Walks the providers in the given order; the first available one is chosen.
    bool chooseFirstAvailable(const int (&order)[3]);
};
