// Desktop social network stand-in.
#include "services/DesktopSocialSdk.h"

#include <chrono>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

// Plays a social network that agrees to everything. Requests change the local state at once, while
// their answers go through the main thread queue to the listener held in the shared _state.
// answerNow() posts directly; answerLater() posts from a thread that sleeps first. The listener is
// looked up on delivery, so an answer reaches whoever is registered by then, or nobody.
DesktopSocialSdk::DesktopSocialSdk(double answerDelaySeconds) : _delay(answerDelaySeconds) {}

DesktopSocialSdk::~DesktopSocialSdk() {
    // Cleared before the joins, since the threads still post their answers; those find the flag
    // down and do nothing.
    _state->alive = false;
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(_workersMutex);
        workers.swap(_workers);
    }
    // Joined outside the lock. Each join waits out the rest of that thread's sleep, up to half a
    // second with the default delay.
    for (std::thread& worker : workers) worker.join();
}

template <class Call> void DesktopSocialSdk::answerNow(Call call) {
    // The answer shares ownership of the state and doesn't capture this, so it can run after the
    // object is gone.
    engine::MainThreadQueue::instance().post([state = _state, call] {
        if (state->alive && state->listener) call(*state->listener);
    });
}

template <class Call> void DesktopSocialSdk::answerLater(Call call) {
    std::lock_guard<std::mutex> lock(_workersMutex);
    // The thread stays in the list after it finishes, until the destructor joins it.
    _workers.emplace_back([state = _state, call, delay = _delay] {
        std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        engine::MainThreadQueue::instance().post([state, call] {
            if (state->alive && state->listener) call(*state->listener);
        });
    });
}

void DesktopSocialSdk::initialize() {
    engine::debugLog("social: desktop stand-in ready");
}

void DesktopSocialSdk::setListener(SocialListener* listener) {
    _state->listener = listener;
}

void DesktopSocialSdk::removeListener(SocialListener* listener) {
    // Only the current listener is removed, so a late call from a replaced one doesn't unhook its
    // successor.
    if (_state->listener == listener) _state->listener = nullptr;
}

bool DesktopSocialSdk::isLoggedIn() const {
    return _loggedIn;
}

void DesktopSocialSdk::login(const std::vector<std::string>& readPermissions) {
    _loggedIn = true;
    // A set drops repeats, so getPermissions() returns each name once, in sorted order.
    _permissions.insert(readPermissions.begin(), readPermissions.end());
    engine::debugLog("social: logged in");
    answerNow([](SocialListener& listener) { listener.onLogin(true, "desktop login"); });
}

void DesktopSocialSdk::requestPublishPermissions(const std::vector<std::string>& permissions) {
    _permissions.insert(permissions.begin(), permissions.end());
    answerNow([](SocialListener& listener) { listener.onPermission(true, ""); });
}

std::vector<std::string> DesktopSocialSdk::getPermissions() const {
    return {_permissions.begin(), _permissions.end()};
}

void DesktopSocialSdk::share(const SocialShareInfo& info) {
    engine::debugLog("social: sharing \"%s\" (%s)", info.title.c_str(), info.image.c_str());
    // The title is copied into the answer, because the caller's info may be gone when the delay
    // ends.
    answerLater(
        [title = info.title](SocialListener& listener) { listener.onSharedSuccess("shared " + title); });
}

bool DesktopSocialSdk::canPresentDialog(const SocialShareInfo&) const {
    return true;
}

void DesktopSocialSdk::dialog(const SocialShareInfo& info) {
    engine::debugLog("social: share dialog for \"%s\" (%s)", info.title.c_str(), info.image.c_str());
    answerLater(
        [title = info.title](SocialListener& listener) { listener.onSharedSuccess("shared " + title); });
}

void DesktopSocialSdk::inviteFriends(const std::string& appLinkUrl, const std::string& previewImageUrl) {
    engine::debugLog("social: inviting friends to %s (%s)", appLinkUrl.c_str(), previewImageUrl.c_str());
    answerLater([](SocialListener& listener) { listener.onInviteFriendsResult(true, "5 friends invited"); });
}

void DesktopSocialSdk::fetchFriends() {
    // Filled before the answer is posted, so getFriends() has the list when the listener asks for
    // it.
    _friends = {{"1001", "Linh", ""}, {"1002", "Minh", ""}};
    answerNow([](SocialListener& listener) { listener.onFetchFriends(true, ""); });
}

std::vector<SocialFriend> DesktopSocialSdk::getFriends() const {
    return _friends;
}

void DesktopSocialSdk::requestInvitableFriends() {
    // This list travels inside the answer and leaves _friends untouched.
    answerNow([friends = std::vector<SocialFriend>{{"2001", "An", ""}, {"2002", "Binh", ""}}](
                  SocialListener& listener) { listener.onInvitableFriends(friends); });
}
