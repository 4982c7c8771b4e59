// The promotion catalogue and the quit popup.
#include "online/PromoSystem.h"

#include <cstdlib>

#include "engine/ActionEase.h"
#include "engine/ActionsInterval.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/IntegerText.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "online/GatewayReplies.h"
#include "online/OnlineHostCalls.h"
#include "online/PromoObject.h"
#include "platform/FBSystem.h"
#include "ui/DialogKit.h"
#include "ui/MenuItemSpriteScale.h"
#include "ui/PopupTopLayer.h"

namespace {

// The quit popup's rows from the screen's edges: its buttons above the bottom, its title
// below the top (520 at the design height of 640).
constexpr float kQuitButtonsY = 110.0f;
constexpr float kQuitTitleBelowTop = 120.0f;

// The picture as a texture, or null (with a log line) when it does not decode to a size.
engine::Texture2D* loadPicture(const std::string& path) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Image image;
    // A file that fails to decode and one that decodes to an empty image are treated alike: null,
    // upon which the popup shows its plain question instead.
    if (!image.initWithImageFile(path) || image.empty()) {
        engine::debugLog("promotion picture %s does not load", path.c_str());
        return nullptr;
    }
    return cache->addImage(image, path);
}

} // namespace

// The caller must retain the object to keep it beyond the current autorelease pool; setCatalogue
// does so for the entries it takes.
PromoObject* PromoObject::create() {
    auto* object = new PromoObject();
    object->autorelease();
    return object;
}

// The catalogue is loaded inside the static's initialiser, so initPromoSystem and whatever it
// calls must work on `this`. Calling system() from there would re-enter the initialisation, which
// is undefined behaviour.
PromoSystem* PromoSystem::system() {
    static PromoSystem* instance = [] {
        auto* created = new PromoSystem();
        created->initPromoSystem();
        return created;
    }();
    return instance;
}

PromoSystem::~PromoSystem() {
    clear();
}

void PromoSystem::initPromoSystem() {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + kCatalogueFile;
    if (engine::FileUtils::getInstance()->isFileExist(path)) loaddata(path);
}

// Gives back the one reference setCatalogue took for each slot.
void PromoSystem::clear() {
    for (auto& [key, entry] : _catalogue) entry->release();
    _catalogue.clear();
}

// Collects the entries first and swaps them in at the end, so a file without "data" or "Object"
// leaves an empty catalogue, not the previous one. Fields are taken as they stand in the file;
// picture names and links are checked where they are used.
void PromoSystem::loaddata(const std::string& path) {
    const engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    std::vector<PromoObject*> loaded;
    const auto data = root.find("data");
    if (data != root.end() && data->second.getType() == engine::Value::Type::Map) {
        const engine::ValueMap& dictionary = data->second.asValueMap();
        const auto list = dictionary.find("Object");
        if (list != dictionary.end()) {
            for (const engine::Value& item : list->second.asValueVector()) {
                // Skipped elements leave no gap in the keys: a map, a string and another map give
                // two entries, keyed 0 and 1.
                if (item.getType() != engine::Value::Type::Map) continue;
                const engine::ValueMap& fields = item.asValueMap();
                PromoObject* entry = PromoObject::create();
                // A missing key leaves the field as the empty string it started as.
                auto read = [&](const char* key, std::string& into) {
                    if (auto it = fields.find(key); it != fields.end()) into = it->second.asString();
                };
                read("gamename", entry->gamename);
                read("promo_link", entry->promo_link);
                read("promo_img", entry->promo_img);
                read("des", entry->des);
                read("md5", entry->md5);
                loaded.push_back(entry);
            }
        }
    }
    setCatalogue(loaded);
}

void PromoSystem::setCatalogue(const std::vector<PromoObject*>& entries) {
    for (PromoObject* entry : entries) entry->retain(); // before the old ones go: they may be among them
    clear();
    // Keys always run from 0 to size - 1 without gaps. getRandomAds and entries() both depend on
    // that.
    int key = 0;
    for (PromoObject* entry : entries) _catalogue.emplace(key++, entry);
}

// Walks by key because an unordered_map has no order of its own. The pointers are borrowed: retain
// an entry that must outlast the next setCatalogue.
std::vector<PromoObject*> PromoSystem::entries() const {
    std::vector<PromoObject*> list;
    for (int key = 0; key < static_cast<int>(_catalogue.size()); ++key) {
        if (auto it = _catalogue.find(key); it != _catalogue.end()) list.push_back(it->second);
    }
    return list;
}

PromoObject* PromoSystem::getRandomAds() {
    if (_catalogue.empty()) return nullptr;
    // lrand48 is never negative, so the remainder is always an existing key: with 3 entries, a
    // draw of 7 gives key 1. The test for an empty catalogue above also prevents a division by
    // zero.
    const int key = static_cast<int>(lrand48() % static_cast<long>(_catalogue.size()));
    auto it = _catalogue.find(key);
    return it == _catalogue.end() ? nullptr : it->second;
}

std::int64_t PromoSystem::getLastTimeUpdate() {
    const std::string text = engine::UserDefault::getInstance()->getStringForKey(kLastUpdateKey, "0");
    return engine::parseLeadingInteger(text).value_or(0);
}

std::int64_t PromoSystem::getCurrentTime() {
    return engine::Clock::nowSeconds();
}

std::string PromoSystem::picturePath(const std::string& name) {
    // Names come from a file or a server reply. An accepted name contains no slash, so the path
    // always lies directly in the writable directory; callers must test for the empty result
    // before using it.
    if (!gateway::isPictureName(name)) return {};
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}

PopupTopLayer* PromoSystem::creatQuitPopup(float /*scale*/, const engine::MenuItem::Callback& closeCallback) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    PopupTopLayer* popup = PopupTopLayer::create(DialogKit::kBackdrop);
    popup->setPosition(engine::Vec2::ZERO);
    DialogKit::nameDialog(popup, "quit");
    currentPopup = popup;
    // A fully transparent layer that carries the contents, so that the opening animation scales
    // them while the popup's backdrop stays still.
    engine::LayerColor* inner = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    inner->setPosition(engine::Vec2::ZERO);
    popup->addChild(inner);

    MenuItemSpriteScale* quit = MenuItemSpriteScale::create(
        "quit_qc.png", 0.95f, [this](engine::Ref* sender) { exitButtonHandler(sender); });
    // The three buttons sit 180 units apart around the centre: at a width of 960 their x positions
    // are 300, 480 and 660.
    quit->setPosition(win.width / 2 - 180, kQuitButtonsY);
    quit->setName("quit");
    MenuItemSpriteScale* rate = MenuItemSpriteScale::create(
        "rate_qc.png", 0.95f, [this](engine::Ref* sender) { rateButtonHandler(sender); });
    rate->setPosition(win.width / 2, kQuitButtonsY);
    rate->setName("rate");
    MenuItemSpriteScale* close = MenuItemSpriteScale::create("close_qc.png", 0.95f, closeCallback);
    close->setPosition(win.width / 2 + 180, kQuitButtonsY);
    close->setName("close");
    engine::Menu* menu = engine::Menu::create({quit, rate, close});
    menu->setPosition(engine::Vec2::ZERO);
    inner->addChild(menu);

    // The menu has to exist by now, because addPromotion adds the picture to it as a fourth item.
    // The question takes the same position as the promotion's title, so only one of the two may be
    // shown.
    if (!addPromotion(inner, menu, win)) {
        engine::Sprite* question = engine::Sprite::createWithSpriteFrameName("douwantowit_qc.png");
        question->setPosition(win.width / 2, win.height - kQuitTitleBelowTop);
        question->setName("question");
        inner->addChild(question);
    }
    // Starts at nothing and springs to full size within one second.
    inner->setScale(0.0f);
    inner->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f)));
    return popup;
}

// Every check that can fail comes before the first addChild. A false return therefore leaves the
// popup untouched, and the caller can put its question there.
bool PromoSystem::addPromotion(engine::Node* inner, engine::Menu* menu, engine::Size win) {
    PromoObject* entry = getRandomAds();
    if (!entry) return false;
    const std::string path = picturePath(entry->promo_img);
    if (path.empty()) {
        engine::debugLog("promotion picture name \"%s\" refused", entry->promo_img.c_str());
        return false;
    }
    // A catalogue entry does not guarantee its picture: the file may have gone since the catalogue
    // was saved.
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return false;
    engine::Texture2D* picture = loadPicture(path);
    if (!picture) return false;
    const std::string link = entry->promo_link; // copied: the catalogue may be replaced while the popup is up
    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("checkoutthisgame_qc.png");
    title->setPosition(win.width / 2, win.height - kQuitTitleBelowTop);
    inner->addChild(title);
    engine::MenuItemSprite* promo = engine::MenuItemSprite::create(
        engine::Sprite::createWithTexture(picture), engine::Sprite::createWithTexture(picture),
        [this, link](engine::Ref* sender) { promoButtonHandler(sender, link); });
    // Between the buttons and the title whatever the screen's height; 320 at the design size.
    promo->setPosition(win.width / 2, win.height / 2);
    promo->setName("promo");
    menu->addChild(promo);
    engine::Sprite* playNow = engine::Sprite::createWithSpriteFrameName("playnow_qc.png");
    // Anchored by its bottom right corner, 5 units in from the picture's own: on a picture 300
    // wide the corner lies at (295, 5). As a child of the item it moves with it.
    playNow->setAnchorPoint({1.0f, 0.0f});
    playNow->setPosition(promo->getContentSize().width - 5, 5);
    promo->addChild(playNow);
    return true;
}

void PromoSystem::exitButtonHandler(engine::Ref* /*sender*/) {
    engine::Director::getInstance()->end();
}

void PromoSystem::rateButtonHandler(engine::Ref* /*sender*/) {
    FBSystem::system()->showRate();
}

void PromoSystem::promoButtonHandler(engine::Ref* /*sender*/, const std::string& link) {
    // Checked at the touch because loaddata and setCatalogue store links unexamined.
    if (!gateway::isOpenableLink(link)) {
        engine::debugLog("promotion link refused: only market:// and https:// links are opened");
        return;
    }
    // The host call may be unset, and calling an empty std::function throws. The pointer passed
    // belongs to `link`, so the host must copy the text if it needs it later.
    if (OnlineHostCalls::current().promoteClick) OnlineHostCalls::current().promoteClick(link.c_str());
}
