// The Chartboost video SDK and its listener. Locations are the SDK's placement names.
#pragma once

#include <string>

// Declares the two directions of talk with the video SDK: the game asks for and shows rewarded
// videos through ChartboostSdk, and the SDK reports back through the one listener set there. The
// listener's methods have default bodies, so an implementer overrides just the events it cares
// about.
class ChartboostListener {
public:
    virtual ~ChartboostListener() = default;
    virtual void onChartboostCached(const std::string& location) { (void)location; }
    // The one callback whose answer matters: the default of true agrees to the display, so a
    // listener that wants to hold a video back has to override it and return false.
    virtual bool onChartboostShouldDisplay(const std::string& location) {
        (void)location;
        return true;
    }
    virtual void onChartboostDisplay(const std::string& location) { (void)location; }
    virtual void onChartboostDismiss(const std::string& location) { (void)location; }
    virtual void onChartboostClose(const std::string& location) { (void)location; }
    virtual void onChartboostClick(const std::string& location) { (void)location; }
    virtual void onChartboostReward(const std::string& location, int amount) {
        (void)location;
        (void)amount;
    }
    virtual void onChartboostFailedToLoad(const std::string& location, int error) {
        (void)location;
        (void)error;
    }
    virtual void onChartboostFailToRecordClick(const std::string& location, int error) {
        (void)location;
        (void)error;
    }
    virtual void onChartboostConfirmation() {}
    virtual void onChartboostCompleteStore() {}
};

class ChartboostSdk {
public:
    virtual ~ChartboostSdk() = default;
    // Since ownership stays with the caller, the listener has to remain alive for as long as the
    // SDK may call it.
    virtual void setListener(ChartboostListener* listener) = 0; // not owned
    virtual bool hasRewardedVideo(const std::string& location) = 0;
    virtual void showRewardedVideo(const std::string& location) = 0;
};
