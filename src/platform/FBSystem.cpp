// The social-network facade over the Java host and its listener list.
#include "platform/FBSystem.h"

#include <algorithm>

#include "engine/Log.h"
#include "platform/HostScreens.h"
#include "platform/JavaHostCalls.h"
#include "platform/PlatformServices.h"

// Sends rating, page and share requests to the Java host and passes the host's answers on to
// registered listeners. Both callbacks go through notify, which walks a copy of the listener list
// and checks it against the live one.
FBSystem* FBSystem::system() {
    static FBSystem* instance = [] {
        auto* created = new FBSystem;
        created->init();
        return created;
    }();
    return instance;
}

void FBSystem::init() {}

void FBSystem::showRate() {
    jniCallRateButton();
    PlatformServices::hostScreens().showPage(HostScreens::Page::Rating, "");
}

void FBSystem::showPage(const char* pageId) {
    jniShowFanpage(pageId);
    // A null page identifier becomes empty text, since building a std::string from a null pointer
    // is undefined.
    PlatformServices::hostScreens().showPage(HostScreens::Page::SocialPage, pageId ? pageId : "");
}

void FBSystem::showShareDialog(const char* link, const char* title, const char* caption,
                               const char* description, const char* picture) {
    jniShowShareDialog(link, title, caption, description, picture);
}

template <class Call> void FBSystem::notify(Call call) {
    // Callbacks may add or remove listeners, which would invalidate iteration over the live
    // vector. One added during the round waits for the next.
    const std::vector<FacebookListener*> snapshot = listeners;
    for (FacebookListener* listener : snapshot) {
        // Only the pointer is compared, so a destroyed listener is not touched. With A and B
        // registered, A removing B leaves B in the copy, but the search fails and B is skipped.
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) call(listener);
    }
}

void FBSystem::onLoginFinished(int code) {
    notify([code](FacebookListener* listener) { listener->onLoginFinished(code); });
}

void FBSystem::onShowShareDialog(int code, const char* text) {
    if (code != 0) {
        engine::debugLog("Error: %d", code);
    } else {
        engine::debugLog("OK: %s", text ? text : "");
    }
    notify([code, text](FacebookListener* listener) { listener->onShowShareDialog(code, text); });
}

void FBSystem::addListener(FacebookListener* listener) {
    listeners.push_back(listener);
}

void FBSystem::removeListener(FacebookListener* listener) {
    std::erase(listeners, listener);
}
