// Told when the host's login dialog has finished.
#pragma once

class AccountListener {
public:
    virtual ~AccountListener() = default;
    // code > 0: the dialog produced a user name and a password; otherwise both are null.
    virtual void onLoginMessage(int code, const char* username, const char* password) {
        (void)code;
        (void)username;
        (void)password;
    }
    // The service's answer to the tie that followed a login: false when it refused or could
    // not be reached (a later login's tie replaces an earlier one's answer).
    virtual void onLoginSynced(bool succeeded) { (void)succeeded; }
};
