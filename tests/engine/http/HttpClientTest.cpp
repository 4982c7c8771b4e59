/*
 * Drives the HTTP client against loopback servers, with the test thread playing the frame loop. A
 * request goes out, its completion lands in the main-thread queue, and the callback runs only when
 * the test drains that queue. One helper waits for a completion to be queued without delivering
 * it; the other drains until a condition holds. The fixture marks the test thread as the main one
 * and destroys the client after each test, so no transfer or completion leaks into the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "LoopbackServer.h"
#include "engine/HttpClient.h"
#include "engine/MainThreadQueue.h"
#include "engine/UserDefault.h"
#include "engine/base/TempDir.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpClient;
using engine::HttpResponse;
using testing_support::LoopbackServer;

// Waits, without draining, until a completion sits in the main-thread queue.
bool waitForQueuedCompletion(std::chrono::milliseconds deadline = 10s) {
    auto end = std::chrono::steady_clock::now() + deadline;
    // Polls the count instead of draining, because a drain would run the callback and end the
    // state the caller wants: queued but not delivered.
    while (engine::MainThreadQueue::instance().pending() == 0) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Drains the main-thread queue, as the frame loop does, until `done` or the deadline.
bool runFramesUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = 10s) {
    auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        // The drain comes before the check because the callbacks that make the condition true run
        // inside it, on this thread. That is also why the tests can use plain bools and ints for
        // their flags.
        engine::MainThreadQueue::instance().drain();
        if (done()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { engine::MainThreadQueue::markMainThread(); }
    void TearDown() override {
        // Destroying the client first joins its worker, so no completion can be queued behind the
        // drain that follows.
        HttpClient::destroyInstance();
        engine::MainThreadQueue::instance().drain();
    }

    // Sends one GET and waits for its completion.
    HttpResponse fetch(const std::string& url, const std::string& tag = "tag") {
        HttpResponse got;
        bool done = false;
        HttpClient::getInstance()->get(url, tag, [&](HttpClient* client, HttpResponse* response) {
            EXPECT_EQ(client, HttpClient::getInstance());
            EXPECT_TRUE(engine::MainThreadQueue::isMainThread());
            // Copied inside the callback, so the result does not depend on how long the client
            // keeps its own response.
            got = *response;
            done = true;
        });
        EXPECT_TRUE(runFramesUntil([&] { return done; })) << "no completion for " << url;
        return got;
    }

    testing_support::TempDir _dir; // fresh settings: the time-outs are read from them
};

TEST_F(HttpClientTest, SuccessDeliversStatusBodyAndTagOnTheMainThread) {
    LoopbackServer server(LoopbackServer::answering(200, "1431648000"));
    std::string url = server.url("/api/gateway.php?api=SDailyReward.getCurrentTimeInSeconds");

    HttpResponse response = fetch(url, "daily");

    EXPECT_TRUE(response.succeeded);
    EXPECT_EQ(response.responseCode, 200);
    EXPECT_EQ(response.body, "1431648000");
    EXPECT_EQ(response.tag, "daily");
    EXPECT_EQ(response.url, url);
    EXPECT_EQ(response.error, "");
    // The list must hold exactly one line: the query string arrives unchanged and the request is
    // not sent twice.
    EXPECT_EQ(
        server.requestLines(),
        std::vector<std::string>{"GET /api/gateway.php?api=SDailyReward.getCurrentTimeInSeconds HTTP/1.1"});
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, CompletionWaitsForTheMainThreadQueue) {
    LoopbackServer server(LoopbackServer::answering(200, "x"));
    bool done = false;
    HttpClient::getInstance()->get(server.url(), "t", [&](HttpClient*, HttpResponse*) { done = true; });
    ASSERT_TRUE(waitForQueuedCompletion());
    // The completion is known to be queued by now, so a flag that is still false shows that
    // delivery depends on the drain and not on timing.
    EXPECT_FALSE(done) << "ran before the queue was drained";
    engine::MainThreadQueue::instance().drain();
    EXPECT_TRUE(done);
}

// An error status still carries the server's reply, unlike a request that never got one, which
// reports code 0 and an empty body.
TEST_F(HttpClientTest, ErrorStatusFailsButKeepsCodeAndBody) {
    LoopbackServer server(LoopbackServer::answering(404, "no such api"));
    HttpResponse response = fetch(server.url("/missing"));
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.responseCode, 404);
    EXPECT_EQ(response.body, "no such api");
    EXPECT_NE(response.error, "");
}

TEST_F(HttpClientTest, ABodyOverTheLimitFailsTheRequest) {
    // Set before the first fetch creates the client. The limit is inclusive: 1 MB is 1048576
    // bytes, so a body of 1048577 fails and one of exactly 1048576 arrives whole.
    engine::UserDefault::getInstance()->setIntegerForKey("http_max_body_mb", 1);
    LoopbackServer big(LoopbackServer::answering(200, std::string((1 << 20) + 1, 'x')));
    EXPECT_FALSE(fetch(big.url()).succeeded);
    LoopbackServer fits(LoopbackServer::answering(200, std::string(1 << 20, 'x')));
    EXPECT_EQ(fetch(fits.url()).body.size(), std::size_t{1} << 20);
}

TEST_F(HttpClientTest, UnreachableOrRefusedAddressesFail) {
    const std::string cases[] = {
        "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/", // refused
        "file:///etc/passwd",                                                     // not fetched at all
        "gopher://127.0.0.1/",
        "",
    };
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        // Even a URL that is never fetched must deliver a completion, or this call would wait out
        // its 10 s deadline and fail.
        HttpResponse response = fetch(url);
        EXPECT_FALSE(response.succeeded);
        EXPECT_EQ(response.responseCode, 0);
        EXPECT_NE(response.error, "");
        EXPECT_EQ(response.body, "");
    }
}

TEST_F(HttpClientTest, SilentServerTimesOutAfterTheConfiguredTime) {
    // In seconds, so 300 ms: far below the 10 s that fetch waits, which leaves the client's own
    // time-out to end the request.
    engine::UserDefault::getInstance()->setDoubleForKey("http_timeout", 0.3);
    LoopbackServer server(LoopbackServer::silent());
    HttpResponse response = fetch(server.url("/slow"));
    EXPECT_FALSE(response.succeeded);
    EXPECT_EQ(response.responseCode, 0);
    // Without its first letter the text matches both "Timed out" and "timed out".
    EXPECT_NE(response.error.find("imed out"), std::string::npos) << response.error;
}

// A callback target that the requests reach through a raw pointer. Its destructor cancels
// everything registered under its address, which is what makes that pointer valid whenever a
// callback runs.
struct Owner {
    explicit Owner(int* ran) : ran(ran) {}
    ~Owner() { HttpClient::getInstance()->cancelOwner(this); }
    void onRequestCompleted(HttpClient*, HttpResponse* response) {
        body = response->body; // touches the owner's memory: a use after free shows under ASan
        ++*ran;
    }
    int* ran;
    std::string body;
};

TEST_F(HttpClientTest, ReleasedOwnerIsNeverCalled) {
    LoopbackServer slow(LoopbackServer::answering(200, "late", 300ms));
    LoopbackServer fast(LoopbackServer::answering(200, "soon"));
    int ranReleased = 0;
    int ranKept = 0;
    auto* inFlight = new Owner(&ranReleased);  // released while the server still thinks
    auto* delivered = new Owner(&ranReleased); // released after its completion was queued
    Owner kept(&ranKept);
    auto* client = HttpClient::getInstance();
    auto bind = [](Owner* owner) {
        return [owner](HttpClient* c, HttpResponse* r) { owner->onRequestCompleted(c, r); };
    };
    // The last argument is the key that cancelOwner matches; the lambda's captured pointer alone
    // would tell the client nothing about ownership.
    client->get(slow.url("/a"), "a", bind(inFlight), inFlight);
    client->get(fast.url("/b"), "b", bind(delivered), delivered);
    // Shares the slow server with the first request, so its arrival shows that cancelling one
    // owner leaves another's requests alone.
    client->get(slow.url("/c"), "c", bind(&kept), &kept);

    ASSERT_TRUE(waitForQueuedCompletion()); // the fast reply, not yet delivered
    delete inFlight;
    delete delivered;

    ASSERT_TRUE(runFramesUntil([&] { return ranKept == 1; }));
    // Longer than the slow server's 300 ms delay.
    std::this_thread::sleep_for(400ms); // give a wrongly kept completion every chance to arrive
    engine::MainThreadQueue::instance().drain();
    EXPECT_EQ(ranReleased, 0);
    EXPECT_EQ(kept.body, "late");
    EXPECT_EQ(client->pendingCount(), 0u);
}

TEST_F(HttpClientTest, ShutdownWithATransferInFlightDropsItsCompletion) {
    LoopbackServer silent(LoopbackServer::silent());
    bool ran = false;
    HttpClient::getInstance()->get(silent.url(), "t", [&](HttpClient*, HttpResponse*) { ran = true; });
    // The server logs the request line before it falls silent, so a logged line proves that the
    // transfer is under way when the client is destroyed.
    ASSERT_TRUE(runFramesUntil([&] { return !silent.requestLines().empty(); }));

    HttpClient::destroyInstance(); // joins the worker; the silent server is still holding on
    engine::MainThreadQueue::instance().drain();
    EXPECT_FALSE(ran);

    LoopbackServer server(LoopbackServer::answering(200, "again"));
    EXPECT_EQ(fetch(server.url()).body, "again"); // a new client starts cleanly
}

} // namespace
