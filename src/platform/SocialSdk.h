// The social network's SDK (login, permissions, shares, invitations, friend lists) and the
// listener it reports to. The SDK holds one listener at a time; callbacks arrive on the
// main thread.
#pragma once

#include <string>
#include <vector>

struct SocialShareInfo {
    enum class Kind { Link = 1, Photo = 2 };
    Kind kind = Kind::Link;
    std::string title;
    std::string text;
    std::string link;
    std::string image; // a file path for a photo, an address for a link preview
};

struct SocialFriend {
    std::string id;
    std::string name;
    std::string pictureUrl;
};

struct SocialUser {
    std::string id;
    std::string name;
    std::string email;
};

class SocialListener {
public:
    virtual ~SocialListener() = default;
    virtual void onInvitableFriends(const std::vector<SocialFriend>& friends) { (void)friends; }
    virtual void onLogin(bool ok, const std::string& message) {
        (void)ok;
        (void)message;
    }
    virtual void onSharedSuccess(const std::string& message) { (void)message; }
    virtual void onSharedFailed(const std::string& message) { (void)message; }
    virtual void onSharedCancel() {}
    virtual void onApiResult(const std::string& tag, const std::string& json) {
        (void)tag;
        (void)json;
    }
    virtual void onPermission(bool ok, const std::string& message) {
        (void)ok;
        (void)message;
    }
    virtual void onFetchFriends(bool ok, const std::string& message) {
        (void)ok;
        (void)message;
    }
    virtual void onInviteFriendsWithInviteIdsResult(bool ok, const std::string& message) {
        (void)ok;
        (void)message;
    }
    virtual void onInviteFriendsResult(bool ok, const std::string& message) {
        (void)ok;
        (void)message;
    }
    virtual void onUserInfo(const SocialUser& user) { (void)user; }
};

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual void initialize() = 0;

    // Replaces the listener (not owned).
    virtual void setListener(SocialListener* listener) = 0;
    // Clears the listener when it is `listener`; one that has already been replaced stays.
    virtual void removeListener(SocialListener* listener) = 0;

    virtual bool isLoggedIn() const = 0;
    virtual void login(const std::vector<std::string>& readPermissions) = 0;
    virtual void requestPublishPermissions(const std::vector<std::string>& permissions) = 0;
    virtual std::vector<std::string> getPermissions() const = 0;

    // Shares without a dialog.
    virtual void share(const SocialShareInfo& info) = 0;
    // Whether the dialog can be shown through the social network's own app.
    virtual bool canPresentDialog(const SocialShareInfo& info) const = 0;
    virtual void dialog(const SocialShareInfo& info) = 0;

    virtual void inviteFriends(const std::string& appLinkUrl, const std::string& previewImageUrl) = 0;
    virtual void fetchFriends() = 0;
    virtual std::vector<SocialFriend> getFriends() const = 0;
    virtual void requestInvitableFriends() = 0;
};
