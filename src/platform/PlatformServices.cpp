// The installed SDKs, and the do-nothing stand-ins used when none is installed.
#include "platform/PlatformServices.h"

#include "platform/AnalyticsService.h"
#include "platform/ChartboostSdk.h"
#include "platform/HostScreens.h"
#include "platform/HostVideoView.h"
#include "platform/ReviewPrompt.h"
#include "platform/SocialSdk.h"
#include "platform/VungleSdk.h"

namespace {

// Gives callers a service object for each platform feature, whether or not an SDK is installed. A
// Slot holds the installed pointer; its getter returns that object or, when the pointer is null, a
// do-nothing one, so callers need no null check. The setters only store the pointer. A service
// should be installed before its first use, because calls made earlier reach the do-nothing object
// and are lost.
class AbsentAnalytics : public AnalyticsService {
public:
    void initialize() override {}
    void startSession() override {}
    void stopSession() override {}
    void logScreen(const std::string&) override {}
    void logEvent(const std::string&, const std::string&, const std::string&, int) override {}
    void dispatchHits() override {}
};

// Without an SDK nobody is logged in, and the friend and permission lists are empty. Requests such
// as login return without reaching a listener, so a caller must not depend on an answer.
class AbsentSocialSdk : public SocialSdk {
public:
    void initialize() override {}
    void setListener(SocialListener*) override {}
    void removeListener(SocialListener*) override {}
    bool isLoggedIn() const override { return false; }
    void login(const std::vector<std::string>&) override {}
    void requestPublishPermissions(const std::vector<std::string>&) override {}
    std::vector<std::string> getPermissions() const override { return {}; }
    void share(const SocialShareInfo&) override {}
    bool canPresentDialog(const SocialShareInfo&) const override { return false; }
    void dialog(const SocialShareInfo&) override {}
    void inviteFriends(const std::string&, const std::string&) override {}
    void fetchFriends() override {}
    std::vector<SocialFriend> getFriends() const override { return {}; }
    void requestInvitableFriends() override {}
};

class AbsentReviewPrompt : public ReviewPrompt {
public:
    void setTitle(const std::string&) override {}
    void setMessage(const std::string&) override {}
    void setCancelButtonTitle(const std::string&) override {}
    void setRateButtonTitle(const std::string&) override {}
    void setRateLaterButtonTitle(const std::string&) override {}
    void initialize() override {}
};

class AbsentVungleSdk : public VungleSdk {
public:
    void setListener(VungleListener*) override {}
    // False tells a caller not to offer a video, as playAd would do nothing and report no end.
    bool isAdPlayable() override { return false; }
    void playAd() override {}
};

class AbsentChartboostSdk : public ChartboostSdk {
public:
    void setListener(ChartboostListener*) override {}
    bool hasRewardedVideo(const std::string&) override { return false; }
    void showRewardedVideo(const std::string&) override {}
};

// A phone's host shows its screens itself.
class AbsentHostScreens : public HostScreens {
public:
    void showLeaderboard() override {}
    void showAchievements() override {}
    void showPage(Page, const std::string&) override {}
};

// A phone's host draws its video itself.
class AbsentHostVideoView : public HostVideoView {
public:
    void videoAsked() override {}
};

// Pairs an interface with its do-nothing class. Absent must derive from Service, as get returns
// either one through a Service reference.
template <class Service, class Absent> struct Slot {
    // Set to null at constant initialisation, so the slots work even while other files' static
    // objects are being built.
    Service* installed = nullptr;
    Service& get() {
        // One object per pair of template arguments, made on the first call and kept until exit.
        static Absent absent;
        return installed ? *installed : absent;
    }
};

Slot<AnalyticsService, AbsentAnalytics> gAnalytics;
Slot<SocialSdk, AbsentSocialSdk> gSocial;
Slot<ReviewPrompt, AbsentReviewPrompt> gReviewPrompt;
Slot<VungleSdk, AbsentVungleSdk> gVungle;
Slot<ChartboostSdk, AbsentChartboostSdk> gChartboost;
Slot<HostScreens, AbsentHostScreens> gHostScreens;
Slot<HostVideoView, AbsentHostVideoView> gHostVideoView;

} // namespace

AnalyticsService& PlatformServices::analytics() {
    return gAnalytics.get();
}
SocialSdk& PlatformServices::social() {
    return gSocial.get();
}
ReviewPrompt& PlatformServices::reviewPrompt() {
    return gReviewPrompt.get();
}
VungleSdk& PlatformServices::vungle() {
    return gVungle.get();
}
ChartboostSdk& PlatformServices::chartboost() {
    return gChartboost.get();
}

void PlatformServices::setAnalytics(AnalyticsService* service) {
    // The slot does not own the object: whoever installs it must keep it alive until it is
    // replaced, and null brings the do-nothing one back. The other setters work the same way.
    gAnalytics.installed = service;
}
void PlatformServices::setSocial(SocialSdk* sdk) {
    gSocial.installed = sdk;
}
void PlatformServices::setReviewPrompt(ReviewPrompt* prompt) {
    gReviewPrompt.installed = prompt;
}
void PlatformServices::setVungle(VungleSdk* sdk) {
    gVungle.installed = sdk;
}
void PlatformServices::setChartboost(ChartboostSdk* sdk) {
    gChartboost.installed = sdk;
}

HostScreens& PlatformServices::hostScreens() {
    return gHostScreens.get();
}

void PlatformServices::setHostScreens(HostScreens* screens) {
    // Takes effect at the next request, since ButtonPlatformSupport and FBSystem fetch the screens
    // anew for each call instead of keeping the reference.
    gHostScreens.installed = screens;
}

HostVideoView& PlatformServices::hostVideoView() {
    return gHostVideoView.get();
}

void PlatformServices::setHostVideoView(HostVideoView* view) {
    gHostVideoView.installed = view;
}
