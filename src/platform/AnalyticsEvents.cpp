// Sending the vocabulary through the installed analytics service.
#include "platform/AnalyticsEvents.h"

#include <cstdio>

#include "platform/AnalyticsService.h"
#include "platform/PlatformServices.h"

// Passes screen names and events to the analytics service, which is looked up anew on each call. A
// null screen or provider becomes an empty text, because a std::string must not be built from a
// null pointer.
void AnalyticsEvents::logScreen(const char* screen) {
    PlatformServices::analytics().logScreen(screen ? screen : "");
}

void AnalyticsEvents::send(const AnalyticsEvent& event) {
    AnalyticsService& service = PlatformServices::analytics();
    service.logEvent(event.category, event.action, "", 1);
    service.dispatchHits();
}

void AnalyticsEvents::sendWatchVideo(const char* provider) {
    // The format's fixed text takes 12 characters, which leaves 51 for the provider before the
    // terminator; snprintf cuts anything longer. The event only points at this buffer, so it must
    // not outlive the call.
    char category[64];
    std::snprintf(category, sizeof category, WatchVideoCategoryFormat, provider ? provider : "");
    send(AnalyticsEvent{category, WatchVideoAction});
}
