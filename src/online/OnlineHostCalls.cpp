// The online clients' host calls, by default the Java bridge's.
#include "online/OnlineHostCalls.h"

#include "platform/ButtonPlatformSupport.h"
#include "platform/JavaHostCalls.h"

namespace {

// Fills one process-wide table with wrappers around the platform calls; reset() assigns into that
// same table, so a reference obtained from current() stays valid and sees the new calls.
OnlineHostCalls bridgeCalls() {
    return OnlineHostCalls{
        .showLoginDialog = [] { jniShowLoginDialog(); },
        .resetAdsNetwork = [](const char* name, const char* value) { jniCallResetAdsNetwork(name, value); },
        .promoteClick = [](const char* link) { ButtonPlatformSupport::showItuneApp(link); }};
}

} // namespace

OnlineHostCalls& OnlineHostCalls::current() {
    static OnlineHostCalls calls = bridgeCalls();
    return calls;
}

void OnlineHostCalls::reset() {
    current() = bridgeCalls();
}
