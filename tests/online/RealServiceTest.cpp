// The clients against the real vornel-server on loopback: the account, the login tie, the
// table, the ad configuration and the promotion update end to end.
#include <gmock/gmock.h>

#include "OnlineTestSupport.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "online/AccountSystem.h"
#include "online/HighScoreSystem.h"
#include "online/Md5.h"
#include "online/OTFLayer.h"
#include "online/PromoObject.h"
#include "persistence/UserData.h"
#ifdef VORNEL_SERVER_BINARY
#include "server/ServerProcess.h"
#endif

namespace {

using ::testing::Contains;
using ::testing::FieldsAre;

// Drives the account, score, ad configuration and promotion clients against a vornel-server
// process with its own SQLite store. start() launches the server and points the clients at it, so
// it comes before the first request, and replies are handled while settle() or waitFor() steps
// frames. TableRecorder keeps the rows a listener is given, and fetchTable() wraps one request for
// them. Without VORNEL_SERVER_BINARY, SetUp skips each test.
struct TableRecorder : HighScoreListener {
    int status = 0;
    std::vector<ScoreData> rows;
    bool arrived = false;
    void onReceiveData(int s, int, ScoreData** entries, int count) override {
        status = s;
        rows.clear();
        // Rows are copied by value, so they stay usable after the callback whoever owns the array;
        // a null array gives no rows.
        for (int i = 0; entries && i < count; ++i) rows.push_back(*entries[i]);
        arrived = true;
    }
};

class RealServiceTest : public online_test::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
#ifndef VORNEL_SERVER_BINARY
        // A skip in SetUp keeps the test body from running, so start() may be empty in such a
        // build.
        GTEST_SKIP() << "vornel-server is not part of this build";
#else
        folder = harness.tempDir() + "service/";
        engine::FileUtils::getInstance()->createDirectory(folder + "promo/hd");
        engine::FileUtils::getInstance()->createDirectory(folder + "promo/sd");
#endif
    }
    void start([[maybe_unused]] bool withAds = false, [[maybe_unused]] bool withPromo = false) {
#ifdef VORNEL_SERVER_BINARY
        // The store and, when asked for, "ads.json" and "promo/" are the test's own.
        std::vector<std::string> extra = {"--rate-limit", "0", "--log-level", "warn"};
        if (withAds) extra.insert(extra.end(), {"--ads", folder + "ads.json"});
        if (withPromo) extra.insert(extra.end(), {"--promo", folder + "promo"});
        // Held by the fixture, the process object outlives TearDown, where the HTTP client is
        // destroyed first.
        service =
            std::make_unique<vornel::servertest::ServerProcess>("sqlite:" + folder + "vornel.sqlite", extra);
        // On failure this returns from start() alone; the base address then stays at the closed
        // port set by OnlineTest, and the requests that follow are refused.
        ASSERT_TRUE(service->started()) << "vornel-server did not start: " << service->errors();
        useBase(service->baseUrl());
#endif
    }
    std::vector<ScoreData> fetchTable() {
        TableRecorder recorder;
        HighScoreSystem::system()->addListener(&recorder);
        HighScoreSystem::system()->getHighScore(0);
        // EXPECT, not ASSERT: the function returns a value, and the recorder is a local that must
        // be removed as a listener before it goes out of scope.
        EXPECT_TRUE(waitFor([&] { return recorder.arrived; }));
        HighScoreSystem::system()->removeListener(&recorder);
        EXPECT_EQ(recorder.status, 1);
        return recorder.rows;
    }
    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, folder + name));
    }

    std::string folder;
#ifdef VORNEL_SERVER_BINARY
    std::unique_ptr<vornel::servertest::ServerProcess> service;
#endif
};

TEST_F(RealServiceTest, ARandomAccountPostsItsBestAndALoginTiesIt) {
    start();
    AccountSystem* accounts = AccountSystem::system();
    UserData::setHighScore(4321);
    HighScoreSystem::system()->pushHighscore(); // makes the account
    // The account has to be stored before the second push, which posts under its name.
    ASSERT_TRUE(settle());
    ASSERT_FALSE(accounts->firstRun());
    // Kept now because the login below replaces the stored name.
    const std::string random = stored("account");
    HighScoreSystem::system()->pushHighscore(); // now posts under it
    ASSERT_TRUE(settle());
    EXPECT_THAT(fetchTable(), Contains(FieldsAre(1, random, 4321)));

    // The space, the accented letter and the "&", "=" and "%" would garble a form body if they
    // were sent unencoded.
    accounts->onLoginMessage(1, "ann é", "p&w=1 %");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(accounts->isLogin());
    EXPECT_EQ(stored("account"), "ann é");
    EXPECT_THAT(fetchTable(), Contains(FieldsAre(1, "ann é", 4321))) << "the best score follows the tie";

    // Another install logging in as ann with the wrong password is refused.
    DataEncrypt::share()->createNewData();
    // The new store holds no account, so only the server can tell that this password is wrong.
    accounts->onLoginMessage(1, "ann é", "wrong");
    ASSERT_TRUE(settle());
    EXPECT_FALSE(accounts->isLogin());
    accounts->onLoginMessage(1, "ann é", "p&w=1 %");
    ASSERT_TRUE(settle());
    EXPECT_TRUE(accounts->isLogin());
}

TEST_F(RealServiceTest, TheTableShowsTheFirstHundredBestFirst) {
    start();
    // 105 players, each a login of a fresh install (the service only takes scores of names it knows).
    for (int i = 0; i < 105; ++i) {
        const std::string name = "p" + std::to_string(i);
        DataEncrypt::share()->createNewData();
        AccountSystem::system()->onLoginMessage(1, name.c_str(), "pw");
        ASSERT_TRUE(settle());
        ASSERT_TRUE(AccountSystem::system()->isLogin()) << name;
        // Scores run from 1000 for p0 to 1104 for p104, all different, so the order has no ties.
        // The settle() of the next round also waits for this post.
        HighScoreSystem::system()->pushHighScore(name.c_str(), 1000 + i);
    }
    ASSERT_TRUE(settle());
    const auto rows = fetchTable();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_THAT(rows.front(), FieldsAre(1, "p104", 1104));
    // The top 100 of 105 scores are 1104 down to 1005, so p5 is last and p0 to p4 (1000 to 1004)
    // fall off the table.
    EXPECT_THAT(rows.back(), FieldsAre(100, "p5", 1005));
}

TEST_F(RealServiceTest, TheConfigurationAndThePromotionArriveFromTheOperatorsFiles) {
    // The list's key is the name given to OTFLayer::scene below with "_android" added. The second
    // entry leaves out "campaign" on purpose, to show the default.
    write("ads.json", R"({"Kadrin_Vornel_android": [
        {"startapp_devID": "d1", "admob_bannerID": "b1", "campaign": "3"},
        {"startapp_devID": "d2"}]})");
    // The same directory as folder + "promo/hd", since folder is the temporary directory plus
    // "service/".
    const std::string picture = harness.writePicture("service/promo/hd/other_game.png", 64, 48);
    write("promo/catalogue.json", R"({"entries": [
        {"img": "other_game.png", "link_qc": "market://details?id=other", "des": "Other"}]})");
    start(true, true);

    engine::Scene* home = engine::Scene::create();
    home->addChild(OTFLayer::scene("Kadrin_Vornel", "GRENSHOLT_GOOGLE"));
    harness.runScene(home);
    auto* layer = engine::testing::EngineHarness::findAllOf<OTFLayer>(home).front();
    // Two entries of nine values each make 18 host calls; the wait also covers the promotion
    // update, which runs until isUpdating clears.
    ASSERT_TRUE(waitFor([&] { return !layer->isUpdating && host.adsNetwork.size() == 18; }));

    EXPECT_EQ(host.adsNetwork[0], std::make_pair(std::string("startapp_devID"), std::string("d1")));
    // Calls 0 to 8 belong to the first entry and 9 to 17 to the second, "campaign" being the last
    // of each nine. The first entry gives "3"; the second has none, so index 17 holds the default
    // "1".
    EXPECT_EQ(host.adsNetwork[8], std::make_pair(std::string("campaign"), std::string("3")));
    EXPECT_EQ(host.adsNetwork[17], std::make_pair(std::string("campaign"), std::string("1")));
    ASSERT_EQ(PromoSystem::system()->count(), 1u);
    // The operator's "link_qc" arrives as promo_link, after a trip through the server and the
    // catalogue.
    EXPECT_EQ(PromoSystem::system()->entries()[0]->promo_link, "market://details?id=other");
    // Equal bytes show that the picture was downloaded whole into the writable directory, where
    // the popup looks for it.
    EXPECT_EQ(readFile(writable() + "other_game.png"), readFile(picture));
}

} // namespace
