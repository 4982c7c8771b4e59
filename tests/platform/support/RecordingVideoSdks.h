// Vungle and Chartboost SDKs that record their calls; availability is the test's to set.
#pragma once

#include <string>
#include <vector>

#include "platform/ChartboostSdk.h"
#include "platform/VungleSdk.h"

// The availability question is recorded as well as the playing, so a test can tell "asked and
// refused" from "never asked". The listener is stored without being called; a test plays the SDK's
// part through it.
class RecordingVungleSdk : public VungleSdk {
public:
    void setListener(VungleListener* l) override { listener = l; }
    bool isAdPlayable() override {
        calls.push_back("isAdPlayable");
        return playable;
    }
    void playAd() override { calls.push_back("playAd"); }

    std::vector<std::string> calls;
    bool playable = false;
    VungleListener* listener = nullptr;
};

// The location is part of each entry, which lets a test check which placement was requested.
// Videos are unavailable until a test sets the flag.
class RecordingChartboostSdk : public ChartboostSdk {
public:
    void setListener(ChartboostListener* l) override { listener = l; }
    bool hasRewardedVideo(const std::string& location) override {
        calls.push_back("hasRewardedVideo " + location);
        return available;
    }
    void showRewardedVideo(const std::string& location) override {
        calls.push_back("showRewardedVideo " + location);
    }

    std::vector<std::string> calls;
    bool available = false;
    ChartboostListener* listener = nullptr;
};
