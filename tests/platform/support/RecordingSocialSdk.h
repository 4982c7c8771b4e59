// A social SDK that records its calls and answers nothing by itself: a test plays the SDK's
// part by calling the listener (listener()) with what the SDK would report.
#pragma once

#include <string>
#include <vector>

#include "platform/SocialSdk.h"

// Requests are only written to calls; they change none of the answers. A login, for instance,
// leaves loggedIn and permissions as they were, so a test sets those fields itself before or after
// the call.
class RecordingSocialSdk : public SocialSdk {
public:
    void initialize() override { calls.push_back("initialize"); }
    void setListener(SocialListener* l) override { _listener = l; }
    void removeListener(SocialListener* l) override {
        // Only the current listener can unregister itself; a late removal by a former one leaves
        // its successor in place.
        if (_listener == l) _listener = nullptr;
    }
    bool isLoggedIn() const override { return loggedIn; }
    void login(const std::vector<std::string>& readPermissions) override {
        calls.push_back("login " + join(readPermissions));
    }
    void requestPublishPermissions(const std::vector<std::string>& permissions) override {
        calls.push_back("requestPublishPermissions " + join(permissions));
    }
    std::vector<std::string> getPermissions() const override { return permissions; }
    // "share <kind>|<title>|<image>"
    void share(const SocialShareInfo& info) override { calls.push_back("share " + describe(info)); }
    // The question is not recorded, so calls holds the dialogs requested and not the checks before
    // them.
    bool canPresentDialog(const SocialShareInfo&) const override { return canPresent; }
    void dialog(const SocialShareInfo& info) override { calls.push_back("dialog " + describe(info)); }
    void inviteFriends(const std::string& appLinkUrl, const std::string& previewImageUrl) override {
        calls.push_back("inviteFriends " + appLinkUrl + "|" + previewImageUrl);
    }
    void fetchFriends() override { calls.push_back("fetchFriends"); }
    std::vector<SocialFriend> getFriends() const override { return friends; }
    void requestInvitableFriends() override { calls.push_back("requestInvitableFriends"); }

    // Null until a listener is set and again after it is removed, so a test must have one
    // registered before it calls through this pointer. The listener is not owned.
    SocialListener* listener() const { return _listener; }

    std::vector<std::string> calls;
    bool loggedIn = false;
    bool canPresent = true;
    std::vector<std::string> permissions;
    std::vector<SocialFriend> friends;

private:
    static std::string join(const std::vector<std::string>& items) {
        std::string out;
        // The comma goes in only once there is text before it: "email" and "user_friends" become
        // "email,user_friends", and an empty list gives an empty string.
        for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
        return out;
    }
    static std::string describe(const SocialShareInfo& info) {
        // The kind is written as the number of its enumerator, so reordering the enum changes the
        // expected strings.
        return std::to_string(static_cast<int>(info.kind)) + "|" + info.title + "|" + info.image;
    }
    SocialListener* _listener = nullptr;
};
