// Shared set-up of the online tests: a headless harness over the game's resources, a fresh
// store, the gateway pointed at a loopback server, short time-outs, the host calls recorded,
// and waiting for replies in real time while frames run.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GatewayTestServer.h"
#include "app/ShellTestSupport.h"
#include "engine/HttpClient.h"
#include "engine/UserDefault.h"
#include "online/GatewayClient.h"
#include "online/OnlineHostCalls.h"
#include "online/PromoSystem.h"
#include "persistence/DataEncrypt.h"
#include "platform/PlatformSettings.h"

namespace online_test {

// What the clients asked of the host, one line per call.
struct HostRecorder {
    std::vector<std::string> loginDialogs;
    std::vector<std::pair<std::string, std::string>> adsNetwork;
    std::vector<std::string> promoteClicks;

    void install() {
        OnlineHostCalls& calls = OnlineHostCalls::current();
        calls.showLoginDialog = [this] { loginDialogs.push_back("loginButton"); };
        calls.resetAdsNetwork = [this](const char* name, const char* value) {
            adsNetwork.emplace_back(name ? name : "<null>", value ? value : "<null>");
        };
        calls.promoteClick = [this](const char* link) { promoteClicks.push_back(link ? link : "<null>"); };
    }
};

class OnlineTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ::unsetenv(GatewayClient::kBaseAddressEnvironment);
        DataEncrypt::share()->createNewData();
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        settings->setDoubleForKey("http_connect_timeout", 2.0);
        settings->setDoubleForKey("http_timeout", 2.0);
        PromoSystem::system()->setCatalogue({});
        host.install();
        // Nothing listens here: a test that forgets its server fails fast and reaches no one.
        useBase("http://127.0.0.1:" + std::to_string(GatewayTestServer::closedPort()));
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        OnlineHostCalls::reset();
        PromoSystem::system()->setCatalogue({});
        engine::UserDefault::getInstance()->deleteValueForKey(PlatformSettings::webServiceAddressKey);
        engine::UserDefault::getInstance()->deleteValueForKey(PromoSystem::kLastUpdateKey);
        ShellTest::TearDown();
    }

    // The store's saves reach the disk through its background writer: wait for it first.
    static std::vector<std::uint8_t> readFile(const std::string& path) {
        DataEncrypt::flushSaves();
        return engine::FileUtils::getInstance()->getDataFromFile(path);
    }
    static std::string writable() { return engine::FileUtils::getInstance()->getWritablePath(); }

    void useServer(const GatewayTestServer& server) {
        engine::UserDefault::getInstance()->setStringForKey(PlatformSettings::webServiceAddressKey,
                                                            server.base());
    }
    void useBase(const std::string& base) {
        engine::UserDefault::getInstance()->setStringForKey(PlatformSettings::webServiceAddressKey, base);
    }

    // Runs frames, in real time, until `done` or the deadline.
    bool waitFor(const std::function<bool()>& done,
                 std::chrono::milliseconds deadline = std::chrono::seconds(8)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            harness.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Until every request sent so far has been answered and handled.
    bool settle(std::chrono::milliseconds deadline = std::chrono::seconds(8)) {
        const bool done =
            waitFor([] { return engine::HttpClient::getInstance()->pendingCount() == 0; }, deadline);
        harness.step();
        return done;
    }

    static std::string stored(const char* key) {
        return DataEncrypt::share()->getStringForKey(key, "<absent>");
    }

    HostRecorder host;
};

} // namespace online_test
