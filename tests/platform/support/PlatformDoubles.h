// Every platform SDK replaced by its recording double while this object lives.
#pragma once

#include "platform/PlatformServices.h"
#include "platform/support/RecordingAnalytics.h"
#include "platform/support/RecordingReviewPrompt.h"
#include "platform/support/RecordingSocialSdk.h"
#include "platform/support/RecordingVideoSdks.h"

// The services are given the addresses of this object's own members, so a copy would not be the
// one installed. Keep one alive at a time: the destructor clears the slots whoever filled them, so
// an inner object would uninstall the outer one's doubles.
struct PlatformDoubles {
    PlatformDoubles() {
        PlatformServices::setAnalytics(&analytics);
        PlatformServices::setSocial(&social);
        PlatformServices::setReviewPrompt(&reviewPrompt);
        PlatformServices::setVungle(&vungle);
        PlatformServices::setChartboost(&chartboost);
    }
    ~PlatformDoubles() {
        // The destructor body runs before the members are destroyed, so the slots are cleared
        // while the doubles still exist.
        PlatformServices::setAnalytics(nullptr);
        PlatformServices::setSocial(nullptr);
        PlatformServices::setReviewPrompt(nullptr);
        PlatformServices::setVungle(nullptr);
        PlatformServices::setChartboost(nullptr);
    }
    PlatformDoubles(const PlatformDoubles&) = delete;
    PlatformDoubles& operator=(const PlatformDoubles&) = delete;

    RecordingAnalytics analytics;
    RecordingSocialSdk social;
    RecordingReviewPrompt reviewPrompt;
    RecordingVungleSdk vungle;
    RecordingChartboostSdk chartboost;
};
