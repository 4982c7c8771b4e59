// The scene base: layout helpers, the shared button handlers, the popup slot and the back key.
#include "ui/BaseHomeScene.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "platform/ButtonPlatformSupport.h"
#include "platform/FBSystem.h"
#include "platform/PlatformSettings.h"
#include "ui/CheckButton.h"
#include "ui/DialogKit.h"
#include "ui/MenuItemSpriteScale.h"
#include "ui/PopupTopLayer.h"
#include "ui/ScreenRoutes.h"

using engine::Sprite;
using engine::Vec2;

namespace {

// Base scene plumbing: the constructor builds a content layer and a menu, and the helpers hang
// sprites, strips and buttons on them. initBackground turns the window and picture sizes into two
// scale factors that addObjToScene reads, so a background has to be set before anything is placed
// through it. Popups pass through one retained slot, filled by showPopup and emptied by
// closePopup, which the close callbacks and the back key share. Several button handlers check
// buttonsEnabled first, and the hooks near the end have empty bodies for subclasses to override.
constexpr float kButtonPressedScale = 0.95f;

} // namespace

BaseHomeScene::BaseHomeScene() {
    engine::Scene::init();
    // The content layer has to exist before initScene runs, because the menu is added to it.
    contentLayer = engine::Layer::create();
    contentLayer->setPosition(Vec2::ZERO);
    addChild(contentLayer, -1);
    winSize = engine::Director::getInstance()->getWinSize();
    languageCode = engine::Application::getCurrentLanguageCode();
    // initScene is not virtual, and a constructor would not reach a subclass's version anyway:
    // this class's menu is the one built here.
    initScene();
}

BaseHomeScene::~BaseHomeScene() {
    // The slot's own reference, separate from the one the scene holds on a child. A popup still
    // open when the scene dies needs this release as well.
    if (popupLayer) popupLayer->release();
}

// Emptying the slot first balances the retain of the popup before it; overwriting popupLayer
// directly would leak that one. The popup is used unchecked, so it must not be null.
void BaseHomeScene::showPopup(PopupTopLayer* popup) {
    closePopup();
    popup->retain();
    popupLayer = popup;
    addChild(popup, DialogKit::kScenePopupZ);
}

bool BaseHomeScene::closePopup() {
    if (!popupLayer) return false;
    // A popup may have left on its own (a backdrop that removes itself): the slot kept it
    // alive, and now lets it go.
    const bool shown = popupLayer->getParent() == this;
    // The parent loses its reference here, while the slot's retain keeps the object valid until
    // the release that follows. Swapping the two steps could call into a freed popup.
    if (shown) popupLayer->removeFromParentAndCleanup(true);
    popupLayer->release();
    popupLayer = nullptr;
    return shown;
}

void BaseHomeScene::initScene() {
    menu = engine::Menu::create();
    menu->setPosition(Vec2::ZERO);
    contentLayer->addChild(menu, 1);
}

Sprite* BaseHomeScene::addObjToScene(const char* frameName, Vec2 position, int z) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // Only the point is scaled, not the sprite. With an 800-wide picture in a 1000-wide window
    // scaleFactorX is 1.25, so x 400 lands at 500. Before a background is set the factors are 1
    // and the point is used as given.
    sprite->setPosition(position.x * scaleFactorX, position.y * scaleFactorY);
    contentLayer->addChild(sprite, z);
    return sprite;
}

Sprite* BaseHomeScene::addObjToSceneNoScale(const char* frameName, Vec2 position, int z) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
    sprite->setPosition(position);
    contentLayer->addChild(sprite, z);
    return sprite;
}

// Works on the menu as a whole and leaves buttonsEnabled alone; that flag is a second switch,
// tested inside the handlers.
void BaseHomeScene::enableClickOnButton(bool enabled) {
    menu->setEnabled(enabled);
}

void BaseHomeScene::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* /*event*/) {
    if (keyCode == engine::EventKeyboard::KeyCode::KEY_BACK) backClicked();
}

// With an empty slot nothing changes, not even buttonsEnabled.
void BaseHomeScene::highScoreExitCallback(Ref* /*sender*/) {
    if (!popupLayer) return;
    buttonsEnabled = true;
    closePopup();
}

Sprite* BaseHomeScene::initBackground(const char* file, bool addToContent) {
    background = Sprite::create(file);
    const engine::Size bgSize = background->getContentSize();
    engine::debugLog("_winSize %f, bg size %f", static_cast<double>(winSize.width),
                     static_cast<double>(bgSize.width));
    // A missing picture has no size: keep the factors at 1 rather than dividing by zero,
    // so whatever is laid out through them stays on screen.
    if (bgSize.width > 0.0f) scaleFactorX = winSize.width / bgSize.width;
    // The two axes are scaled independently, so the picture fills the window without keeping its
    // proportions: 1280 × 720 in 1920 × 900 gives 1.5 and 1.25.
    background->setScaleX(scaleFactorX);
    if (bgSize.height > 0.0f) scaleFactorY = winSize.height / bgSize.height;
    background->setScaleY(scaleFactorY);
    background->setPosition(winSize.width / 2, winSize.height / 2);
    // Without this step the sprite has no parent yet, and placing it is left to the caller.
    if (addToContent) contentLayer->addChild(background, -1);
    return background;
}

Sprite* BaseHomeScene::initGroundedBackground(const char* file, float groundY) {
    initBackground(file, true);
    const engine::Size size = background->getContentSize();
    // A missing picture, or one no taller than the ground strip, has no sky to split off and stays
    // stretched whole. This also keeps skyHeight above zero for the division below.
    if (size.width <= 0.0f || size.height <= groundY) return background;
    // The texture's rows run from the top: the sky first, then the ground.
    const float skyHeight = size.height - groundY;
    background->setTextureRect({0.0f, 0.0f, size.width, skyHeight});
    background->setAnchorPoint({0.5f, 0.0f});
    // The sky fills the window from groundY up. With a 720-high picture, groundY 120 and a
    // 900-high window, 600 rows of sky are scaled by 780 / 600 = 1.3. The max keeps the scale from
    // going negative in a window lower than groundY. scaleFactorY still holds the whole picture's
    // factor, here 1.25.
    background->setScaleY(std::max(winSize.height - groundY, 0.0f) / skyHeight);
    background->setPosition(winSize.width / 2, groundY);
    // The remaining rows, from skyHeight down, become a second sprite. It is stretched in width
    // only, so its top edge meets the sky's bottom edge at groundY.
    Sprite* ground = Sprite::create(file, {0.0f, skyHeight, size.width, groundY});
    ground->setAnchorPoint({0.5f, 0.0f});
    ground->setScaleX(scaleFactorX);
    ground->setPosition(winSize.width / 2, 0.0f);
    contentLayer->addChild(ground, -1);
    return background;
}

void BaseHomeScene::initBackgroundPart(const char* file, Vec2 position, int z) {
    Sprite* strip = Sprite::create(file);
    const float width = strip->getContentSize().width;
    // A 1280-wide strip in a 1600-wide window gets 1.25. That replaces the factor from
    // initBackground, so later addObjToScene calls use the strip's value. A strip without width is
    // skipped, which avoids a division by zero.
    if (width > 0.0f && winSize.width > width) {
        scaleFactorX = winSize.width / width;
        strip->setScaleX(scaleFactorX);
    }
    strip->setPosition(position);
    contentLayer->addChild(strip, z);
}

MenuItemSpriteScale* BaseHomeScene::initButton(const char* frame,
                                               const engine::MenuItem::Callback& callback) {
    MenuItemSpriteScale* item = MenuItemSpriteScale::create(frame, kButtonPressedScale, callback);
    menu->addChild(item);
    return item;
}

MenuItemSpriteScale* BaseHomeScene::initButtonLanguage(const char* text,
                                                       const engine::MenuItem::Callback& callback,
                                                       const std::string& frameBase, bool addToMenu,
                                                       int fontSize) {
    const std::string pictureName = frameBase + ".png";
    MenuItemSpriteScale* item =
        MenuItemSpriteScale::create(pictureName.c_str(), kButtonPressedScale, callback);
    // A null text becomes an empty caption. addCaption shrinks a long text to the button, so
    // fontSize is an upper limit, not a fixed size.
    DialogKit::addCaption(item, text ? text : "",
                          {DialogKit::kTextFont, static_cast<float>(fontSize), DialogKit::kCaptionGrey});
    // An item left out here is not covered by enableClickOnButton unless the caller adds it to the
    // menu.
    if (addToMenu) menu->addChild(item);
    return item;
}

void BaseHomeScene::rateButtonHandler(Ref* /*sender*/) {
    if (buttonsEnabled) FBSystem::system()->showRate();
}

void BaseHomeScene::highScoreButtonHandler(Ref* /*sender*/) {
    PopupTopLayer* popup = PopupTopLayer::create(engine::Color4B(0, 0, 0, 255));
    popup->setPosition(Vec2::ZERO);
    DialogKit::nameDialog(popup, "high-score");
    // The table receives its close action as a callback, which leads back through
    // highScoreExitCallback to closePopup.
    engine::Node* table =
        ScreenRoutes::highScoreTable([this](Ref* sender) { highScoreExitCallback(sender); });
    table->setPosition(Vec2::ZERO);
    popup->addChild(table);
    showPopup(popup);
}

void BaseHomeScene::exitButtonHandler(Ref* /*sender*/) {
    if (buttonsEnabled) engine::Director::getInstance()->end();
}

void BaseHomeScene::downloadButtonHandler(Ref* /*sender*/) {
    if (buttonsEnabled) ButtonPlatformSupport::showStore();
}

void BaseHomeScene::shareButtonHandler(Ref* /*sender*/) {
    if (buttonsEnabled) FBSystem::system()->showPage(PlatformSettings::socialPageId);
}

void BaseHomeScene::infoButtonHandler(Ref* /*sender*/) {}

// Shared by the quit popup's close callback and by backClicked, which passes a null sender; the
// sender is therefore not used.
void BaseHomeScene::infoCloseButtonHandler(Ref* /*sender*/) {
    if (!popupLayer) return;
    closePopup();
    buttonsEnabled = true;
}

void BaseHomeScene::volumeButtonHandler(Ref* sender) {
    if (!buttonsEnabled) return;
    auto* button = dynamic_cast<CheckButton*>(sender);
    if (!button) {
        engine::debugLog("volumeButtonHandler: the sender is not a CheckButton");
        return;
    }
    // CheckButton flips its state before it runs the callback, so this is already the state the
    // tap asked for.
    const bool on = button->getState();
    const float volume = on ? 1.0f : 0.0f;
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(volume);
    engine::AudioEngine::getInstance()->setEffectsVolume(volume);
    // The choice is stored under the same on/off value that was just applied to music and effects.
    engine::UserDefault::getInstance()->setBoolForKey("volume", on);
}

void BaseHomeScene::backClicked() {
    // A filled slot alone does not prove that a popup is visible: one that removed itself is still
    // held here. The parent test tells them apart, so the key closes a visible popup and otherwise
    // opens the quit popup.
    if (popupLayer && popupLayer->getParent() == this) {
        infoCloseButtonHandler(nullptr);
        return;
    }
    closePopup(); // one that left on its own
    PopupTopLayer* popup =
        ScreenRoutes::quitPopup(scaleFactorX, [this](Ref* sender) { infoCloseButtonHandler(sender); });
    showPopup(popup);
}

void BaseHomeScene::fireBullet() {}
void BaseHomeScene::onControllerFireButtonDown() {}
void BaseHomeScene::onControllerFireButtonUp() {}
void BaseHomeScene::onControllerPressedWhileOff() {}
void BaseHomeScene::endGame() {}
void BaseHomeScene::actionWhenDestroyObject(bool /*value*/) {}
void BaseHomeScene::throwEnemyFromFly(int /*side*/, Enemy* /*thrower*/) {}
void BaseHomeScene::throwBulletFromEnemy(Enemy* /*thrower*/, int /*moveKind*/, int /*projectileKind*/,
                                         engine::Vec2 /*position*/, float /*moveParam*/) {}
void BaseHomeScene::wakeUpAllRunningEnemy() {}

void BaseHomeScene::onEnter() {
    engine::Scene::onEnter();
}

void BaseHomeScene::onExit() {
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // The listeners come off the dispatcher but stay in the vector, and onEnter does not register
    // them again.
    for (engine::EventListener* listener : listeners) dispatcher->removeEventListener(listener);
    engine::Scene::onExit();
}
