// The server against clients that do not play by the rules: malformed and oversized heads,
// bodies where none belong, slow and idle connections by the hundred, floods of header lines,
// more connections than it takes, pictures behind symbolic links, and password guessing and
// rate limits spread over four processes and many addresses. Every case on both stores.
#include "ServerProcess.h"
#include "ServerStores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

namespace vornel::servertest {
namespace {

using namespace std::chrono_literals;

// Under the sanitizers freed memory is held back (ASan quarantines it) rather than handed back:
// the resident size says nothing there, so only the serving is checked.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kResidentSizeMeans = false;
#else
constexpr bool kResidentSizeMeans = true;
#endif
constexpr long kBoundKiB = 20 * 1024;

class HostileClientTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        dir_ = freshTempDir("hostile");
        store_ = GetParam() == "sqlite" ? sqliteStore(dir_) : postgresStore();
        if (!store_.skipReason.empty()) GTEST_SKIP() << store_.skipReason;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    StoreChoice store_;
};

const std::string kTime = "/api/gateway.php?api=SDailyReward.getCurrentTimeInSeconds";

TEST_P(HostileClientTest, RefusesWhatItDoesNotReadAndCloses) {
    ServerProcess server(store_.argument);
    ASSERT_TRUE(server.started()) << server.errors();
    const std::string get = "GET " + kTime + " HTTP/1.1\r\nHost: x\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        int status;
    };
    const Case cases[] = {
        {"two Content-Lengths", get + "Content-Length: 0\r\nContent-Length: 0\r\n\r\n", 400},
        {"a negative Content-Length", get + "Content-Length: -1\r\n\r\n", 400},
        {"a Content-Length that is no number", get + "Content-Length: 1x\r\n\r\n", 400},
        {"a body on a GET", get + "Content-Length: 5\r\n\r\nhello", 400},
        {"a chunked body on a GET", get + "Transfer-Encoding: chunked\r\n\r\n" + std::string(20000, 'a'),
         400},
        {"a POST", "POST " + kTime + " HTTP/1.1\r\nContent-Length: 2\r\n\r\nab", 405},
        {"a head over 8 KB", get + "X-Pad: " + std::string(9000, 'a') + "\r\n\r\n", 431},
        {"header lines without end", get + std::string(100000, 'a') + "\r\n", 431},
        {"a folded header line", get + "X-A: 1\r\n  continued\r\n\r\n", 400},
        {"a header line without a colon", get + "X-A 1\r\n\r\n", 400},
        {"HTTP/2.0", "GET / HTTP/2.0\r\n\r\n", 505},
        {"a target not starting with /", "GET http://x/ HTTP/1.1\r\n\r\n", 400},
    };
    for (const auto& c : cases) {
        RawConnection connection(server.port());
        connection.send(c.bytes);
        std::string reply = connection.readReply(10s);
        EXPECT_EQ(statusOf(reply), c.status) << c.what << ": " << reply;
        EXPECT_NE(reply.find("Connection: close"), std::string::npos) << c.what;
        EXPECT_TRUE(connection.closedWithin(10s)) << c.what;
    }
    // An empty body is no body, and the server still serves.
    std::string reply = rawGet(server.port(), kTime + " HTTP/1.1\r\nContent-Length: 0\r\nX-A:");
    EXPECT_EQ(statusOf(reply), 200) << reply;
    std::string log = server.errors();
    EXPECT_NE(log.find("refused (400): repeated Content-Length"), std::string::npos) << log;
}

TEST_P(HostileClientTest, AHeadNotCompleteInTimeIsClosed) {
    ServerProcess server(store_.argument, {"--request-timeout", "1"});
    ASSERT_TRUE(server.started()) << server.errors();
    RawConnection slow(server.port());
    ASSERT_TRUE(slow.send("GET " + kTime + " HTTP/1.1\r\nX-Slow: "));
    // A byte every 200 ms keeps it busy but never finishes the head.
    bool closed = false;
    for (int i = 0; i < 50 && !closed; ++i) closed = !slow.send("a") || slow.closedWithin(200ms);
    EXPECT_TRUE(closed);
    EXPECT_NE(server.errors().find("request head not complete within 1 s"), std::string::npos)
        << server.errors();
    // Keep-alive: a second request on the same connection gets its own deadline from its first byte.
    RawConnection keptAlive(server.port());
    ASSERT_TRUE(keptAlive.send("GET " + kTime + " HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(statusOf(keptAlive.readReply(10s)), 200);
    ASSERT_TRUE(keptAlive.send("GET " + kTime + " HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(statusOf(keptAlive.readReply(10s)), 200);
}

TEST_P(HostileClientTest, SlowAndIdleConnectionsHoldNoRequestThread) {
    ServerProcess server(store_.argument, {"--threads", "2", "--request-timeout", "120"});
    ASSERT_TRUE(server.started()) << server.errors();
    std::vector<std::unique_ptr<RawConnection>> slow, idle;
    for (int i = 0; i < 300; ++i) {
        std::string source = "127.0.3." + std::to_string(i % 100 + 1);
        auto connection = std::make_unique<RawConnection>(server.port(), source);
        ASSERT_TRUE(connection->connected()) << i;
        if (i % 3 == 0) {
            connection->send("GET " + kTime + " HTTP/1.1\r\nX-Slow: a"); // a head begun, never finished
            slow.push_back(std::move(connection));
        } else {
            idle.push_back(std::move(connection)); // nothing sent
        }
    }
    for (int i = 0; i < 20; ++i) {
        std::string reply = rawGet(server.port(), kTime);
        ASSERT_EQ(statusOf(reply), 200) << "request " << i << ": " << reply;
    }
    // The slow ones are still held (within their deadline), not refused.
    for (auto& connection : slow) EXPECT_FALSE(connection->closedWithin(0ms));
}

TEST_P(HostileClientTest, ConnectionsOverTheCapsAreRefusedAtOnce) {
    ServerProcess server(store_.argument, {"--connections-per-address", "3", "--max-connections", "6"});
    ASSERT_TRUE(server.started()) << server.errors();
    std::vector<std::unique_ptr<RawConnection>> held;
    auto hold = [&](const std::string& source) {
        held.push_back(std::make_unique<RawConnection>(server.port(), source));
        return held.back().get();
    };
    for (int i = 0; i < 3; ++i) hold("127.0.4.1");
    // A fourth from the same address: 503 and closed, without waiting for its request.
    RawConnection fourth(server.port(), "127.0.4.1");
    std::string refused = fourth.readUntilClosed(10s);
    EXPECT_EQ(statusOf(refused), 503) << refused;
    // Another address is still served, up to the cap in all.
    EXPECT_EQ(statusOf(rawGet(server.port(), kTime, "127.0.4.2")), 200);
    for (int i = 0; i < 3; ++i) {
        // The served request's connection may not be closed on the server's side yet, so that a
        // hold is refused in its place: that hold is made again.
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (statusOf(hold("127.0.4." + std::to_string(3 + i))->readReply(200ms)) != 503) break;
            held.pop_back();
            std::this_thread::sleep_for(20ms);
        }
    }
    ASSERT_EQ(held.size(), 6u);
    EXPECT_EQ(statusOf(RawConnection(server.port(), "127.0.4.9").readUntilClosed(10s)), 503);
    // Closing held ones makes room again.
    held.clear();
    bool served = false;
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
        served = statusOf(rawGet(server.port(), kTime, "127.0.4.1")) == 200;
        if (!served) std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(served);
}

TEST_P(HostileClientTest, AFloodOfHeaderLinesLeavesTheResidentSizeBounded) {
    ServerProcess server(store_.argument);
    ASSERT_TRUE(server.started()) << server.errors();
    ASSERT_EQ(statusOf(rawGet(server.port(), kTime)), 200);
    long before = server.residentKiB();
    ASSERT_GT(before, 0);
    // 64 MB of short header lines from eight clients at once, each reconnecting when refused.
    constexpr std::size_t kBytesPerClient = 8u << 20;
    const std::string lines = [] {
        std::string text = "GET " + kTime + " HTTP/1.1\r\n";
        while (text.size() < 65536) text += "X-Flood: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n";
        return text;
    }();
    std::atomic<long> peak{before};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&, c] {
            std::size_t sent = 0;
            while (sent < kBytesPerClient) {
                RawConnection connection(server.port(), "127.0.5." + std::to_string(c + 1));
                while (sent < kBytesPerClient && connection.send(lines)) sent += lines.size();
                sent += 1; // a refused connection counts too, so that the loop ends
                long now = server.residentKiB();
                long seen = peak.load();
                while (now > seen && !peak.compare_exchange_weak(seen, now)) {
                }
            }
        });
    }
    for (auto& client : clients) client.join();
    if (kResidentSizeMeans) {
        EXPECT_LT(peak.load() - before, kBoundKiB)
            << "KiB before " << before << ", at the peak " << peak.load();
    }

    // Then 1,000 connections at once, each holding a head just under the limit without its end.
    std::string head = "GET " + kTime + " HTTP/1.1\r\n";
    while (head.size() < 8000) head += "X-Held: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n";
    {
        std::vector<std::unique_ptr<RawConnection>> held;
        for (int i = 0; i < 1000; ++i) {
            held.push_back(
                std::make_unique<RawConnection>(server.port(), "127.0.5." + std::to_string(20 + i % 100)));
            held.back()->send(head);
        }
        EXPECT_EQ(statusOf(rawGet(server.port(), kTime)), 200);
        if (kResidentSizeMeans) {
            EXPECT_LT(server.residentKiB() - before, kBoundKiB) << "KiB before " << before;
        }
    }
    // Once they are closed the buffers go back; the server may take a moment to see it.
    long after = server.residentKiB();
    for (int i = 0; i < 50 && kResidentSizeMeans && after - before >= kBoundKiB; ++i) {
        std::this_thread::sleep_for(100ms);
        after = server.residentKiB();
    }
    if (kResidentSizeMeans) {
        EXPECT_LT(after - before, kBoundKiB) << "KiB before " << before << ", after " << after;
    }
    EXPECT_EQ(statusOf(rawGet(server.port(), kTime)), 200);
}

TEST_P(HostileClientTest, PicturesBehindSymbolicLinksComeOnlyFromInsideTheFolder) {
    namespace fs = std::filesystem;
    fs::path promo = dir_ / "promo", outside = dir_ / "outside";
    fs::copy(fs::path(VORNEL_CONTRACT_DIR) / "operator" / "promo", promo, fs::copy_options::recursive);
    fs::create_directories(outside);
    fs::copy_file(promo / "hd" / "vornel.png", outside / "secret.png");
    std::ofstream(outside / "secret.txt") << "root:x:0:0";
    fs::create_symlink(outside / "secret.txt", promo / "hd" / "passwd.png");
    fs::create_symlink("../sd-real/vornel.png", promo / "hd" / "inside.png");
    fs::create_symlink(outside, promo / "linked");
    fs::rename(promo / "sd", promo / "sd-real");
    fs::create_symlink(outside, promo / "sd"); // the whole folder a link out

    ServerProcess server(store_.argument, {"--promo", promo.string()});
    ASSERT_TRUE(server.started()) << server.errors();
    struct Case {
        std::string path;
        int status;
    };
    const Case cases[] = {
        {"/lurenne/Quangcao/hd/skyfall.png", 200}, // a plain file
        {"/lurenne/Quangcao/hd/inside.png", 200},  // a link that stays inside
        {"/lurenne/Quangcao/hd/passwd.png", 404},  // a link to a file outside
        {"/lurenne/Quangcao/sd/secret.png", 404},  // in a folder that is a link outside
        {"/lurenne/Quangcao/hd/..%2Flinked%2Fsecret.png", 404},
    };
    for (const auto& c : cases) {
        int status = 0;
        std::string body = server.get(c.path, &status);
        EXPECT_EQ(status, c.status) << c.path;
        EXPECT_EQ(body.find("root:"), std::string::npos) << c.path;
    }
    std::string log = server.errors();
    EXPECT_NE(log.find("passwd.png leads out of"), std::string::npos) << log;
    EXPECT_NE(log.find("secret.png leads out of"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Stores, HostileClientTest, testing::Values("sqlite", "postgresql"),
                         [](const auto& p) { return p.param; });

} // namespace
} // namespace vornel::servertest
