// While one lives, the game's calls to the web service (the daily gift's time check on the gem
// balance's first use, the home scene's remote configuration) go to a loopback port where
// nothing listens, whatever runs at the build's default address or the environment names:
// their refusals change nothing, and no gift dialog opens over a scene under test. The service
// address from the environment wins over the stored setting, so this holds for any harness and
// its settings; the address it replaced comes back at the end.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/http/LoopbackServer.h"
#include "online/GatewayClient.h"

namespace online_test {

class ServiceCallsNowhere {
public:
    ServiceCallsNowhere() {
        if (const char* before = std::getenv(kName)) _before = before;
        const std::string nowhere =
            "http://127.0.0.1:" + std::to_string(testing_support::LoopbackServer::closedPort());
        ::setenv(kName, nowhere.c_str(), 1);
    }
    ~ServiceCallsNowhere() {
        if (_before)
            ::setenv(kName, _before->c_str(), 1);
        else
            ::unsetenv(kName);
    }
    ServiceCallsNowhere(const ServiceCallsNowhere&) = delete;
    ServiceCallsNowhere& operator=(const ServiceCallsNowhere&) = delete;

private:
    static constexpr const char* kName = GatewayClient::kBaseAddressEnvironment;
    std::optional<std::string> _before;
};

} // namespace online_test
