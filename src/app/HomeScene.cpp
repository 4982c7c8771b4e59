// The home scene: menu layout, bullet holes, the way into a run or the tutorial, the game
// service's screens and the character switch dialog.
#include "app/HomeScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/GameApplication.h"
#include "engine/ActionEase.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInterval.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouch.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "gameplay/GameSence.h"
#include "gameplay/HowToPlayScene.h"
#include "online/OTFLayer.h"
#include "persistence/UserData.h"
#include "platform/AnalyticsEvents.h"
#include "platform/ButtonPlatformSupport.h"
#include "scenes/DailyReward.h"
#include "ui/MenuItemSpriteScale.h"
#include "ui/PopupTopLayer.h"

using engine::Vec2;

namespace {

constexpr const char* kCharacterKey = "PLAYER_CHRACTER_ID_KEY";
constexpr const char* kFirstInstallKey = "FIRST_INSTALL";
constexpr const char* kArrowName = "chose_switch";
constexpr float kPressedScale = 0.95f;
constexpr float kArrowHeight = 100.0f;
const engine::Color3B kGrey{117, 117, 117};
const engine::Color3B kTitleColor{52, 51, 51};

// lrand48() spans [0, 2^31): this maps it onto [0, 1).
double unitRandom() {
    return static_cast<double>(lrand48()) / 2147483648.0;
}

} // namespace

HomeScene* HomeScene::scene() {
    auto* scene = new HomeScene();
    scene->initScene();
    scene->addConfigLayer();
    scene->autorelease();
    touchDailyReward();
    return scene;
}

HomeScene::HomeScene() : homeLanguageCode(engine::Application::getCurrentLanguageCode()) {
    AnalyticsEvents::logScreen(AnalyticsEvents::HomeScreen);
}

HomeScene::~HomeScene() {
    engine::safeRelease(holeClipper);
    engine::safeRelease(holesLayer);
    engine::safeRelease(holeStencilLayer);
}

void HomeScene::initScene() {
    const float w = winSize.width;
    initBackground("bg.png", false);
    const float sy = scaleFactorY;

    // The background shows everywhere but where a hole's stencil is opaque; the outer clipper
    // keeps the rims inside the background's rectangle.
    holeClipper = engine::ClippingNode::create(background);
    holeClipper->retain();
    holeClipper->setContentSize(winSize);
    holeClipper->setAnchorPoint({0.5f, 0.5f});
    holeClipper->setPosition(w / 2, winSize.height / 2);
    holesLayer = engine::Node::create();
    holesLayer->retain();
    holeStencilLayer = engine::Node::create();
    holeStencilLayer->retain();
    engine::ClippingNode* cutter = engine::ClippingNode::create(holeStencilLayer);
    cutter->setInverted(true);
    cutter->setAlphaThreshold(0.05f);
    cutter->addChild(background);
    cutter->addChild(holesLayer);
    holeClipper->addChild(cutter);
    contentLayer->addChild(holeClipper, -1);

    engine::EventDispatcher* dispatcher = getEventDispatcher();
    auto* touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& set, engine::Event* event) {
        onTouchesBegan(set, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    listeners.pushBack(touches);

    engine::Label* title = engine::Label::createWithTTF("Kadrin Vornel", "UVNHollen.TTF", 100);
    title->setColor(kTitleColor);
    title->setPosition(w / 2, 540.0f * sy);
    contentLayer->addChild(title);

    auto text = [this](const char* english, const char* vietnamese) {
        return getTextMuliLanguage(english, vietnamese, homeLanguageCode);
    };
    playButton = initButtonLanguage(
        text("Play", "Chơi"), [this](Ref* sender) { playButtonHander(sender); }, "menu_button_container",
        true, 50);
    playButton->setPosition(w / 2 + 200, 350.0f * sy);
    tutorialButton = initButtonLanguage(
        text("Tutorial", "Hướng Dẫn"), [this](Ref* sender) { howToPlay(sender); }, "menu_button_container",
        true, 50);
    tutorialButton->setPosition(w / 2 - 200, 350.0f * sy);

    highScoreButton =
        initButton("highscore_small.png", [this](Ref* sender) { highScoreButtonHandler(sender); });
    highScoreButton->setPosition(w / 2 - 200, 220.0f * sy);
    switchButton = initButton("switch.png", [this](Ref* sender) { switchButtonHandler(sender); });
    switchButton->setPosition(w / 2 - 100, 220.0f * sy);
    achievementButton = initButton("cup.png", [this](Ref* sender) { achiementButtonHandler(sender); });
    achievementButton->setPosition(w / 2 + 200, 220.0f * sy);
    rateButton = initButton("like.png", [this](Ref* sender) { rateButtonHandler(sender); });
    rateButton->setPosition(w / 2 + 75, 50.0f * sy);
    socialButton = initButton("fb.png", [this](Ref* sender) { shareButtonHandler(sender); });
    socialButton->setPosition(w / 2 - 75, 50.0f * sy);

    addCaptionBelow(highScoreButton, "HIGH SCORE", "ĐIỂM CAO");
    switchCaption = addCaptionBelow(switchButton, "SWITCH", "ĐỔI NGƯỜI");
    addCaptionBelow(achievementButton, "ACHIEVEMENT", "THÀNH TÍCH");
    switchButton->setVisible(false);
    switchCaption->setVisible(false);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    listeners.pushBack(keys);
}

engine::Label* HomeScene::addCaptionBelow(MenuItemSpriteScale* button, const char* english,
                                          const char* vietnamese) {
    engine::Label* caption = engine::Label::createWithTTF(
        getTextMuliLanguage(english, vietnamese, homeLanguageCode), "UVNBaiSau.TTF", 25);
    caption->setColor(kGrey);
    caption->setAnchorPoint({0.5f, 1.0f});
    const Vec2 at = button->getPosition();
    caption->setPosition(at.x, at.y - button->getContentSize().height / 2 - 10.0f);
    contentLayer->addChild(caption);
    return caption;
}

void HomeScene::playButtonHander(Ref* /*sender*/) {
    if (!buttonsEnabled || leaving) return;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (settings->getIntegerForKey(kFirstInstallKey, 0) != 0) {
        leaving = true;
        engine::Director::getInstance()->replaceScene(GameSence::create(_GameData{}));
        return;
    }
    // Stored before the tutorial plays, so the next Play starts a run however it ended.
    settings->setIntegerForKey(kFirstInstallKey, 1);
    settings->flush();
    openTutorial();
}

void HomeScene::howToPlay(Ref* /*sender*/) {
    if (leaving) return;
    AnalyticsEvents::logScreen(AnalyticsEvents::HowToPlayScreen);
    AnalyticsEvents::send(AnalyticsEvents::WatchHowToPlay);
    openTutorial();
}

void HomeScene::openTutorial() {
    leaving = true;
    engine::Director::getInstance()->replaceScene(HowToPlayScene::create());
}

void HomeScene::addConfigLayer() {
    addChild(OTFLayer::scene("Kadrin_Vornel", "GRENSHOLT_GOOGLE"));
}

void HomeScene::touchDailyReward() {
    DailyReward::system();
}

void HomeScene::highScoreButtonHandler(Ref* /*sender*/) {
    engine::debugLog("begin sumbitscore");
    ButtonPlatformSupport::submitScore(UserData::getHighScore());
    engine::debugLog("begin show leather borad");
    ButtonPlatformSupport::showLeatherBoard();
    AnalyticsEvents::logScreen(AnalyticsEvents::HighScoreScreen);
    AnalyticsEvents::send(AnalyticsEvents::ViewHighscore);
}

void HomeScene::achiementButtonHandler(Ref* /*sender*/) {
    AnalyticsEvents::logScreen(AnalyticsEvents::AchievementScreen);
    ButtonPlatformSupport::showAchiment();
}

int HomeScene::storedCharacterId() {
    return std::clamp(UserData::getValueInt(kCharacterKey), 0, kCharacterCount - 1);
}

void HomeScene::switchButtonHandler(Ref* /*sender*/) {
    const float w = winSize.width;
    const float h = winSize.height;
    PopupTopLayer* popup = PopupTopLayer::create(engine::Color4B(0, 0, 0, 200));
    popup->setPosition(Vec2::ZERO);
    engine::Menu* dialogMenu = engine::Menu::create();

    engine::Sprite* dialog = engine::Sprite::create("bg_switch.png");
    popup->addChild(dialog);
    const engine::Size b = dialog->getContentSize();

    engine::Label* title = engine::Label::createWithTTF(
        getTextMuliLanguage("SWITCH", "ĐỔI NGƯỜI", homeLanguageCode), "UVNHollen.TTF", 50);
    title->setColor(kGrey);
    title->setPosition(b.width / 2, b.height - 50);
    dialog->addChild(title);

    MenuItemSpriteScale* close = MenuItemSpriteScale::create(
        "quit_switch.png", kPressedScale, [this](Ref* sender) { highScoreExitCallback(sender); });
    close->setPosition(b.width - 100, b.height - 50);

    const int chosen = storedCharacterId();
    Vec2 chosenAt;
    for (int i = 0; i < kCharacterCount; ++i) {
        char frame[16];
        std::snprintf(frame, sizeof frame, "nv%d.png", i);
        MenuItemSpriteScale* character =
            MenuItemSpriteScale::create(frame, kPressedScale, [this](Ref* sender) { switchPlayer(sender); });
        const Vec2 at((i + 1) * b.width / 6, b.height / 2);
        character->setPosition(at);
        character->setTag(i);
        dialogMenu->addChild(character);
        if (i == chosen) chosenAt = at;

        engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("button_switch.png");
        plate->setPosition(at.x, 50);
        dialog->addChild(plate);
        engine::Label* name = engine::Label::createWithTTF("name", "UVNBaiSau_R.TTF", 25);
        name->setColor(kGrey);
        const engine::Size plateSize = plate->getContentSize();
        name->setPosition(plateSize.width / 2, plateSize.height / 2);
        plate->addChild(name);
    }
    dialogMenu->addChild(close);
    dialogMenu->setPosition(Vec2::ZERO);
    dialog->addChild(dialogMenu, 2);

    engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("chose_switch.png");
    arrow->setName(kArrowName);
    arrow->setPosition(chosenAt.x, chosenAt.y + kArrowHeight);
    dialog->addChild(arrow, 2);
    arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(0.3f, {0, -30}), engine::DelayTime::create(0.1f),
                                 engine::MoveBy::create(0.3f, {0, 30}), engine::DelayTime::create(0.1f))));

    dialog->setPosition(w / 2, 1.5f * h);
    dialog->runAction(engine::EaseBounceOut::create(engine::MoveBy::create(1.0f, {0, -h})));

    showPopup(popup);
}

void HomeScene::switchPlayer(Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    UserData::saveValueInt(kCharacterKey, button->getTag());
    UserData::save();
    engine::Node* menuOfButton = button->getParent();
    engine::Node* dialog = menuOfButton ? menuOfButton->getParent() : nullptr;
    engine::Node* arrow = dialog ? dialog->getChildByName(kArrowName) : nullptr;
    if (!arrow) {
        engine::debugLog("HomeScene: the switch dialog has no \"%s\"", kArrowName);
        return;
    }
    const Vec2 at = button->getPosition();
    arrow->setPosition(at.x, at.y + kArrowHeight);
}

void HomeScene::pokeHoleAtPoint(Vec2 point) {
    const auto scale = static_cast<float>(0.9 + 0.2 * unitRandom());
    const auto rotation = static_cast<float>(unitRandom() * 360.0);
    for (auto [file, layer] :
         {std::pair{"hole_effect.png", holesLayer}, {"hole_stencil.png", holeStencilLayer}}) {
        engine::Sprite* sprite = engine::Sprite::create(file);
        sprite->setPosition(point);
        sprite->setRotation(rotation);
        sprite->setScale(scale);
        layer->addChild(sprite);
    }
}

void HomeScene::showAdsQuitHander(Ref* /*sender*/) {
    engine::Director::getInstance()->end();
}

void HomeScene::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* /*event*/) {
    if (touches.empty() || !touches.front()) return;
    const Vec2 local = holeClipper->convertToNodeSpace(touches.front()->getLocation());
    const engine::Size size = holeClipper->getContentSize();
    if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height)
        pokeHoleAtPoint(local);
}

void HomeScene::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* /*event*/) {
    if (popupLayer) {
        closePopup();
        return;
    }
    if (keyCode != engine::EventKeyboard::KeyCode::KEY_BACK || leaving) return;
    leaving = true;
    showAdsQuitHander(nullptr);
}

void HomeScene::onExit() {
    BaseHomeScene::onExit();
    engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
}
