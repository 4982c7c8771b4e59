// The desktop Vungle and Chartboost SDKs: never a video to show; requests are logged.
#pragma once

#include "platform/ChartboostSdk.h"
#include "platform/VungleSdk.h"

class DesktopVungleSdk : public VungleSdk {
public:
    void setListener(VungleListener*) override {} // it would never be called
    bool isAdPlayable() override { return false; }
    void playAd() override;
};

class DesktopChartboostSdk : public ChartboostSdk {
public:
    void setListener(ChartboostListener*) override {}
    bool hasRewardedVideo(const std::string&) override { return false; }
    void showRewardedVideo(const std::string& location) override;
};
