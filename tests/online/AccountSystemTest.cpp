// The account client against a loopback service: the random account on first need, the login
// tie and its query, superseded logins, listeners, and what never reaches the log.
#include <gmock/gmock.h>

#include <atomic>

#include "OnlineTestSupport.h"
#include "engine/Log.h"
#include "online/AccountSystem.h"
#include "online/HighScoreSystem.h"
#include "persistence/UserData.h"

namespace {

using online_test::GatewayTestServer;
using online_test::Replies;
using online_test::Reply;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the one shared account object against a loopback server whose handler scripts each reply.
// A test points the client at the server, makes its calls, waits in settle until the exchange is
// over, and then compares the requests the server saw, the values stored and what the listeners
// heard. Listeners live on the test's stack while the account object outlives them, so they are
// removed before the test ends.
class AccountSystemTest : public online_test::OnlineTest {
protected:
    AccountSystem* accounts = AccountSystem::system();
};

// Keeps the two callbacks in separate lists because they come at different times: the dialog's
// result at once, the service's answer later or not at all.
struct RecordingAccountListener : AccountListener {
    struct Call {
        int code;
        std::string username, password;
    };
    std::vector<Call> calls;
    std::vector<bool> synced;
    // Runs inside the callback, after the call has been recorded, which lets a test change the
    // list of listeners in the middle of a dispatch.
    std::function<void()> during;
    void onLoginMessage(int code, const char* username, const char* password) override {
        // A std::string must not be built from a null pointer, and the marker also keeps a null
        // apart from an empty string.
        calls.push_back({code, username ? username : "<null>", password ? password : "<null>"});
        if (during) during();
    }
    void onLoginSynced(bool succeeded) override { synced.push_back(succeeded); }
};

TEST_F(AccountSystemTest, FirstNeedCreatesTheAccountAndTheNextEntrySendsTheBestScoreUnderIt) {
    GatewayTestServer server([](const std::string& target) {
        if (GatewayTestServer::apiOf(target) == "SUser.getrandom")
            return Replies::ok(R"({"status":1,"user_name":"rnd_41","user_token":"tok-41"})");
        return Replies::ok(R"({"status":1})");
    });
    useServer(server);
    UserData::setHighScore(1234);

    // With no account yet, this push only asks for one. The score is neither sent nor kept for
    // later, as the single request below shows.
    HighScoreSystem::system()->pushHighscore();
    ASSERT_TRUE(settle());
    EXPECT_THAT(server.targets(), ElementsAre("/api/gateway.php?api=SUser.getrandom"));
    EXPECT_EQ(stored("account"), "rnd_41");
    EXPECT_EQ(stored("token"), "tok-41");
    EXPECT_FALSE(accounts->firstRun());
    EXPECT_FALSE(accounts->isLogin());

    // Now that an account is stored, the same call sends the score under its name and asks for no
    // other account.
    HighScoreSystem::system()->pushHighscore();
    ASSERT_TRUE(settle());
    EXPECT_THAT(server.targetsFor("SHighScore.set"),
                ElementsAre("/api/gateway.php?api=SHighScore.set&gameID=Plinkard2&username=rnd_41"
                            "&time=1366338649&score=1234"));

    DataEncrypt reread; // what reached the file, not only memory
    ASSERT_EQ(reread.readFromDataFile(), 1);
    EXPECT_EQ(reread.getStringForKey("account", ""), "rnd_41");
    // The default is true, so a key that never reached the file would fail here just as a wrong
    // value would.
    EXPECT_FALSE(reread.getBoolForKey("first_run", true));
}

TEST_F(AccountSystemTest, OnlyAnIntegralStatus1WithANameIsStored) {
    // Each body falls short in its own way: a status that is a string or a boolean, no name, a
    // name in an array, the object wrapped in an array, text that is not JSON, and an object that
    // is never closed.
    const char* bodies[] = {
        R"({"status":"1","user_name":"a","user_token":"t"})",
        R"({"status":true,"user_name":"a","user_token":"t"})",
        R"({"status":1})",
        R"({"status":1,"user_name":["a"]})",
        R"([{"status":1,"user_name":"a"}])",
        "garbage",
        R"({"status":1,"user_name":"a")",
    };
    for (const char* body : bodies) {
        GatewayTestServer server([&](const std::string&) { return Replies::ok(body); });
        useServer(server);
        accounts->requestCreateAccount();
        ASSERT_TRUE(settle());
        EXPECT_TRUE(accounts->firstRun()) << body;
        // Even the first_run key must be absent: a refused reply writes nothing, so the account is
        // still wanted and the next body meets the same state.
        EXPECT_EQ(stored("account"), "<absent>") << body;
        EXPECT_EQ(stored("first_run"), "<absent>") << body;
    }
}

TEST_F(AccountSystemTest, OfTwoCreationsInFlightOnlyTheFirstReplyIsKept) {
    std::atomic<int> made{0};
    GatewayTestServer server([&](const std::string&) {
        // Replies are numbered as requests arrive. The first is answered at once and the second is
        // held back, so rnd_2 comes in when rnd_1 is already stored and must not replace it.
        const int n = ++made;
        return Replies::late(R"({"status":1,"user_name":"rnd_)" + std::to_string(n) +
                                 R"(","user_token":"t"})",
                             n == 1 ? 0 : 150);
    });
    useServer(server);
    // Asking for the account returns null while there is none and starts a creation each time,
    // with no check for one already under way; hence two requests.
    EXPECT_EQ(accounts->getAccount(), nullptr);
    EXPECT_EQ(accounts->getAccount(), nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.targetsFor("SUser.getrandom").size(), 2u);
    EXPECT_EQ(stored("account"), "rnd_1");
}

TEST_F(AccountSystemTest, LoginTiesTheAccountWithEveryValueEncoded) {
    GatewayTestServer server([](const std::string&) { return Replies::ok(R"({"status":1})"); });
    useServer(server);
    // A name with a space and an ampersand: sent raw, the ampersand would end the value and start
    // a new parameter.
    accounts->saveAccount("rnd 9&x", "tok-9");
    RecordingAccountListener listener;
    accounts->addListener(&listener);

    accounts->onLoginMessage(1, "Ann é", "p&w=1 %");
    // Listeners hear of the dialog at once; the tie's answer comes later.
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0].username, "Ann é");
    // The name waits here until the service answers. Only a success moves it to the stored
    // account, and by then the pending name is empty again.
    EXPECT_EQ(accounts->pendingUsername(), "Ann é");
    ASSERT_TRUE(settle());
    accounts->removeListner(&listener);

    EXPECT_THAT(server.targets(),
                ElementsAre("/api/gateway.php?api=SUser.synch&user_random=rnd%209%26x"
                            "&username=Ann%20%C3%A9&password=p%26w%3D1%20%25&gameID=Plinkard2"));
    // Stored as typed; the percent encoding belongs to the address alone, where é becomes the two
    // bytes %C3%A9.
    EXPECT_EQ(stored("account"), "Ann é");
    EXPECT_TRUE(accounts->isLogin());
    EXPECT_EQ(stored("token"), "tok-9") << "the random account's token stays";
    EXPECT_EQ(accounts->pendingUsername(), "");
    EXPECT_THAT(listener.synced, ElementsAre(true));
}

TEST_F(AccountSystemTest, LoginBeforeAnyAccountSendsAnEmptyRandomName) {
    GatewayTestServer server([](const std::string& target) {
        // Held back so that the login's tie is answered first and the random account arrives after
        // the name bob has been stored.
        if (GatewayTestServer::apiOf(target) == "SUser.getrandom")
            return Replies::late(R"({"status":1,"user_name":"rnd_2","user_token":"t"})", 100);
        return Replies::ok(R"({"status":1})");
    });
    useServer(server);
    accounts->onLoginMessage(1, "bob", "pw");
    ASSERT_TRUE(settle());
    // The user_random parameter is still sent, with an empty value, and the tie does not wait for
    // the random account.
    EXPECT_THAT(
        server.targetsFor("SUser.synch"),
        ElementsAre(
            "/api/gateway.php?api=SUser.synch&user_random=&username=bob&password=pw&gameID=Plinkard2"));
    // The login itself set off this request, since nothing else in the test asks for an account.
    EXPECT_EQ(server.targetsFor("SUser.getrandom").size(), 1u);
    EXPECT_EQ(stored("account"), "bob") << "the later random account does not replace the login";
    EXPECT_TRUE(accounts->isLogin());
}

TEST_F(AccountSystemTest, OnlyTheLatestLoginsReplyCounts) {
    GatewayTestServer server([](const std::string& target) {
        // The first login is accepted, but late; the second is refused at once.
        if (target.find("username=first") != std::string::npos) return Replies::late(R"({"status":1})", 200);
        return Replies::ok(R"({"status":0})");
    });
    useServer(server);
    accounts->saveAccount("rnd_5", "t");
    RecordingAccountListener listener;
    accounts->addListener(&listener);
    accounts->onLoginMessage(1, "first", "a");
    accounts->onLoginMessage(1, "second", "b");
    ASSERT_TRUE(settle());
    accounts->removeListner(&listener);
    // Both logins do go out; the choice is made when the replies come in. Taken at face value, the
    // late acceptance would log in the first name after the second had been refused.
    EXPECT_EQ(server.targetsFor("SUser.synch").size(), 2u);
    EXPECT_FALSE(accounts->isLogin());
    EXPECT_EQ(stored("account"), "rnd_5");
    EXPECT_THAT(listener.synced, ElementsAre(false)) << "the superseded reply is not reported";
}

TEST_F(AccountSystemTest, AFailedOrMissingLoginSendsNothingButStillReachesTheListeners) {
    GatewayTestServer server([](const std::string&) { return Replies::ok(R"({"status":1})"); });
    useServer(server);
    accounts->saveAccount("rnd_5", "t");
    RecordingAccountListener listener;
    accounts->addListener(&listener);
    // Two codes other than 1, then code 1 with an empty name, an empty password and null for both.
    // None may reach the service, yet all five reach the listener unchanged.
    accounts->onLoginMessage(0, nullptr, nullptr);
    accounts->onLoginMessage(-3, nullptr, nullptr);
    accounts->onLoginMessage(1, "", "pw");
    accounts->onLoginMessage(1, "name", "");
    accounts->onLoginMessage(1, nullptr, nullptr);
    ASSERT_TRUE(settle());
    accounts->removeListner(&listener);
    EXPECT_THAT(server.targets(), IsEmpty());
    ASSERT_EQ(listener.calls.size(), 5u);
    EXPECT_EQ(listener.calls[0].code, 0);
    EXPECT_EQ(listener.calls[0].username, "<null>");
    EXPECT_EQ(listener.calls[0].password, "<null>");
    EXPECT_EQ(listener.calls[3].username, "name");
}

TEST_F(AccountSystemTest, TheTiesAddressNeverReachesTheLog) {
    // A refused scheme (the HTTP client logs what it refuses), a closed port and an error status.
    const std::string secret = "s3cr3t-pw";
    GatewayTestServer failing([](const std::string&) { return Replies::error(500, "oops"); });
    for (const std::string& base :
         {std::string("ftp://127.0.0.1:1"),
          "http://127.0.0.1:" + std::to_string(GatewayTestServer::closedPort()), failing.base()}) {
        useBase(base);
        accounts->saveAccount("rnd_5", "t");
        // Opened after the account is saved, so the lines captured are those of the login attempt.
        engine::LogCapture log;
        accounts->onLoginMessage(1, "ann", secret.c_str());
        ASSERT_TRUE(settle());
        // The password is made of characters that percent encoding leaves alone, so one search
        // finds it both as typed and inside an encoded address.
        for (const std::string& line : log.lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_FALSE(accounts->isLogin()) << base;
    }
}

TEST_F(AccountSystemTest, ListenersRemovedDuringADispatchAreSkipped) {
    RecordingAccountListener first, second, twice;
    accounts->addListener(&twice);
    accounts->addListener(&first);
    accounts->addListener(&second);
    accounts->addListener(&twice);
    // The order is twice, first, second, twice. During its own turn the listener removes itself
    // and the one after it: the walk must survive the first removal, pass over second, and still
    // reach the last entry.
    first.during = [&] {
        accounts->removeListner(&first);
        accounts->removeListner(&second);
    };
    accounts->onLoginMessage(0, nullptr, nullptr);
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_THAT(second.calls, IsEmpty());
    EXPECT_EQ(twice.calls.size(), 2u) << "a listener added twice is called twice";

    accounts->removeListner(&twice); // one call removes both registrations
    accounts->removeListner(&twice); // and an absent one changes nothing
    // Nobody is registered any more, so this dispatch must leave the counts as they were.
    accounts->onLoginMessage(0, nullptr, nullptr);
    EXPECT_EQ(twice.calls.size(), 2u);
    EXPECT_EQ(first.calls.size(), 1u);
}

} // namespace
