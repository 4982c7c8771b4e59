// The promotion catalogue file and the quit popup: the promotion shown only for a picture that
// is ours to show, and only safe links handed to the host.
#include <gmock/gmock.h>

#include "OnlineTestSupport.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "online/PromoObject.h"
#include "ui/PopupTopLayer.h"

namespace {

using engine::testing::EngineHarness;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds small plist catalogues, loads them through PromoSystem, and checks either the parsed
// entries or what the quit popup shows for them. load() writes the text of catalogueFile() to disk
// and parses it; popup() puts a new popup on a running scene and steps frames until it is open,
// after which the tests find its parts by node name and read the links the host recorded. The
// catalogue lives in the shared PromoSystem, so a test must load before it calls popup().
std::string catalogueFile(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>data</key><dict><key>Object</key><array>)";
    for (const auto& [img, link] : entries) {
        // Both values go into the XML unescaped, so entries given here must not contain "&" or
        // "<".
        text += "<dict><key>gamename</key><string>G</string><key>promo_link</key><string>" + link +
                "</string><key>promo_img</key><string>" + img + "</string></dict>";
    }
    return text + "</array></dict></dict></plist>";
}

class PromoSystemTest : public online_test::OnlineTest {
protected:
    void load(const std::vector<std::pair<std::string, std::string>>& entries) {
        const std::string path = writable() + PromoSystem::kCatalogueFile;
        // A failed ASSERT leaves only load(), not the calling test, which would go on with the
        // catalogue it had before.
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(catalogueFile(entries), path));
        PromoSystem::system()->loaddata(path);
    }
    PopupTopLayer* popup() {
        engine::Scene* scene = engine::Scene::create();
        harness.runScene(scene);
        PopupTopLayer* layer = PromoSystem::system()->creatQuitPopup(1.0f, [](engine::Ref*) {});
        scene->addChild(layer, 5);
        harness.advance(1.1f); // the elastic opening
        return layer;
    }
};

TEST_F(PromoSystemTest, WithoutACatalogueThePopupAsksThePlainQuestion) {
    PopupTopLayer* layer = popup();
    EXPECT_EQ(PromoSystem::system()->currentPopup, layer);
    EXPECT_NE(EngineHarness::findByName(layer, "question"), nullptr);
    EXPECT_EQ(EngineHarness::findByName(layer, "promo"), nullptr);
    for (const char* button : {"quit", "rate", "close"})
        EXPECT_NE(EngineHarness::findByName(layer, button), nullptr);
}

TEST_F(PromoSystemTest, APromotionWithItsPictureOpensItsLinkThroughTheHost) {
    // The picture has to be in the writable directory before the popup is built, since a missing
    // one gives the plain question.
    engine::testing::writePng(writable() + "game.png", 200, 120);
    load({{"game.png", "market://details?id=vn.quorvix.other"}});
    ASSERT_EQ(PromoSystem::system()->count(), 1u);

    PopupTopLayer* layer = popup();
    engine::Node* promo = EngineHarness::findByName(layer, "promo");
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(EngineHarness::findByName(layer, "question"), nullptr);
    // 200 is the PNG's own width, which shows the button was made from the picture.
    EXPECT_EQ(promo->getContentSize().width, 200.0f);

    PromoSystem::system()->setCatalogue({}); // the link travels with the button, not the catalogue
    const engine::Rect box = EngineHarness::worldBox(promo);
    harness.tap({box.getMidX(), box.getMidY()});
    EXPECT_THAT(host.promoteClicks, ElementsAre("market://details?id=vn.quorvix.other"));
}

TEST_F(PromoSystemTest, OnlyMarketAndHttpsLinksAreOpened) {
    // Nothing is checked inside the loop: a refused link that got through would show up as an
    // extra element in the exact match at the end.
    for (const char* link : {"javascript:alert(1)", "http://plain.example/", "file:///etc/passwd", ""}) {
        PromoSystem::system()->promoButtonHandler(nullptr, link);
    }
    PromoSystem::system()->promoButtonHandler(nullptr, "https://store.example/app");
    EXPECT_THAT(host.promoteClicks, ElementsAre("https://store.example/app"));
}

TEST_F(PromoSystemTest, PicturesThatAreNotOursToShowFallBackToTheQuestion) {
    DataEncrypt::share()->setStringForKey("account", "kept");
    // Saved now so that "UserData.g9d" is a real file when the catalogue names it as a picture.
    DataEncrypt::share()->save();
    const auto storeBefore = readFile(writable() + "UserData.g9d");
    ASSERT_TRUE(
        engine::FileUtils::getInstance()->writeStringToFile("not a picture", writable() + "broken.png"));
    // In turn: a path that climbs out of the directory, an existing file that is no picture, a
    // file that does not exist, and a .png name over plain text.
    for (const char* name : {"../UserData.g9d", "UserData.g9d", "missing.png", "broken.png"}) {
        load({{name, "market://details?id=x"}});
        PopupTopLayer* layer = popup();
        EXPECT_EQ(EngineHarness::findByName(layer, "promo"), nullptr) << name;
        EXPECT_NE(EngineHarness::findByName(layer, "question"), nullptr) << name;
    }
    // Being named as a picture must leave the store file byte for byte as it was, neither deleted
    // nor rewritten.
    EXPECT_EQ(readFile(writable() + "UserData.g9d"), storeBefore);
}

TEST_F(PromoSystemTest, TheCatalogueFileIsReadInOrderWithMissingKeysEmpty) {
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(
        R"(<?xml version="1.0"?><plist version="1.0"><dict><key>data</key><dict><key>Object</key><array>
           <dict><key>promo_img</key><string>a.png</string></dict>
           <string>not an entry</string>
           <dict><key>promo_link</key><string>market://b</string><key>md5</key><integer>5</integer></dict>
           </array></dict></dict></plist>)",
        writable() + "cat.plist"));
    PromoSystem::system()->loaddata(writable() + "cat.plist");
    const auto entries = PromoSystem::system()->entries();
    // The array has three elements; the bare string is skipped and leaves no empty entry behind.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->promo_img, "a.png");
    EXPECT_EQ(entries[0]->promo_link, "");
    EXPECT_EQ(entries[1]->promo_link, "market://b");
    // An <integer> value is kept as its text, so 5 reads back as "5".
    EXPECT_EQ(entries[1]->md5, "5");

    // One well-formed plist without the "data" key and one text that is no XML. Both follow a
    // catalogue of two entries, so a count of 0 also proves that a failed load drops the old
    // entries.
    for (const char* damaged : {"<plist><dict><key>other</key><dict/></dict></plist>", "garbage"}) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(damaged, writable() + "cat.plist"));
        PromoSystem::system()->loaddata(writable() + "cat.plist");
        EXPECT_EQ(PromoSystem::system()->count(), 0u) << damaged;
        EXPECT_EQ(PromoSystem::system()->getRandomAds(), nullptr);
    }
}

} // namespace
