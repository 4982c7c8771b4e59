// Desktop video SDK stand-ins.
#include "services/DesktopVideoSdks.h"

#include "engine/Log.h"

// Both video requests end in a log line; nothing plays and no listener is told.
void DesktopVungleSdk::playAd() {
    engine::debugLog("vungle: no video on the desktop");
}

void DesktopChartboostSdk::showRewardedVideo(const std::string& location) {
    engine::debugLog("chartboost: no video on the desktop for \"%s\"", location.c_str());
}
