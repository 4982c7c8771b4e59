// The desktop social network: login always succeeds; shares and invitations succeed after
// a short delay, answered from a thread of their own and delivered on the main thread, the
// way the host's callbacks are. Its answers are outside events (kind "social"): a recording
// keeps them, a replay delivers them without asking this stand-in, and on game time (the bot's
// runs) the delay is a number of frames instead of wall time.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/SocialSdk.h"

class DesktopSocialSdk : public SocialSdk {
public:
    explicit DesktopSocialSdk(double answerDelaySeconds = 0.5);
    // Waits for answers still on their way; those not delivered yet are dropped.
    ~DesktopSocialSdk() override;
    DesktopSocialSdk(const DesktopSocialSdk&) = delete;
    DesktopSocialSdk& operator=(const DesktopSocialSdk&) = delete;

    void initialize() override;
    void setListener(SocialListener* listener) override;
    void removeListener(SocialListener* listener) override;
    bool isLoggedIn() const override;
    void login(const std::vector<std::string>& readPermissions) override;
    void requestPublishPermissions(const std::vector<std::string>& permissions) override;
    std::vector<std::string> getPermissions() const override;
    void share(const SocialShareInfo& info) override;
    bool canPresentDialog(const SocialShareInfo& info) const override;
    void dialog(const SocialShareInfo& info) override;
    void inviteFriends(const std::string& appLinkUrl, const std::string& previewImageUrl) override;
    void fetchFriends() override;
    std::vector<SocialFriend> getFriends() const override;
    void requestInvitableFriends() override;

    // The delayed answers come this many frames later instead of after the wall-clock delay;
    // 0: wall time again.
    void answerOnGameTime(unsigned long long frames) { _delayFrames = frames; }

private:
    // What the delivered answers may touch: only on the main thread, so it needs no lock; but a
    // delayed answer's thread also asks whether the stand-in is still there.
    struct State {
        SocialListener* listener = nullptr;
        std::atomic<bool> alive = true;
    };
    void answerNow(std::vector<std::string> words);
    void answerLater(std::vector<std::string> words);
    static void deliver(State& state, const std::vector<std::string>& words);

    std::shared_ptr<State> _state = std::make_shared<State>();
    double _delay;
    unsigned long long _delayFrames = 0;
    bool _loggedIn = false;
    std::set<std::string> _permissions;
    std::vector<SocialFriend> _friends;
    std::mutex _workersMutex;
    std::vector<std::thread> _workers;
};
