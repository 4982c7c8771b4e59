// Posting of the boxed-bool notifications through the main-thread queue.
#include "platform/VideoNotifications.h"

#include <string>

#include "engine/MainThreadQueue.h"
#include "engine/NotificationCenter.h"
#include "engine/Ref.h"

void postVideoNotificationOnMainThread(const char* name, bool value) {
    // The box is made on the main thread too: the autorelease pool belongs to it.
    engine::MainThreadQueue::instance().post([notification = std::string(name), value] {
        engine::NotificationCenter::getInstance()->postNotification(notification,
                                                                    engine::Bool::create(value));
    });
}
