// Delivery of the host's answers.
#include "platform/HostEvents.h"

#include <cstdlib>
#include <mutex>
#include <utility>

#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/OutsideWorld.h"
#include "engine/Ref.h"
#include "platform/FBSystem.h"
#include "platform/JavaCallbacks.h"

namespace {

// Turns the host's answers into outside events and delivers them. An answer is posted as a list of
// words under one kind; the handler later picks a branch by the first word and the word count,
// then raises a notification, forwards a login or tells FBSystem. Both posting functions install
// the handler first, so neither queues an event without one.
constexpr const char* kHostKind = "host";

int number(const std::string& word) {
    return std::atoi(word.c_str());
}

void deliverHostEvent(const engine::OutsideEvent& event) {
    const std::vector<std::string>& w = event.words;
    if (w.empty()) return;
    // The words "video", "EVENT_REWARD_WATCH_VIDEO", "1" raise the notification named by the
    // second word with a true box; a third word other than "1" gives false.
    if (w[0] == "video" && w.size() == 3) {
        engine::debugLog("host: %s %s at frame %llu", w[1].c_str(), w[2].c_str(),
                         engine::OutsideWorld::instance().frame());
        // The box is made on the main thread: the autorelease pool belongs to it.
        engine::NotificationCenter::getInstance()->postNotification(w[1], engine::Bool::create(w[2] == "1"));
    } else if (w[0] == "login" && w.size() == 4) {
        // Only a positive code carries a user name and password. Zero or below forwards null for
        // both, so a forwarder must check the code before reading them.
        const int code = number(w[1]);
        if (code > 0)
            forwardLoginMessage(code, w[2].c_str(), w[3].c_str());
        else
            forwardLoginMessage(code, nullptr, nullptr);
    } else if (w[0] == "fb-login" && w.size() == 2) {
        FBSystem::system()->onLoginFinished(number(w[1]));
    } else if (w[0] == "share" && w.size() == 2) {
        engine::debugLog("code = %d", number(w[1]));
    } else if ((w[0] == "achievement" || w[0] == "score") && w.size() == 1) {
        // Nothing to do: the host has shown its page.
    } else {
        engine::debugLog("host: an answer \"%s\" of no known form; dropped", w[0].c_str());
    }
}

} // namespace

void installHostEvents() {
    static std::once_flag once;
    // Posting is allowed from any thread, so two first calls can meet here; call_once lets one set
    // the handler while the other waits.
    std::call_once(once, [] { engine::OutsideWorld::instance().setHandler(kHostKind, deliverHostEvent); });
}

void postHostEvent(std::vector<std::string> words) {
    installHostEvents();
    engine::OutsideWorld::instance().post({kHostKind, std::move(words)});
}

void postHostEventAfter(unsigned long long frames, std::vector<std::string> words) {
    installHostEvents();
    engine::OutsideWorld::instance().postAfter(frames, {kHostKind, std::move(words)});
}
