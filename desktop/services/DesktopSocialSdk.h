// The desktop social network: login always succeeds; shares and invitations succeed after
// a short delay, answered from a thread of their own and delivered on the main thread, the
// way the host's callbacks are.
#pragma once

#include <memory>
#include <mutex>
#include <set>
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

private:
    // What the queued answers may touch: only on the main thread, so it needs no lock.
    struct State {
        SocialListener* listener = nullptr;
        bool alive = true;
    };
    template <class Call> void answerNow(Call call);
    template <class Call> void answerLater(Call call);

    std::shared_ptr<State> _state = std::make_shared<State>();
    double _delay;
    bool _loggedIn = false;
    std::set<std::string> _permissions;
    std::vector<SocialFriend> _friends;
    std::mutex _workersMutex;
    std::vector<std::thread> _workers;
};
