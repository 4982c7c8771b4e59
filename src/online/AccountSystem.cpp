// Account creation and the login tie over the gateway.
#include "online/AccountSystem.h"

#include "engine/Log.h"
#include "online/GatewayClient.h"
#include "online/GatewayReplies.h"
#include "online/OnlineHostCalls.h"
#include "persistence/DataEncrypt.h"

// Keeps the player's account in the encrypted store and asks the gateway for its two changes:
// creating a random account and tying it to a user name. A request goes out through GatewayClient
// and its reply comes back to an onResponse method, which checks it against the stored flags
// before saving. The first_run flag decides whether getAccount reads the store or starts a
// request, and both save methods clear it. Ties are numbered by _latestLogin so that a late reply
// cannot act for a newer login.
AccountSystem* AccountSystem::system() {
    static AccountSystem* instance = new AccountSystem();
    return instance;
}

bool AccountSystem::isLogin() {
    return DataEncrypt::share()->getBoolForKey(kIsLoginKey, false);
}

// The default of true makes a store that lacks the key count as a first run, so getAccount asks
// for an account instead of reading an absent name.
bool AccountSystem::firstRun() {
    return DataEncrypt::share()->getBoolForKey(kFirstRunKey, true);
}

const char* AccountSystem::getAccount() {
    if (firstRun()) {
        requestCreateAccount();
        return nullptr;
    }
    return DataEncrypt::share()->getCStringForKey(kAccountKey);
}

void AccountSystem::showLogin() {
    if (OnlineHostCalls::current().showLoginDialog) OnlineHostCalls::current().showLoginDialog();
}

void AccountSystem::onLoginMessage(int code, const char* username, const char* password) {
    if (code > 0) {
        if (username && *username && password && *password) {
            // Copied now: the store may change before the reply, and getAccount may give null.
            const char* current = getAccount();
            const std::string currentAccount = current ? current : "";
            requestSyncAccount(username, password, currentAccount.c_str());
        } else {
            engine::debugLog("login without a user name or password: nothing to tie");
        }
    }
    _listeners.forEach(
        [&](AccountListener* listener) { listener->onLoginMessage(code, username, password); });
}

void AccountSystem::requestCreateAccount() {
    GatewayClient::send(GatewayClient::url("SUser.getrandom"), "SUser.getrandom", GatewayClient::Body::Json,
                        [this](const GatewayReply& reply) { onResponseCreateAccount(reply); });
}

void AccountSystem::requestSyncAccount(const char* username, const char* password,
                                       const char* currentAccount) {
    const std::string name = username ? username : "";
    // The name is checked before the counter moves, so a refused name leaves a tie already waiting
    // in force. It also has to be storable, since saveAccountLogin writes it as the account.
    if (!gateway::isSafeName(name)) {
        engine::debugLog("login name not usable as an account name: nothing to tie");
        return;
    }
    _pendingUsername = name;
    // With login 1 still waiting, a second one takes number 2; when reply 1 arrives, 1 differs
    // from 2 and onResponseSync drops it.
    const std::uint64_t login = ++_latestLogin;
    const std::string url =
        GatewayClient::url("SUser.synch", {{"user_random", currentAccount ? currentAccount : ""},
                                           {"username", name},
                                           {"password", password ? password : ""},
                                           {"gameID", GatewayClient::kGameId}});
    GatewayClient::send(
        url, "SUser.synch", GatewayClient::Body::Json,
        [this, login, name](const GatewayReply& reply) { onResponseSync(reply, login, name); });
}

void AccountSystem::onResponseCreateAccount(const GatewayReply& reply) {
    // Each getAccount call on a first run sends its own request. The first usable reply clears
    // first_run, so a later one stops here and cannot replace the account.
    if (!reply.ok() || !firstRun()) return;
    const auto account = gateway::readRandomAccount(reply.json);
    if (!account) {
        engine::debugLog("SUser.getrandom: no usable account in the reply");
        return;
    }
    saveAccount(account->name.c_str(), account->token.c_str());
}

void AccountSystem::onResponseSync(const GatewayReply& reply, std::uint64_t login,
                                   const std::string& username) {
    if (login != _latestLogin) return; // a later login has replaced this one
    if (isLogin()) return;
    const bool tied = reply.ok() && gateway::readSyncReply(reply.json);
    if (tied) {
        // Saved before the listeners are told, so one that calls isLogin or getAccount from
        // onLoginSynced already sees the tied account.
        saveAccountLogin(username.c_str());
        _pendingUsername.clear();
    } else if (reply.ok()) {
        engine::debugLog("SUser.synch: the service refused the login");
    }
    _listeners.forEach([&](AccountListener* listener) { listener->onLoginSynced(tied); });
}

void AccountSystem::saveAccount(const char* name, const char* token) {
    DataEncrypt* store = DataEncrypt::share();
    store->setStringForKey(kAccountKey, name ? name : "");
    store->setStringForKey(kTokenKey, token ? token : "");
    store->setBoolForKey(kFirstRunKey, false);
    store->save();
}

void AccountSystem::saveAccountLogin(const char* name) {
    DataEncrypt* store = DataEncrypt::share();
    store->setStringForKey(kAccountKey, name ? name : "");
    // Also shuts out a random account still on its way: onResponseCreateAccount ignores its reply
    // once first_run is false.
    store->setBoolForKey(kFirstRunKey, false);
    store->setBoolForKey(kIsLoginKey, true);
    store->save();
}

void AccountSystem::addListener(AccountListener* listener) {
    _listeners.add(listener);
}

void AccountSystem::removeListner(AccountListener* listener) {
    _listeners.remove(listener);
}
