// Rewarded video over the Java host (Unity Ads) and the Vungle and Chartboost SDKs.
#include "platform/VideoAds.h"

#include <sys/types.h> // ssize_t, for the "%zd" of the Vungle line

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "platform/AnalyticsEvents.h"
#include "platform/HostVideoView.h"
#include "platform/JavaHostCalls.h"
#include "platform/PlatformServices.h"
#include "platform/VideoNotifications.h"

// Picks a rewarded-video provider, starts its video and turns the outcome into notifications. An
// availability check fetches the campaign number from the Java host, which sets the order in which
// providers are tried, and the first one ready is remembered in videoIdAvailable. Starting a video
// reads that choice, so the check has to succeed before showVideoAds() can start anything. SDK
// results come in through the listener callbacks and leave through
// postVideoNotificationOnMainThread(); the other callbacks write at most a log line.
int VideoAds::campainTavrel = -1;
// 0 matches no provider, so showVideoAds() falls to its default branch until a check has
// succeeded.
int VideoAds::videoIdAvailable = 0;

namespace {

constexpr int kUnity = 1;
constexpr int kVungle = 2;
constexpr int kChartboost = 3;

} // namespace

VideoAds* VideoAds::system() {
    static VideoAds* instance = [] {
        auto* created = new VideoAds;
        created->init();
        return created;
    }();
    return instance;
}

VideoAds::~VideoAds() = default;

void VideoAds::init() {}

// Maps the campaign to one of three orders: 1 starts with Unity, 2 with Vungle, 3 with Chartboost.
// With any other number no provider is asked and the answer is false. A positive check has a side
// effect, the choice stored for showVideoAds().
bool VideoAds::isVideoAdsExist() {
    if (campainTavrel <= 0) campainTavrel = getCampainTavrel();
    switch (campainTavrel) {
    case 1:
        return isVideoTavrelUnity_Vungle_ChartboostExit();
    case 2:
        return isVideoTavrelVungle_Unity_ChartboostExit();
    case 3:
        return isVideoTavrelChartboost_Vungle_UnityExit();
    default:
        return false;
    }
}

// Order is priority: the walk stops at the first provider that is ready. With {kVungle, kUnity,
// kChartboost} and only Unity ready, Vungle answers false, Unity sets videoIdAvailable to 1 and
// Chartboost is not asked.
bool VideoAds::chooseFirstAvailable(const int (&order)[3]) {
    for (int provider : order) {
        bool available = false;
        switch (provider) {
        case kUnity:
            available = isVideoAdsUnityExist();
            break;
        case kVungle:
            available = isVideoAdsVungleExist();
            break;
        case kChartboost:
            available = isVideoAdsChartBoostExist();
            break;
        }
        if (available) {
            // Written only on success; a walk that finds nothing leaves the earlier value in
            // place.
            videoIdAvailable = provider;
            if (provider == kUnity) engine::debugLog("-----------unity ads ready");
            return true;
        }
    }
    return false;
}

bool VideoAds::isVideoTavrelUnity_Vungle_ChartboostExit() {
    return chooseFirstAvailable({kUnity, kVungle, kChartboost});
}

bool VideoAds::isVideoTavrelVungle_Unity_ChartboostExit() {
    return chooseFirstAvailable({kVungle, kUnity, kChartboost});
}

bool VideoAds::isVideoTavrelChartboost_Vungle_UnityExit() {
    return chooseFirstAvailable({kChartboost, kVungle, kUnity});
}

// True means a provider was chosen and its start method called, not that a video played or earned
// a reward; that is told later by the notifications. With videoIdAvailable 0 nothing is started,
// the analytics event carries "noAds" and the result is false.
bool VideoAds::showVideoAds() {
    engine::debugLog("-----------videoIdAvailable %d", videoIdAvailable);
    const char* provider = "noAds";
    bool asked = true;
    switch (videoIdAvailable) {
    case kUnity:
        showVideoAdsTavrelUnity();
        provider = "Unity";
        break;
    case kVungle:
        showVideoAdsTavrelVungle();
        provider = "Vungle";
        break;
    case kChartboost:
        showVideoAdsTavrelChartboost();
        provider = "Chartboost";
        break;
    default:
        asked = false;
        break;
    }
    AnalyticsEvents::sendWatchVideo(provider);
    return asked;
}

// Asks the host on every call; the caching is done in isVideoAdsExist(), which keeps a positive
// answer.
int VideoAds::getCampainTavrel() {
    const int campaign = jniGetVideoCampainTavrel();
    engine::debugLog("campaign %d", campaign);
    return campaign;
}

bool VideoAds::isVideoAdsUnityExist() {
    return jniIsVideoAdsExist();
}

// Neither SDK is part of this build's video offer: their checks always answer false.
bool VideoAds::isVideoAdsVungleExist() {
    return false;
}

bool VideoAds::isVideoAdsChartBoostExist() {
    return false;
}

// The host view hears of the request first, so it already knows about it when the Java host starts
// to act.
void VideoAds::showVideoAdsTavrelUnity() {
    PlatformServices::hostVideoView().videoAsked();
    jniShowVideoAds();
}

void VideoAds::showVideoAdsTavrelVungle() {}

void VideoAds::showVideoAdsTavrelChartboost() {
    PlatformServices::chartboost().showRewardedVideo("Level Complete");
}

// The SDKs call back on their own threads; the notifications are posted from the main
// thread, like the host's.
void VideoAds::onVungleAdViewed(bool isComplete) {
    // "%zd" expects a ssize_t; a bool passed through varargs would arrive as an int, hence the
    // cast.
    engine::debugLog("VideoAds::onVungleAdViewed() %zd", static_cast<ssize_t>(isComplete));
    // The reward answer goes first and the close second. A skipped video posts false here, yet the
    // close below is true in both cases.
    postVideoNotificationOnMainThread(EVENT_REWARD_WATCH_VIDEO, isComplete);
    postVideoNotificationOnMainThread(EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, true);
}

// The callback itself means the reward was earned, so true is posted without a test. The amount is
// only logged and does not reach the observers.
void VideoAds::onChartboostReward(const std::string& location, int amount) {
    engine::debugLog("VideoAds::onChartboostReward() %s %d", location.c_str(), amount);
    postVideoNotificationOnMainThread(EVENT_REWARD_WATCH_VIDEO, true);
    postVideoNotificationOnMainThread(EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, true);
}

// Answering true lets the SDK go ahead with the display, whatever the location.
bool VideoAds::onChartboostShouldDisplay(const std::string& location) {
    engine::debugLog("Should display: %s", location.c_str());
    return true;
}

// Even the log line is handed to the main thread; the reward name is ignored, and the notification
// comes from onVungleAdViewed().
void VideoAds::onVungleAdReward(const std::string&) {
    engine::MainThreadQueue::instance().post([] { engine::debugLog("VideoAds::onVungleAdReward()"); });
}

void VideoAds::onVungleStarted() {
    engine::debugLog("VideoAds::onVungleStarted()");
}

// Posts nothing, because the end of playback does not say here whether the video was watched
// through; onVungleAdViewed() brings that flag.
void VideoAds::onVungleFinished() {
    engine::debugLog("VideoAds::onVungleFinished()");
}

void VideoAds::onVungleCacheAvailable() {
    engine::debugLog(" VideoAds::onVungleCacheAvailable");
}

void VideoAds::onChartboostCached(const std::string&) {}

void VideoAds::onChartboostDisplay(const std::string& location) {
    engine::debugLog("on display: %s", location.c_str());
}

void VideoAds::onChartboostDismiss(const std::string& location) {
    engine::debugLog("on dismiss: %s", location.c_str());
}

void VideoAds::onChartboostClose(const std::string& location) {
    engine::debugLog("on close: %s", location.c_str());
}

void VideoAds::onChartboostClick(const std::string& location) {
    engine::debugLog("on click: %s", location.c_str());
}

// Only the location is logged, the error code is dropped. The stored provider choice is not
// touched.
void VideoAds::onChartboostFailedToLoad(const std::string& location, int) {
    engine::debugLog("on failed to load: %s", location.c_str());
}

void VideoAds::onChartboostFailToRecordClick(const std::string& location, int) {
    engine::debugLog("on failed to record click: %s", location.c_str());
}

void VideoAds::onChartboostConfirmation() {
    engine::debugLog("on confirmation");
}

void VideoAds::onChartboostCompleteStore() {
    engine::debugLog("on complete store");
}
