// The server's behaviour beyond single request/reply pairs: paging a long table, request limits,
// several processes on one store, a kill in the middle of writes, the operator's pictures, what
// reaches the log and the disk, TLS, and the command line.
#include "ServerProcess.h"
#include "ServerStores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace vornel::servertest {
namespace {

// Starts real server processes on loopback, talks to them over HTTP and judges them by their
// replies, logs, exit codes and files. ServerOnStore repeats its tests on SQLite and PostgreSQL,
// while ServerSqlite needs only a fresh SQLite file. A score test usually gets an account name
// from randomAccount, posts scores built by setQuery, and reads the table back with
// SHighScore.get. Servers are locals of the test body, so they are destroyed before TearDown
// removes the directory that holds their store.
std::string setQuery(const std::string& game, const std::string& name, long long score) {
    // Only the name is percent-encoded; the game goes in as it stands, so callers must pass an ID
    // that needs no escaping, such as "g" plus a hex tag.
    return "api=SHighScore.set&gameID=" + game + "&username=" + percentEncode(name) +
           "&time=1366338649&score=" + std::to_string(score);
}

// Creates an account on the server, so each call counts against the write limit. A reply without
// user_name gives an empty string, because jsoncpp reads a missing member as null.
std::string randomAccount(ServerProcess& server) {
    return server.gatewayJson("api=SUser.getrandom")["user_name"].asString();
}

class ServerOnStore : public testing::TestWithParam<std::string> {
protected:
    // A skip here keeps the test body from running, though TearDown still does. Any parameter
    // other than "sqlite" selects PostgreSQL.
    void SetUp() override {
        dir_ = freshTempDir("behaviour");
        store_ = GetParam() == "sqlite" ? sqliteStore(dir_) : postgresStore();
        if (!store_.skipReason.empty()) GTEST_SKIP() << store_.skipReason;
        // The PostgreSQL database outlives a test and is shared, so a game ID of its own keeps
        // other tests' rows out of the tables read here.
        game_ = "g" + uniqueTag(8);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    StoreChoice store_;
    std::string game_;
};

TEST_P(ServerOnStore, TableIsLimitedTo100AndPagedInRankOrder) {
    // The test makes 300 writes from one address, 150 accounts and 150 scores, and expects none of
    // them to be refused.
    ServerProcess server(store_.argument, {"--rate-limit", "0"});
    ASSERT_TRUE(server.started()) << server.errors();
    // 150 players; every third pair shares a score so that ties are part of the order.
    std::vector<std::pair<long long, std::string>> expected;
    for (int i = 0; i < 150; ++i) {
        std::string name = randomAccount(server);
        // Integer division gives neighbours the same score: players 0 and 1 get 1000, 2 and 3 get
        // 997, and 148 and 149 get 778.
        long long score = 1000 - (i / 2) * 3;
        ASSERT_EQ(server.gatewayJson(setQuery(game_, name, score))["status"].asInt(), 1);
        expected.emplace_back(score, name); // reached in this order, so ties keep it
    }
    // The sort must be stable: equal scores have to stay in the order they were posted, which is
    // the order the server is expected to rank them in.
    std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first > b.first; });

    auto page = [&](const std::string& limit, int number) {
        return server.gatewayJson("api=SHighScore.get&gameID=" + game_ + "&limit=" + limit +
                                  "&page=" + std::to_string(number));
    };
    // Asking for 150 rows must still give 100. The second page then starts at offset 100 and holds
    // the remaining 50, so the two join without a gap or an overlap.
    Json::Value first = page("150", 1);
    Json::Value second = page("100", 2);
    ASSERT_EQ(first.size(), 100u);
    ASSERT_EQ(second.size(), 50u);
    for (Json::ArrayIndex i = 0; i < 150; ++i) {
        const Json::Value& row = i < 100 ? first[i] : second[i - 100];
        ASSERT_EQ(row["hs_username"].asString(), expected[i].second) << "rank " << i + 1;
        ASSERT_EQ(row["hs_score"].asString(), std::to_string(expected[i].first)) << "rank " << i + 1;
    }
    // Page 3 would start at offset 200, past the last of 150 rows, and must come back empty; an
    // object with a status would have size 1.
    EXPECT_EQ(page("100", 3).size(), 0u);
}

TEST_P(ServerOnStore, TwoProcessesRacingOnOneUserKeepTheTrueMaximum) {
    ServerProcess a(store_.argument, {"--rate-limit", "0"});
    ServerProcess b(store_.argument, {"--rate-limit", "0"});
    ASSERT_TRUE(a.started() && b.started()) << a.errors() << b.errors();
    std::string name = randomAccount(a);
    // Starts below the lowest possible score, so that even an accepted 0 is recorded.
    std::atomic<long long> highest{-1};
    std::atomic<int> refused{0};
    // Each thread opens a client of its own rather than sharing the one inside ServerProcess. The
    // fixed seeds make each thread draw the same scores on every run.
    auto stream = [&](ServerProcess& server, unsigned seed) {
        httplib::Client client("127.0.0.1", server.port());
        client.set_tcp_nodelay(true);
        std::mt19937 random(seed);
        for (int i = 0; i < 150; ++i) {
            long long score = random() % 536870912;
            auto result = client.Get(("/api/gateway.php?" + setQuery(game_, name, score)).c_str());
            // No reply and a status other than 1 both count as refused, and such a score must not
            // raise the expected maximum.
            if (!result || parseJson(result->body)["status"].asInt() != 1) {
                ++refused;
                continue;
            }
            long long seen = highest.load();
            // A failed exchange reloads seen, so the loop ends once this score is stored or a
            // higher one is there. With score 70 and seen 50, if another thread stores 90 first,
            // seen becomes 90 and 70 is dropped.
            while (score > seen && !highest.compare_exchange_weak(seen, score)) {
            }
        }
    };
    std::vector<std::thread> writers;
    // Odd threads write to a and even ones to b, three each, 900 writes in all. std::ref is needed
    // because std::thread copies its arguments and ServerProcess cannot be copied.
    for (unsigned t = 0; t < 6; ++t) writers.emplace_back(stream, std::ref(t % 2 ? a : b), 17 + t);
    for (auto& w : writers) w.join();
    EXPECT_EQ(refused.load(), 0);
    // Read through b, though half of the writes went to a: both processes must see one table, with
    // a single row for the user.
    Json::Value table = b.gatewayJson("api=SHighScore.get&gameID=" + game_ + "&limit=100&page=1");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0]["hs_score"].asString(), std::to_string(highest.load()));
}

TEST_P(ServerOnStore, KilledServerKeepsEveryAcknowledgedBest) {
    std::string name;
    std::atomic<long long> acknowledged{0};
    {
        ServerProcess server(store_.argument, {"--rate-limit", "0"});
        ASSERT_TRUE(server.started()) << server.errors();
        name = randomAccount(server);
        std::atomic<bool> stop{false};
        auto stream = [&](int lane) {
            httplib::Client client("127.0.0.1", server.port());
            client.set_tcp_nodelay(true);
            // Each lane steps by 4 from its own start, so no score is sent twice: lane 0 sends 1,
            // 5, 9 and lane 3 sends 4, 8, 12.
            for (long long score = 1 + lane; !stop; score += 4) {
                auto result = client.Get(("/api/gateway.php?" + setQuery(game_, name, score)).c_str());
                if (!result) break; // the server is gone
                if (parseJson(result->body)["status"].asInt() != 1) continue;
                // Raised only after a reply with status 1, so it never runs ahead of what the
                // server has confirmed.
                long long seen = acknowledged.load();
                while (score > seen && !acknowledged.compare_exchange_weak(seen, score)) {
                }
            }
        };
        std::vector<std::thread> writers;
        for (int lane = 0; lane < 4; ++lane) writers.emplace_back(stream, lane);
        while (acknowledged.load() < 400) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The writers are still sending at this point, so the kill lands among live requests.
        // SIGKILL cannot be caught, which leaves the server no chance to finish or flush anything.
        server.signal(SIGKILL);
        EXPECT_EQ(server.waitExit(), 128 + SIGKILL);
        // Writers normally leave at their first unanswered request; the flag also ends the loop
        // for one that has not sent another. It has to be set before the joins.
        stop = true;
        for (auto& w : writers) w.join();
    }
    ServerProcess restarted(store_.argument);
    ASSERT_TRUE(restarted.started()) << restarted.errors();
    Json::Value table = restarted.gatewayJson("api=SHighScore.get&gameID=" + game_ + "&limit=1&page=1");
    ASSERT_EQ(table.size(), 1u);
    // At least, not equal: a score may have been stored just before the kill cut off its reply.
    // With 412 acknowledged, a table showing 413 is still right.
    EXPECT_GE(std::stoll(table[0]["hs_score"].asString()), acknowledged.load());
}

TEST_P(ServerOnStore, WritesBeyondTheRateLimitAreRefusedPerOperation) {
    ServerProcess server(store_.argument, {"--rate-limit", "3"});
    ASSERT_TRUE(server.started()) << server.errors();
    std::string name;
    // These three accounts use up the allowance for getrandom, so the fourth call is refused. The
    // three score posts after it still pass, because each operation is counted separately.
    for (int i = 0; i < 3; ++i) {
        name = randomAccount(server);
        ASSERT_FALSE(name.empty()) << "request " << i + 1;
    }
    EXPECT_EQ(server.gatewayJson("api=SUser.getrandom")["status"].asInt(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(server.gatewayJson(setQuery(game_, name, i))["status"].asInt(), 1);
    // The scores 0, 1 and 2 used up this operation's allowance. The table read below must still
    // show 2, which proves that the refused 99 was not stored.
    EXPECT_EQ(server.gatewayJson(setQuery(game_, name, 99))["status"].asInt(), 0);
    // Reads are not limited.
    EXPECT_EQ(server.gatewayJson("api=SHighScore.get&gameID=" + game_ + "&limit=5&page=1")[0]["hs_score"]
                  .asString(),
              "2");
}

// The parameter doubles as the test name's suffix, so it may hold only characters that GoogleTest
// allows in names.
INSTANTIATE_TEST_SUITE_P(Stores, ServerOnStore, testing::Values("sqlite", "postgresql"),
                         [](const auto& p) { return p.param; });

class ServerSqlite : public testing::Test {
protected:
    void SetUp() override { dir_ = freshTempDir("sqlite"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Gives the same file on every call within a test, so a second server started with it shares
    // the first one's store.
    std::string store() const { return sqliteStore(dir_).argument; }
    std::filesystem::path dir_;
};

TEST_F(ServerSqlite, RequestsOver4KiBGetStatusZero) {
    ServerProcess server(store(), {"--rate-limit", "0"});
    ASSERT_TRUE(server.started()) << server.errors();
    std::string name = randomAccount(server);
    std::string query = setQuery("g1", name, 5);
    int status = 0;
    // The 4000 bytes of padding push the whole request over 4 KiB, while the 3000 below leave it
    // under. The refusal shows in the JSON status; the HTTP status stays 200.
    EXPECT_EQ(parseJson(server.gateway(query + "&pad=" + std::string(4000, 'x'), &status))["status"].asInt(),
              0);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(server.gatewayJson(query + "&pad=" + std::string(3000, 'x'))["status"].asInt(), 1);
}

TEST_F(ServerSqlite, SecretsReachNeitherTheLogNorTheDatabaseFile) {
    const std::string password = "Correct-Horse-Battery";
    std::string token;
    {
        ServerProcess server(store());
        ASSERT_TRUE(server.started()) << server.errors();
        Json::Value account = server.gatewayJson("api=SUser.getrandom");
        token = account["user_token"].asString();
        // An empty token would be found at position 0 of any text and fail the searches below for
        // the wrong reason.
        ASSERT_EQ(token.size(), 64u);
        // This first synch creates alice from the random account; the next one leaves user_random
        // empty and logs in by password alone. The password thus passes through both paths.
        EXPECT_EQ(server
                      .gatewayJson("api=SUser.synch&user_random=" + account["user_name"].asString() +
                                   "&username=alice&password=" + password + "&gameID=g1")["status"]
                      .asInt(),
                  1);
        EXPECT_EQ(server
                      .gatewayJson("api=SUser.synch&user_random=&username=alice&password=" + password +
                                   "&gameID=g1")["status"]
                      .asInt(),
                  1);
        server.get("/api/gateway.phpx?api=SUser.synch&username=alice&password=" + password); // mistyped path
        // With two api values the password must stay out of the log, whichever operation the
        // server picks.
        server.get("/api/gateway.php?api=SUser.synch&api=SHighScore.get&password=" + password);
        // The query's mark sent escaped: there is no query, but the target still holds the secret.
        server.get("/api/gateway.php%3Fapi=SUser.synch&username=alice&pass%77ord=" + password);
        server.signal(SIGTERM);
        // Waiting for the exit means the log is complete before it is searched.
        EXPECT_EQ(server.waitExit(), 0);
        std::string log = server.errors();
        // Shows that requests really are logged; on an empty log the two searches below would pass
        // without proving anything.
        EXPECT_NE(log.find("api=SUser.synch 200"), std::string::npos) << log;
        EXPECT_EQ(log.find(password), std::string::npos) << log;
        EXPECT_EQ(log.find(token), std::string::npos) << log;
    }
    std::string bytes;
    // Reads every file in the directory, so side files that SQLite may leave next to the database
    // are searched too.
    for (const auto& file : std::filesystem::directory_iterator(dir_)) {
        std::ifstream in(file.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        bytes += content.str();
    }
    // Finding the user name proves that the account's data is in these bytes, which gives the
    // absence checks their meaning.
    ASSERT_NE(bytes.find("alice"), std::string::npos);
    EXPECT_EQ(bytes.find(password), std::string::npos);
    EXPECT_EQ(bytes.find(token), std::string::npos);
    // This is the prefix of an encoded Argon2id hash, the form in which the password is expected
    // to be stored.
    EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
}

TEST_F(ServerSqlite, PromotionPicturesComeOnlyFromTheOperatorFolder) {
    std::filesystem::path promo = std::filesystem::path(VORNEL_CONTRACT_DIR) / "operator" / "promo";
    ServerProcess server(store(), {"--promo", promo.string()});
    ASSERT_TRUE(server.started()) << server.errors();
    struct Case {
        std::string path;
        int status;
    };
    // The 404 rows cover an unknown folder, an absent file, an escaped slash that decodes to
    // "../", a name starting with a dot, an extension that is no picture's, and a plain ".." in
    // the path.
    const Case cases[] = {
        {"/lurenne/Quangcao/hd/skyfall.png", 200},         {"/lurenne/Quangcao/sd/vornel.png", 200},
        {"/lurenne/Quangcao/xx/skyfall.png", 404},         {"/lurenne/Quangcao/hd/missing.png", 404},
        {"/lurenne/Quangcao/hd/..%2Fcatalogue.json", 404}, {"/lurenne/Quangcao/hd/.hidden.png", 404},
        {"/lurenne/Quangcao/hd/catalogue.json", 404},      {"/lurenne/Quangcao/../catalogue.json", 404},
    };
    for (const auto& c : cases) {
        int status = 0;
        std::string type;
        std::string body = server.get(c.path, &status, &type);
        EXPECT_EQ(status, c.status) << c.path;
        if (c.status == 200) {
            EXPECT_EQ(type, "image/png") << c.path;
            // A PNG file starts with one non-ASCII byte followed by the letters "PNG", so the
            // comparison skips the first byte.
            EXPECT_EQ(body.substr(1, 3), "PNG") << c.path;
        }
    }
}

TEST_F(ServerSqlite, AdConfigurationEditsApplyWhileRunningAndABrokenEditKeepsTheLastGoodOne) {
    auto ads = dir_ / "ads.json";
    auto write = [&](const std::string& text, int secondsAhead) {
        // The temporary stream closes at the end of this statement, before the time is set; a
        // later flush would overwrite that time.
        std::ofstream(ads) << text;
        // A distinct modification time, as an editor's save a moment later would give.
        std::filesystem::last_write_time(ads, std::filesystem::file_time_type::clock::now() +
                                                  std::chrono::seconds(secondsAhead));
    };
    auto campaign = [](ServerProcess& server) {
        Json::Value rows = server.gatewayJson("api=SAds.get&app_name=A_android");
        // Anything but a single row is returned as the whole reply's text, so a failed comparison
        // shows what the server sent.
        return rows.isArray() && rows.size() == 1 ? rows[0]["campaign"].asString() : rows.toStyledString();
    };
    write(R"({"A_android": [{"campaign": "2"}]})", 0);
    ServerProcess server(store(), {"--ads", ads.string()});
    ASSERT_TRUE(server.started()) << server.errors();
    EXPECT_EQ(campaign(server), "2");
    write(R"({"A_android": [{"campaign": "5"}]})", 10);
    // Gives the running server just over a second to notice the edit; there is no restart or
    // signal.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(campaign(server), "5");
    // The JSON breaks off in the middle of a value, so it cannot be parsed and campaign "5" has to
    // stay in force.
    write(R"({"A_android": [{"campaign": )", 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(campaign(server), "5");
    // An app the file does not name gets an empty array, not an error object.
    EXPECT_EQ(server.gatewayJson("api=SAds.get&app_name=B_android"), Json::Value(Json::arrayValue));
}

TEST_F(ServerSqlite, ServesHttpsWithTheOperatorsCertificate) {
    std::string cert = (dir_ / "cert.pem").string(), key = (dir_ / "key.pem").string();
    // With -nodes the key has no passphrase, so the server can load it unattended.
    std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " +
                          key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "openssl could not make a test certificate";
    ServerProcess server(store(), {"--tls-cert", cert, "--tls-key", key});
    ASSERT_TRUE(server.started()) << server.errors();
    httplib::SSLClient client("127.0.0.1", server.port());
    // The certificate is self-signed, so it has to act as its own authority for verification to
    // succeed.
    client.set_ca_cert_path(cert.c_str());
    client.enable_server_certificate_verification(true);
    auto result = client.Get("/api/gateway.php?api=SDailyReward.getCurrentTimeInSeconds");
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    EXPECT_FALSE(result->body.empty());
    httplib::Client plain("127.0.0.1", server.port());
    // The same port must not answer plain HTTP once a certificate is given.
    EXPECT_FALSE(plain.Get("/api/gateway.php?api=SDailyReward.getCurrentTimeInSeconds"));
}

TEST_F(ServerSqlite, StopsCleanlyOnSigtermAndRefusesBadStartups) {
    ServerProcess server(store());
    ASSERT_TRUE(server.started()) << server.errors();
    EXPECT_EQ(server.firstLine(), "listening on 127.0.0.1:" + std::to_string(server.port()));
    server.signal(SIGTERM);
    // A code of 0 means the server handled the signal and returned by itself; dying from it would
    // give 128 + 15 = 143.
    EXPECT_EQ(server.waitExit(), 0);

    // SQLite creates a missing file but not missing folders, so this store cannot be opened.
    ServerProcess badStore("sqlite:" + (dir_ / "no" / "such" / "folder.sqlite").string());
    EXPECT_FALSE(badStore.started());
    EXPECT_EQ(badStore.waitExit(), 1);
    EXPECT_NE(badStore.errors().find("cannot open the store"), std::string::npos) << badStore.errors();

    // The store is usable here, so only the option can stop the start. Exit code 2 marks a bad
    // command line, as against 1 for a store that fails to open.
    ServerProcess badOption(store(), {"--rate-limit", "lots"});
    EXPECT_FALSE(badOption.started());
    EXPECT_EQ(badOption.waitExit(), 2);
}

} // namespace
} // namespace vornel::servertest
