// Installing the desktop stand-ins.
#include "services/DesktopServices.h"

#include "platform/PlatformServices.h"

// Registers pointers to this object's own members as the platform services and sets each to null
// on destruction, so the object has to live as long as the game uses them.
DesktopServices::DesktopServices() {
    PlatformServices::setAnalytics(&analytics);
    PlatformServices::setSocial(&social);
    PlatformServices::setReviewPrompt(&reviewPrompt);
    PlatformServices::setVungle(&vungle);
    PlatformServices::setChartboost(&chartboost);
}

DesktopServices::~DesktopServices() {
    PlatformServices::setAnalytics(nullptr);
    PlatformServices::setSocial(nullptr);
    PlatformServices::setReviewPrompt(nullptr);
    PlatformServices::setVungle(nullptr);
    PlatformServices::setChartboost(nullptr);
}
