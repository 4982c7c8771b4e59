// Posting of the boxed-bool notifications as the host's answers.
#include "platform/VideoNotifications.h"

#include "platform/HostEvents.h"

void postVideoNotificationOnMainThread(const char* name, bool value) {
    postHostEvent({"video", name, value ? "1" : "0"});
}
