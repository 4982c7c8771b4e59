// Desktop social network stand-in.
#include "services/DesktopSocialSdk.h"

#include <chrono>

#include "engine/Log.h"
#include "engine/OutsideWorld.h"

namespace {

// Plays the social network by itself: a request is answered with a fixed success, written as a
// list of words and posted to OutsideWorld. The handler set in the constructor takes the words
// back and deliver turns them into a listener call. Login, permission and friend answers are
// posted at once, while shares, dialogs and invitations wait for some frames or on a worker
// thread. The handler and the workers share the State block rather than the object, and its alive
// flag tells them when the object is going away.
constexpr const char* kSocialKind = "social";

bool replaying() {
    return engine::OutsideWorld::instance().isReplaying();
}

} // namespace

DesktopSocialSdk::DesktopSocialSdk(double answerDelaySeconds) : _delay(answerDelaySeconds) {
    engine::OutsideWorld::instance().setHandler(
        kSocialKind, [state = _state](const engine::OutsideEvent& event) { deliver(*state, event.words); });
}

DesktopSocialSdk::~DesktopSocialSdk() {
    // Cleared before anything else, so a worker that wakes during the joins below posts nothing
    // and an answer already queued is dropped by deliver.
    _state->alive = false;
    engine::OutsideWorld::instance().setHandler(kSocialKind, nullptr);
    std::vector<std::thread> workers;
    {
        // The threads are moved out under the lock and joined without it. A joinable std::thread
        // may not be destroyed, so each is waited for, which can take up to the whole answer
        // delay.
        std::lock_guard<std::mutex> lock(_workersMutex);
        workers.swap(_workers);
    }
    for (std::thread& worker : workers) worker.join();
}

// Every answer as words: the call, then whether it went well and its message (or, for the
// invitable friends, their ids and names in pairs).
void DesktopSocialSdk::deliver(State& state, const std::vector<std::string>& w) {
    // The empty list must be ruled out here, because the call's name is read from w[0] below.
    if (!state.alive || !state.listener || w.empty()) return;
    SocialListener& listener = *state.listener;
    // Missing words read as failure and an empty message. {"login", "1", "desktop login"} becomes
    // onLogin(true, "desktop login").
    const bool ok = w.size() > 1 && w[1] == "1";
    const std::string message = w.size() > 2 ? w[2] : "";
    if (w[0] == "login")
        listener.onLogin(ok, message);
    else if (w[0] == "permission")
        listener.onPermission(ok, message);
    else if (w[0] == "shared")
        listener.onSharedSuccess(message);
    else if (w[0] == "invite")
        listener.onInviteFriendsResult(ok, message);
    else if (w[0] == "friends")
        listener.onFetchFriends(ok, message);
    else if (w[0] == "invitable") {
        std::vector<SocialFriend> friends;
        // Pairs start at index 1: with five words, i is 1 and then 3, giving two friends. An id at
        // the end without a name is left out.
        for (std::size_t i = 1; i + 1 < w.size(); i += 2) friends.push_back({w[i], w[i + 1], ""});
        listener.onInvitableFriends(friends);
    } else {
        engine::debugLog("social: an answer \"%s\" of no known form; dropped", w[0].c_str());
    }
}

void DesktopSocialSdk::answerNow(std::vector<std::string> words) {
    // A replay's answers are in its recording.
    if (replaying()) return;
    engine::OutsideWorld::instance().post({kSocialKind, std::move(words)});
}

void DesktopSocialSdk::answerLater(std::vector<std::string> words) {
    if (replaying()) return;
    if (_delayFrames > 0) {
        engine::OutsideWorld::instance().postAfter(_delayFrames, {kSocialKind, std::move(words)});
        return;
    }
    std::lock_guard<std::mutex> lock(_workersMutex);
    // The thread gets copies of all it needs and no pointer to this object. It is mutable so the
    // words can be moved on, and it is kept in _workers for the destructor to join.
    _workers.emplace_back([state = _state, words = std::move(words), delay = _delay]() mutable {
        std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        if (state->alive) engine::OutsideWorld::instance().post({kSocialKind, std::move(words)});
    });
}

void DesktopSocialSdk::initialize() {
    engine::debugLog("social: desktop stand-in ready");
}

void DesktopSocialSdk::setListener(SocialListener* listener) {
    _state->listener = listener;
}

void DesktopSocialSdk::removeListener(SocialListener* listener) {
    // Only the current listener is cleared, so a late removal by an earlier one leaves its
    // successor in place.
    if (_state->listener == listener) _state->listener = nullptr;
}

bool DesktopSocialSdk::isLoggedIn() const {
    return _loggedIn;
}

void DesktopSocialSdk::login(const std::vector<std::string>& readPermissions) {
    // The login state and permissions change at once, in a replay too; only the answer is left out
    // there.
    _loggedIn = true;
    _permissions.insert(readPermissions.begin(), readPermissions.end());
    engine::debugLog("social: logged in");
    answerNow({"login", "1", "desktop login"});
}

void DesktopSocialSdk::requestPublishPermissions(const std::vector<std::string>& permissions) {
    _permissions.insert(permissions.begin(), permissions.end());
    answerNow({"permission", "1", ""});
}

std::vector<std::string> DesktopSocialSdk::getPermissions() const {
    return {_permissions.begin(), _permissions.end()};
}

void DesktopSocialSdk::share(const SocialShareInfo& info) {
    engine::debugLog("social: sharing \"%s\" (%s)", info.title.c_str(), info.image.c_str());
    answerLater({"shared", "1", "shared " + info.title});
}

bool DesktopSocialSdk::canPresentDialog(const SocialShareInfo&) const {
    return true;
}

void DesktopSocialSdk::dialog(const SocialShareInfo& info) {
    engine::debugLog("social: share dialog for \"%s\" (%s)", info.title.c_str(), info.image.c_str());
    answerLater({"shared", "1", "shared " + info.title});
}

void DesktopSocialSdk::inviteFriends(const std::string& appLinkUrl, const std::string& previewImageUrl) {
    engine::debugLog("social: inviting friends to %s (%s)", appLinkUrl.c_str(), previewImageUrl.c_str());
    answerLater({"invite", "1", "5 friends invited"});
}

void DesktopSocialSdk::fetchFriends() {
    // Filled before the answer goes out, so getFriends has the list when onFetchFriends arrives.
    // Assigning rather than appending keeps repeated calls from doubling it.
    _friends = {{"1001", "Linh", ""}, {"1002", "Minh", ""}};
    answerNow({"friends", "1", ""});
}

std::vector<SocialFriend> DesktopSocialSdk::getFriends() const {
    return _friends;
}

void DesktopSocialSdk::requestInvitableFriends() {
    answerNow({"invitable", "2001", "An", "2002", "Binh"});
}
