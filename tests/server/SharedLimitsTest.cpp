// The limits every process on one store shares: four processes on four loopback ports, requests
// spread over them, give one address the same rate limit as one process, and lock an account
// after failed passwords from any address while the player's own installation still logs in.
#include "ServerProcess.h"
#include "ServerStores.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace vornel::servertest {
namespace {

using namespace std::chrono_literals;

class SharedLimitsTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        dir_ = freshTempDir("limits");
        store_ = GetParam() == "sqlite" ? sqliteStore(dir_) : postgresStore();
        if (!store_.skipReason.empty()) GTEST_SKIP() << store_.skipReason;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Four processes on one store, each on a port of its own.
    void startFour(const std::vector<std::string>& extra) {
        for (int i = 0; i < 4; ++i) {
            servers_.push_back(std::make_unique<ServerProcess>(store_.argument, extra));
            ASSERT_TRUE(servers_.back()->started()) << servers_.back()->errors();
        }
    }
    // Request `n` goes to process n % 4, from `source`.
    Json::Value gateway(int n, const std::string& query, const std::string& source) {
        std::string reply =
            rawGet(servers_[static_cast<std::size_t>(n % 4)]->port(), "/api/gateway.php?" + query, source);
        return parseJson(bodyOf(reply));
    }

    std::filesystem::path dir_;
    StoreChoice store_;
    std::vector<std::unique_ptr<ServerProcess>> servers_;
};

TEST_P(SharedLimitsTest, OneAddressGetsTheSameRateLimitFromFourProcessesAsFromOne) {
    ASSERT_NO_FATAL_FAILURE(startFour({"--rate-limit", "5"}));
    std::string source = "127.0.6." + std::to_string(1 + std::stoi(uniqueTag(2), nullptr, 16) % 200);
    int allowed = 0;
    for (int n = 0; n < 12; ++n) allowed += gateway(n, "api=SUser.getrandom", source)["status"].asInt();
    EXPECT_EQ(allowed, 5);
    // Another address has a limit of its own; reads are not limited.
    EXPECT_EQ(gateway(0, "api=SUser.getrandom", "127.0.7.1")["status"].asInt(), 1);
    EXPECT_TRUE(gateway(1, "api=SHighScore.get&gameID=g1", source).isArray());
}

TEST_P(SharedLimitsTest, FailedPasswordsFromManyAddressesLockTheAccountButNotItsInstallation) {
    ASSERT_NO_FATAL_FAILURE(startFour({"--rate-limit", "0"}));
    std::string user = "u" + uniqueTag(10);
    std::string install = gateway(0, "api=SUser.getrandom", "127.0.0.1")["user_name"].asString();
    std::string other = gateway(1, "api=SUser.getrandom", "127.0.0.1")["user_name"].asString();
    auto synch = [&](int n, const std::string& random, const std::string& password,
                     const std::string& source) {
        return gateway(n,
                       "api=SUser.synch&user_random=" + random + "&username=" + user +
                           "&password=" + password + "&gameID=g1",
                       source)["status"]
            .asInt();
    };
    ASSERT_EQ(synch(0, install, "right", "127.0.0.1"), 1); // the account, and its installation tied to it

    // Three wrong guesses, each from another address and process, lock the account.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(synch(n, "", "wrong", "127.0.8." + std::to_string(n + 1)), 0);
    EXPECT_EQ(synch(3, "", "right", "127.0.8.9"), 0) << "locked for every address";
    EXPECT_EQ(synch(0, other, "right", "127.0.8.9"), 0)
        << "an installation not tied to the account is not known";
    EXPECT_EQ(synch(1, install, "right", "127.0.8.9"), 1) << "the player's own installation still logs in";
    // The lock lasts 1 s after the third failure; then the right password is let through again.
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(synch(2, "", "right", "127.0.8.1"), 1);
    std::string log;
    for (auto& server : servers_) log += server->errors();
    EXPECT_NE(log.find("locked for 1 s after 3 failed passwords"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Stores, SharedLimitsTest, testing::Values("sqlite", "postgresql"),
                         [](const auto& p) { return p.param; });

} // namespace
} // namespace vornel::servertest
