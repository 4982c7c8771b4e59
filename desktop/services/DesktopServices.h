// The desktop's SDK stand-ins, made and installed together for the life of this object.
#pragma once

#include "services/DesktopAnalytics.h"
#include "services/DesktopReviewPrompt.h"
#include "services/DesktopSocialSdk.h"
#include "services/DesktopVideoSdks.h"

class DesktopServices {
public:
    DesktopServices();
    // Puts the do-nothing stand-ins back.
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    DesktopAnalytics analytics;
    DesktopSocialSdk social;
    DesktopReviewPrompt reviewPrompt;
    DesktopVungleSdk vungle;
    DesktopChartboostSdk chartboost;
};
