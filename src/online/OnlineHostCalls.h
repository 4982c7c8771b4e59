// The host calls the online clients make (the login dialog, the ad-network identifiers, the
// promotion links), through one table so that tests can record them without a Java host.
#pragma once

#include <functional>

struct OnlineHostCalls {
    std::function<void()> showLoginDialog;
    std::function<void(const char* name, const char* value)> resetAdsNetwork;
    std::function<void(const char* link)> promoteClick;

    // The table in use; filled with the Java bridge's calls.
    static OnlineHostCalls& current();
    // Back to the Java bridge's calls.
    static void reset();
};
