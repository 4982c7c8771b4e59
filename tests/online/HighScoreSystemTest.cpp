// The table fetch against a loopback service and its faults: every fault reaches the listeners
// as a failure or as an empty table, and the game carries on.
#include <gmock/gmock.h>

#include "OnlineTestSupport.h"
#include "online/HighScoreSystem.h"

namespace {

using online_test::GatewayTestServer;
using online_test::Replies;
using online_test::Reply;

// Runs the table client against a server built in each test and judges it by what one recording
// listener receives. The fixture registers that listener with the shared HighScoreSystem before a
// test and takes it off afterwards. A test points the gateway at its server, makes its request,
// and calls settle() before reading anything, because replies are handled while frames run. The
// last test looks at the requests the server saw instead of at deliveries.
struct RecordingTableListener : HighScoreListener {
    struct Delivery {
        int status, tag, count;
        bool entriesNull;
        std::vector<ScoreData> rows;
    };
    std::vector<Delivery> deliveries;
    void onReceiveData(int status, int tag, ScoreData** entries, int count) override {
        Delivery d{status, tag, count, entries == nullptr, {}};
        // Rows are copied by value, so checks made after settle() do not depend on how long the
        // caller's array lives. A null array gives no rows, whatever the count.
        for (int i = 0; entries && i < count; ++i) d.rows.push_back(*entries[i]);
        deliveries.push_back(std::move(d));
    }
};

class HighScoreSystemTest : public online_test::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        HighScoreSystem::system()->addListener(&listener);
    }
    void TearDown() override {
        // The listener is a member of the fixture, which ends with the test, while the system is
        // shared: left registered, it would be called after its destruction.
        HighScoreSystem::system()->removeListener(&listener);
        OnlineTest::TearDown();
    }
    RecordingTableListener listener;
};

// Scores fall from 1000 by one a row and are sent as strings; rows(0) is "[]". No rank is in the
// body, so the ranks 1, 2, 3 expected below come from the position in the reply.
std::string rows(int n) {
    std::string body = "[";
    for (int i = 0; i < n; ++i) {
        if (i) body += ',';
        body += R"({"hs_username":"p)" + std::to_string(i) + R"(","hs_score":")" + std::to_string(1000 - i) +
                "\"}";
    }
    return body + "]";
}

TEST_F(HighScoreSystemTest, TheTableComesBackRankedWithItsTag) {
    GatewayTestServer server([](const std::string&) { return Replies::ok(rows(3)); });
    useServer(server);
    HighScoreSystem::system()->getHighScore(7);
    ASSERT_TRUE(settle());
    EXPECT_THAT(
        server.targets(),
        ::testing::ElementsAre("/api/gateway.php?api=SHighScore.get&gameID=Plinkard2&limit=100&page=1"));
    ASSERT_EQ(listener.deliveries.size(), 1u);
    const auto& d = listener.deliveries[0];
    EXPECT_EQ(d.status, 1);
    EXPECT_EQ(d.tag, 7);
    ASSERT_EQ(d.count, 3);
    EXPECT_THAT(d.rows, ::testing::ElementsAre(::testing::FieldsAre(1, "p0", 1000),
                                               ::testing::FieldsAre(2, "p1", 999),
                                               ::testing::FieldsAre(3, "p2", 998)));
}

TEST_F(HighScoreSystemTest, EveryFaultEndsAsAFailureOrAnEmptyTable) {
    // Valid JSON for an empty array, padded with 10,485,760 spaces, so the failure expected for it
    // does not come from bad syntax.
    const std::string huge = "[" + std::string(10 << 20, ' ') + "]";
    // A complete reply with status 200 counts as delivered (1) even when it holds no table; an
    // error status or a body that never fully arrives is a failure (-1). The cut at 100 bytes
    // falls inside the third row, so two whole rows have arrived and still none may be delivered.
    const struct {
        const char* name;
        std::function<Reply()> reply;
        int status;
    } cases[] = {
        {"HTTP 500", [] { return Replies::error(500, rows(2)); }, -1},
        {"stalled", [] { return Replies::silent(); }, -1},
        {"10 MB body", [&] { return Replies::ok(huge); }, -1},
        {"cut mid-way", [] { return Replies::cut(rows(50), 100); }, -1},
        {"garbage", [] { return Replies::ok("<html>oops</html>"); }, 1},
        {"an object", [] { return Replies::ok("{}"); }, 1},
        {"empty body", [] { return Replies::ok(""); }, 1},
    };
    // The stalled case ends only by time-out, so this replaces the two seconds set in SetUp.
    engine::UserDefault::getInstance()->setDoubleForKey("http_timeout", 0.5);
    for (const auto& c : cases) {
        listener.deliveries.clear();
        // Built anew for each case, so useServer() must follow each time. The handler refers to c,
        // and settle() ends the exchange before either goes out of scope.
        GatewayTestServer server([&](const std::string&) { return c.reply(); });
        useServer(server);
        HighScoreSystem::system()->getHighScore(3);
        ASSERT_TRUE(settle()) << c.name;
        ASSERT_EQ(listener.deliveries.size(), 1u) << c.name;
        const auto& d = listener.deliveries[0];
        EXPECT_EQ(d.status, c.status) << c.name;
        // A failure carries -1 in place of the tag asked for, so a listener cannot tell from it
        // which request failed, and it must check the status before using the entries.
        if (c.status < 0) {
            EXPECT_EQ(d.tag, -1) << c.name;
            EXPECT_EQ(d.count, -1) << c.name;
            EXPECT_TRUE(d.entriesNull) << c.name;
        } else {
            EXPECT_EQ(d.tag, 3) << c.name;
            EXPECT_EQ(d.count, 0) << c.name;
        }
    }
    // And with no server at all.
    listener.deliveries.clear();
    useBase("http://127.0.0.1:" + std::to_string(GatewayTestServer::closedPort()));
    HighScoreSystem::system()->getHighScore(0);
    ASSERT_TRUE(settle());
    ASSERT_EQ(listener.deliveries.size(), 1u);
    EXPECT_EQ(listener.deliveries[0].status, -1);
}

TEST_F(HighScoreSystemTest, NoScoreIsSentWhileThereIsNoAccount) {
    GatewayTestServer server([](const std::string&) { return Replies::error(503); });
    useServer(server);
    HighScoreSystem::system()->pushHighscore();
    HighScoreSystem::system()->pushHighscore();
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.targetsFor("SUser.getrandom").size(), 2u) << "each entry asks again";
    EXPECT_TRUE(server.targetsFor("SHighScore.set").empty());
    // Passes when the key is absent, through the default, or stored as true; only a stored false
    // fails.
    EXPECT_TRUE(DataEncrypt::share()->getBoolForKey("first_run", true));
}

} // namespace
