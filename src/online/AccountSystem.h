// The player's account at the web service: a random account made on first need, and the tie
// of that account to the user's own name after the host's login dialog. The state lives in
// the encrypted store ("account", "token", "first_run", "is_login"); everything runs on the
// main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "online/AccountListener.h"
#include "online/ListenerList.h"

class AccountSystem : public AccountListener, public engine::Ref {
public:
    // Created on first use, never released.
    static AccountSystem* system();

    bool isLogin();
    bool firstRun();
    // With no account yet: asks the service for a random one and gives null. Otherwise the
    // stored name (points into the store; valid until the store changes).
    const char* getAccount();
    void showLogin();

    // From the host's login dialog, on the main thread. code > 0: ties the account to the
    // user (when name and password are both given), then tells every listener.
    void onLoginMessage(int code, const char* username, const char* password) override;

    void requestCreateAccount();
    // Ties `currentAccount` (may be empty) to the user. Supersedes any tie still waiting: only
    // the reply to the latest one is taken.
    void requestSyncAccount(const char* username, const char* password, const char* currentAccount);

    void saveAccount(const char* name, const char* token);
    void saveAccountLogin(const char* name);

    void addListener(AccountListener* listener);
    void removeListner(AccountListener* listener);

    // The user name of the tie awaiting its reply; empty when none.
    const std::string& pendingUsername() const { return _pendingUsername; }

    // The store keys.
    static constexpr const char* kAccountKey = "account";
    static constexpr const char* kTokenKey = "token";
    static constexpr const char* kFirstRunKey = "first_run";
    static constexpr const char* kIsLoginKey = "is_login";

private:
    AccountSystem() = default;
    void onResponseCreateAccount(const struct GatewayReply& reply);
    void onResponseSync(const struct GatewayReply& reply, std::uint64_t login, const std::string& username);

    ListenerList<AccountListener> _listeners;
    std::string _pendingUsername;
    std::uint64_t _latestLogin = 0; // numbers the ties; a reply carries the number of its own
};
