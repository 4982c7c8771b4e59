// The remote configuration layer against a loopback service: the values handed to the host,
// the once-a-day rule, replies that outlive the home scene, faults, and the promotion update.
#include <gmock/gmock.h>

#include "OnlineTestSupport.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "online/Md5.h"
#include "online/OTFLayer.h"
#include "online/PromoObject.h"

namespace {

using online_test::GatewayTestServer;
using online_test::Replies;
using online_test::Reply;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Pair = std::pair<std::string, std::string>;

// Opens the configuration layer inside a running scene and checks what comes out of it: requests
// at the server, recorded host calls, log lines and files in the writable folder. Running the
// scene from home() is enough to start the SAds.get and SQuangCao.get requests, unless the stored
// time of the last update is too recent. Checks on results wait for settle() or for isUpdating to
// drop, since replies are handled while frames run. The second element below leaves out most keys
// and has a boolean, to show what the host gets then.
constexpr const char* kAds = R"([
    {"startapp_devID":"d1","startapp_appID":"a1","admob_bannerID":"b1","admob_interstitialID":"i1",
     "vserv_bannerID":"vb1","vserv_interstitialID":"vi1","smaato_pubID":"p1","smaato_adspace":"s1","campaign":"2"},
    {"startapp_devID":"d2","admob_bannerID":"b2","smaato_adspace":false}])";

class OTFLayerTest : public online_test::OnlineTest {
protected:
    // A stand-in for the home scene, holding the configuration layer as the home scene does.
    engine::Scene* home() {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(OTFLayer::scene("Kadrin_Vornel", "GRENSHOLT_GOOGLE"));
        harness.runScene(scene);
        return scene;
    }
    // Null when the scene holds no such layer; otherwise the first one found. The pointer is good
    // only while the scene lives.
    static OTFLayer* layerOf(engine::Scene* scene) {
        auto layers = EngineHarness::findAllOf<OTFLayer>(scene);
        return layers.empty() ? nullptr : layers.front();
    }
    using EngineHarness = engine::testing::EngineHarness;

    // A real picture's bytes, as the service would serve them.
    std::string png(int width, int height) {
        // The name depends on the width alone (served-40.png), so a second picture of the same
        // width overwrites the first. The bytes are read back at once, so strings already returned
        // are not affected.
        const std::string path =
            harness.writePicture("served-" + std::to_string(width) + ".png", width, height);
        const auto bytes = readFile(path);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(OTFLayerTest, EachElementHandsItsNineValuesToTheHostInKeyOrder) {
    GatewayTestServer server([](const std::string& target) {
        return GatewayTestServer::apiOf(target) == "SAds.get" ? Replies::ok(kAds) : Replies::ok("[]");
    });
    useServer(server);
    engine::LogCapture log;
    home();
    ASSERT_TRUE(settle());

    // The platform is part of app_name here, while the promotion request sends the bare game name
    // and the platform as a parameter of its own.
    EXPECT_THAT(server.targetsFor("SAds.get"),
                ElementsAre("/api/gateway.php?api=SAds.get&app_name=Kadrin_Vornel_android"));
    EXPECT_THAT(server.targetsFor("SQuangCao.get"),
                ElementsAre("/api/gateway.php?api=SQuangCao.get&game_name=Kadrin_Vornel&platform=android"
                            "&publisher=GRENSHOLT_GOOGLE"));
    // Two elements of nine values make 18 calls, element by element. A missing key is still handed
    // over, as an empty string, except campaign, which becomes "1"; the JSON false arrives as the
    // text "false".
    EXPECT_THAT(host.adsNetwork,
                ElementsAre(Pair("startapp_devID", "d1"), Pair("startapp_appID", "a1"),
                            Pair("admob_bannerID", "b1"), Pair("admob_interstitialID", "i1"),
                            Pair("vserv_bannerID", "vb1"), Pair("vserv_interstitialID", "vi1"),
                            Pair("smaato_pubID", "p1"), Pair("smaato_adspace", "s1"), Pair("campaign", "2"),
                            Pair("startapp_devID", "d2"), Pair("startapp_appID", ""),
                            Pair("admob_bannerID", "b2"), Pair("admob_interstitialID", ""),
                            Pair("vserv_bannerID", ""), Pair("vserv_interstitialID", ""),
                            Pair("smaato_pubID", ""), Pair("smaato_adspace", "false"),
                            Pair("campaign", "1")));
    EXPECT_TRUE(log.contains("update ads network succes"));
    EXPECT_EQ(APP_NAME, "Kadrin_Vornel_android");
    // The picture folder follows the gateway's address, so the pictures are asked of the same
    // loopback server.
    EXPECT_EQ(HOST_IMG, server.base() + "/lurenne/Quangcao/hd/");
}

TEST_F(OTFLayerTest, AnUpdateWithinADaySendsNothing) {
    GatewayTestServer server([](const std::string&) { return Replies::ok(kAds); });
    useServer(server);
    // The time is stored as text, 100 seconds back, well inside the interval.
    engine::UserDefault::getInstance()->setStringForKey(PromoSystem::kLastUpdateKey,
                                                        std::to_string(engine::Clock::nowSeconds() - 100));
    home();
    // With nothing pending settle() returns almost at once, so these frames give the layer its
    // chance to send a request.
    harness.step(5);
    ASSERT_TRUE(settle());
    EXPECT_THAT(server.targets(), IsEmpty());
    EXPECT_THAT(host.adsNetwork, IsEmpty());
}

TEST_F(OTFLayerTest, TheLayerNeverTakesATouchFromTheSceneBelow) {
    GatewayTestServer server([](const std::string&) { return Replies::ok("[]"); });
    useServer(server);
    engine::Scene* scene = engine::Scene::create();
    int pressed = 0;
    engine::MenuItem* button = engine::MenuItem::create([&](engine::Ref*) { ++pressed; });
    button->setContentSize({200, 200});
    button->setPosition(300, 300);
    engine::Menu* menu = engine::Menu::create({button});
    // With the menu at the origin, the button's position is also the point tapped below.
    menu->setPosition(engine::Vec2::ZERO);
    scene->addChild(menu);
    scene->addChild(OTFLayer::scene("Kadrin_Vornel", "GRENSHOLT_GOOGLE"), 10); // above the menu
    harness.runScene(scene);
    harness.tap({300, 300});
    // Checked before settle(), so the tap is made without first waiting for the layer's requests
    // to finish.
    EXPECT_EQ(pressed, 1);
    ASSERT_TRUE(settle());
}

TEST_F(OTFLayerTest, AReplyAfterTheHomeSceneHasGoneIsStillHandedOver) {
    GatewayTestServer server([](const std::string& target) {
        // The 150 ms delay lets the scene be replaced before either reply comes, so handing the
        // values over must not depend on the layer being alive.
        return Replies::late(GatewayTestServer::apiOf(target) == "SAds.get" ? kAds : "[]", 150);
    });
    useServer(server);
    home();
    harness.runScene(engine::Scene::create()); // the home scene and its layer are released
    harness.step(2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(host.adsNetwork.size(), 18u);
}

TEST_F(OTFLayerTest, FaultsLeaveTheHostAsItWas) {
    // Each byte opens another array, so a parser given this body would face more than ten million
    // levels of nesting.
    const std::string huge(10 << 20, '[');
    // The 500 reply carries the valid list, so the status alone must rule it out. The cut at 40
    // bytes falls inside the first element, and the object has a known key but no array around it.
    const struct {
        const char* name;
        std::function<Reply()> reply;
    } cases[] = {
        {"HTTP 500", [] { return Replies::error(500, kAds); }},
        {"garbage", [] { return Replies::ok("\x01\x02 not json"); }},
        {"stalled", [] { return Replies::silent(); }},
        {"cut mid-way", [] { return Replies::cut(kAds, 40); }},
        {"10 MB body", [&] { return Replies::ok(huge); }},
        {"an object", [] { return Replies::ok(R"({"startapp_devID":"d"})"); }},
    };
    engine::UserDefault::getInstance()->setDoubleForKey("http_timeout", 0.5);
    for (const auto& c : cases) {
        // Both requests of the layer get the same fault, the promotion one included.
        GatewayTestServer server([&](const std::string&) { return c.reply(); });
        useServer(server);
        home();
        ASSERT_TRUE(settle()) << c.name;
        EXPECT_THAT(host.adsNetwork, IsEmpty()) << c.name;
        // A failed update must not store its time. If it did, the once-a-day rule would silence
        // the next home(), and the remaining cases would pass without sending anything.
        EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(PromoSystem::kLastUpdateKey, "absent"),
                  "absent");
    }
    // The last case's server is gone by now, but its address is still set, so the requests find
    // nobody to answer.
    home(); // and with no service at all
    ASSERT_TRUE(settle());
    EXPECT_THAT(host.adsNetwork, IsEmpty());
}

TEST_F(OTFLayerTest, ThePromotionUpdateKeepsOnlyWholePicturesWithAcceptableNames) {
    const std::string good = png(40, 30);
    const std::string other = png(20, 20);
    std::map<std::string, int> fetched;
    // The handler may run on a thread of the server's own, so the counts are guarded. Both are
    // declared before the server and so outlive it.
    std::mutex mutex;
    // Each entry tests one rule: the first is right in every way, the second has a correct md5 but
    // a name that climbs out of the folder, and the third has the md5 of a whole picture of which
    // only half is served.
    const std::string catalogue = R"([
        {"img":"good.png","link_qc":"market://details?id=good","des":"Good","md5":")" +
                                  md5Hex(good) + R"("},
        {"img":"../UserData.g9d","link_qc":"market://evil","des":"","md5":")" +
                                  md5Hex(good) + R"("},
        {"img":"torn.png","link_qc":"market://details?id=torn","des":"","md5":")" +
                                  md5Hex(other) + R"("}])";
    GatewayTestServer server([&](const std::string& target) {
        if (GatewayTestServer::apiOf(target) == "SQuangCao.get") return Replies::ok(catalogue);
        if (GatewayTestServer::apiOf(target) == "SAds.get") return Replies::ok("[]");
        std::lock_guard<std::mutex> lock(mutex);
        // Reached only by picture requests, as both api calls are answered above.
        ++fetched[target];
        if (target == "/lurenne/Quangcao/hd/good.png") return Replies::ok(good);
        if (target == "/lurenne/Quangcao/hd/torn.png") return Replies::ok(other.substr(0, other.size() / 2));
        return Replies::error(404);
    });
    useServer(server);
    // Puts real content in the store on disk, so that the comparison at the end would show an
    // overwrite.
    DataEncrypt::share()->setStringForKey("account", "kept");
    DataEncrypt::share()->save();
    const auto storeBefore = readFile(writable() + "UserData.g9d");

    engine::LogCapture log;
    OTFLayer* layer = layerOf(home());
    // isUpdating also covers the picture downloads that follow the catalogue reply. It must
    // already be set when home() returns, because waitFor() tests the condition before running its
    // first frame.
    ASSERT_TRUE(waitFor([&] { return !layer->isUpdating; }));
    EXPECT_TRUE(log.contains("skipped: no acceptable name or md5"));
    EXPECT_TRUE(log.contains("torn.png does not match its md5"));
    // Neither the refused name nor the torn picture is counted here, as fetched or as skipped.
    EXPECT_TRUE(log.contains("Fetched 1 files, skipped 0 files."));

    EXPECT_EQ(readFile(writable() + "good.png"), std::vector<std::uint8_t>(good.begin(), good.end()));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(writable() + "torn.png"));
    EXPECT_EQ(readFile(writable() + "UserData.g9d"), storeBefore) << "the store is untouched";
    // The torn entry is dropped from the catalogue too, so no promotion is left without its
    // picture.
    ASSERT_EQ(PromoSystem::system()->count(), 1u);
    EXPECT_EQ(PromoSystem::system()->entries()[0]->promo_link, "market://details?id=good");
    // One bad picture does not make the whole update fail: the time is stored, and the next try
    // waits for the interval.
    EXPECT_EQ(PromoSystem::system()->getLastTimeUpdate(), engine::Clock::nowSeconds());

    // The catalogue file reads back as the same catalogue.
    PromoSystem::system()->setCatalogue({});
    PromoSystem::system()->loaddata(writable() + PromoSystem::kCatalogueFile);
    ASSERT_EQ(PromoSystem::system()->count(), 1u);
    EXPECT_EQ(PromoSystem::system()->entries()[0]->promo_img, "good.png");
    EXPECT_EQ(PromoSystem::system()->entries()[0]->md5, md5Hex(good));

    // A day later: the whole picture is kept, the torn one is asked for again.
    engine::Clock::advance(OTFLayer::kUpdateInterval + 1);
    layer = layerOf(home());
    ASSERT_TRUE(waitFor([&] { return !layer->isUpdating; }));
    std::lock_guard<std::mutex> lock(mutex);
    // The good picture is on disk and matches its md5, so it is not fetched again; the torn one
    // left no file and is.
    EXPECT_EQ(fetched["/lurenne/Quangcao/hd/good.png"], 1);
    EXPECT_EQ(fetched["/lurenne/Quangcao/hd/torn.png"], 2);
}

} // namespace
