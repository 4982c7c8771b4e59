// The home scene: menu layout, bullet holes, the way into a run or the tutorial, the game
// service's screens and the character switch dialog.
#include "app/HomeScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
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
#include "ui/DialogKit.h"
#include "ui/MenuItemSpriteScale.h"
#include "ui/PopupTopLayer.h"

using engine::Vec2;

namespace {

// Builds the home menu and turns its presses into a scene change, a platform call or a dialog.
// scene() runs the constructor, then initScene, then adds the configuration layer. Layout goes
// from the background to the title and then the button rows, since later steps measure nodes
// placed by earlier ones. Touches are converted into holeClipper's space, which the rims and their
// stencils share. Play, the tutorial button and the back key share the leaving flag, so the first
// of them to act shuts out the others.
constexpr const char* kCharacterKey = "PLAYER_CHRACTER_ID_KEY";
constexpr const char* kFirstInstallKey = "FIRST_INSTALL";
constexpr const char* kArrowName = "chose_switch";
constexpr float kPressedScale = 0.95f;
// Distance from a character's centre up to the arrow. The dialog uses it when it opens and
// switchPlayer when the choice changes, so the arrow hangs at the same height in both cases.
constexpr float kArrowHeight = 100.0f;
// Kept between the home menu's rows, and between the lowest row and the bottom edge.
constexpr float kRowGap = 8.0f;
const engine::Color3B kGrey{117, 117, 117};
const engine::Color3B kTitleColor{52, 51, 51};

// lrand48() spans [0, 2^31): this maps it onto [0, 1).
double unitRandom() {
    // The largest draw, 2147483647, still gives a result just below 1. The sequence depends on the
    // srand48 call in LoadingScene's constructor.
    return static_cast<double>(lrand48()) / 2147483648.0;
}

} // namespace

// autorelease() gives up the reference that new created, so the caller must hand the scene on, as
// replaceScene does, or retain it.
HomeScene* HomeScene::scene() {
    auto* scene = new HomeScene();
    scene->initScene();
    scene->addConfigLayer();
    scene->autorelease();
    touchDailyReward();
    return scene;
}

// Every caption of the scene reads this copy of the language code, so a language change shows only
// once a new home scene is built.
HomeScene::HomeScene() : homeLanguageCode(engine::Application::getCurrentLanguageCode()) {
    AnalyticsEvents::logScreen(AnalyticsEvents::HomeScreen);
}

// Balances the three retain() calls in addHoledBackground. The button and caption pointers are not
// released here because the scene took no reference of its own to them.
HomeScene::~HomeScene() {
    engine::safeRelease(holeClipper);
    engine::safeRelease(holesLayer);
    engine::safeRelease(holeStencilLayer);
}

void HomeScene::initScene() {
    // Comes before addHoledBackground, which uses background both as a stencil and as a child.
    initBackground("bg.png", false);
    addHoledBackground();

    engine::EventDispatcher* dispatcher = getEventDispatcher();
    auto* touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& set, engine::Event* event) {
        onTouchesBegan(set, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    listeners.pushBack(touches);

    engine::Label* title = engine::Label::createWithTTF("Kadrin Vornel", "UVNHollen.TTF", 100);
    title->setColor(kTitleColor);
    title->setPosition(winSize.width / 2, 540.0f * scaleFactorY);
    contentLayer->addChild(title);
    addMenuRows();

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    listeners.pushBack(keys);
}

// Nests two clippers: holeClipper limits drawing to the background's shape, and the inverted
// cutter inside it removes the holes. The three members are retained because touches keep using
// them long after this method returns.
void HomeScene::addHoledBackground() {
    // The background shows everywhere but where a hole's stencil is opaque; the outer clipper
    // keeps the rims inside the background's rectangle.
    holeClipper = engine::ClippingNode::create(background);
    holeClipper->retain();
    holeClipper->setContentSize(winSize);
    // With a centred anchor and a position in the middle, the node's origin falls on the content
    // layer's origin: for a width of 1000, 500 - 0.5 * 1000 = 0. onTouchesBegan can therefore test
    // touches against 0 and the content size.
    holeClipper->setAnchorPoint({0.5f, 0.5f});
    holeClipper->setPosition(winSize.width / 2, winSize.height / 2);
    holesLayer = engine::Node::create();
    holesLayer->retain();
    holeStencilLayer = engine::Node::create();
    holeStencilLayer->retain();
    engine::ClippingNode* cutter = engine::ClippingNode::create(holeStencilLayer);
    cutter->setInverted(true);
    // Stencil pixels with an alpha of 0.05 or less cut nothing, so the nearly transparent border
    // of a hole picture leaves the background whole.
    cutter->setAlphaThreshold(0.05f);
    cutter->addChild(background);
    // Added after the background so that the rims are drawn over it. They sit in the same cutter,
    // so a later hole also cuts through the rims of earlier ones.
    cutter->addChild(holesLayer);
    holeClipper->addChild(cutter);
    // The negative order keeps the background below the title, buttons and captions, which are
    // added at the default order.
    contentLayer->addChild(holeClipper, -1);
}

// Horizontal offsets are fixed distances from the middle, while heights scale with scaleFactorY:
// at 0.8 the big buttons sit at 280 instead of 350.
void HomeScene::addMenuRows() {
    const float w = winSize.width;
    const float sy = scaleFactorY;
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
    switchButton = initButton("switch.png", [this](Ref* sender) { switchButtonHandler(sender); });
    achievementButton = initButton("cup.png", [this](Ref* sender) { achiementButtonHandler(sender); });
    // On a screen shorter than the design the rows scale their heights but not their pictures:
    // the icons keep clear below the big buttons and the social buttons above the bottom edge.
    const float bigBottom = 350.0f * sy - playButton->getContentSize().height / 2;
    // Takes the lower of the scaled design height and the highest place that clears the big
    // buttons. At a scale of 0.6 with both pictures 100 high, bigBottom is 210 - 50 = 160, so the
    // limit is 160 - 8 - 50 = 102 and wins over 132.
    const float iconY =
        std::min(220.0f * sy, bigBottom - kRowGap - highScoreButton->getContentSize().height / 2);
    highScoreButton->setPosition(w / 2 - 200, iconY);
    switchButton->setPosition(w / 2 - 100, iconY);
    achievementButton->setPosition(w / 2 + 200, iconY);
    // The captions come after the setPosition calls because addCaptionBelow reads the button's
    // position once. Moving a button later leaves its caption behind.
    engine::Label* highScoreCaption = addCaptionBelow(highScoreButton, "HIGH SCORE", "ĐIỂM CAO");
    switchCaption = addCaptionBelow(switchButton, "SWITCH", "ĐỔI NGƯỜI");
    engine::Label* achievementCaption = addCaptionBelow(achievementButton, "ACHIEVEMENT", "THÀNH TÍCH");
    // Button and caption are separate children of the layout, so both must be hidden or shown
    // together.
    switchButton->setVisible(false);
    switchCaption->setVisible(false);
    // The hidden switch caption is left out, so that invisible text does not push the social
    // buttons inwards.
    addSocialRow({highScoreCaption, achievementCaption});
}

void HomeScene::addSocialRow(std::initializer_list<engine::Label*> captionsAbove) {
    const float w = winSize.width;
    rateButton = initButton("like.png", [this](Ref* sender) { rateButtonHandler(sender); });
    socialButton = initButton("fb.png", [this](Ref* sender) { shareButtonHandler(sender); });
    // Keeps the buttons at least kRowGap above the bottom edge. At a scale of 0.6 and a picture
    // 100 high, the scaled height is 30 but 8 + 50 = 58 is used.
    const float socialY = std::max(50.0f * scaleFactorY, kRowGap + socialButton->getContentSize().height / 2);
    // Where the captions reach down to the social row (a screen much wider than the design),
    // the social buttons move towards the middle, clear of them.
    const float half = socialButton->getContentSize().width / 2;
    float offset = 75.0f;
    for (engine::Label* caption : captionsAbove) {
        const engine::Rect box = caption->getBoundingBox();
        // A caption that ends clear above the social row cannot touch it and leaves the offset
        // alone.
        if (box.getMinY() > socialY + half + kRowGap) continue;
        // The absolute distances make this work for captions on either side of the middle. With
        // the middle at 500, a caption from 280 to 400 has its nearer edge 100 away; a button with
        // a half width of 30 then gets an offset of 100 - 8 - 30 = 62 instead of 75.
        const float edge = std::min(std::fabs(box.getMinX() - w / 2), std::fabs(box.getMaxX() - w / 2));
        offset = std::min(offset, edge - kRowGap - half);
    }
    rateButton->setPosition(w / 2 + offset, socialY);
    socialButton->setPosition(w / 2 - offset, socialY);
}

// The anchor at the top centre makes the text hang down from a point 10 below the picture,
// whatever its height. The label is returned so that callers can measure or hide it.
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
    // A key that was never stored reads as 0, which marks the first press.
    if (settings->getIntegerForKey(kFirstInstallKey, 0) != 0) {
        leaving = true;
        // A run from the menu starts with the defaults of _GameData, whereas ResultRoutes::newRun
        // passes on a level and points.
        engine::Director::getInstance()->replaceScene(GameSence::create(_GameData{}));
        return;
    }
    // Stored before the tutorial plays, so the next Play starts a run however it ended.
    settings->setIntegerForKey(kFirstInstallKey, 1);
    // Written out at once, so the flag survives if the application is ended during the tutorial.
    settings->flush();
    openTutorial();
}

// Does not set the first-install flag itself, so watching the tutorial from this button does not
// count as the first Play press.
void HomeScene::howToPlay(Ref* /*sender*/) {
    if (leaving) return;
    AnalyticsEvents::logScreen(AnalyticsEvents::HowToPlayScreen);
    AnalyticsEvents::send(AnalyticsEvents::WatchHowToPlay);
    openTutorial();
}

void HomeScene::openTutorial() {
    // Set here for both callers, before the new scene is built.
    leaving = true;
    engine::Director::getInstance()->replaceScene(HowToPlayScene::create());
}

void HomeScene::addConfigLayer() {
    addChild(OTFLayer::scene("Kadrin_Vornel", "GRENSHOLT_GOOGLE"));
}

void HomeScene::touchDailyReward() {
    DailyReward::system();
}

// The score is submitted before the leaderboard is requested. The home scene stays in place, so
// leaving is not involved and the button can be pressed again.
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

// A stored 7 reads as 4 and a stored -3 as 0. The switch dialog relies on this: its loop is
// certain to meet the chosen index.
int HomeScene::storedCharacterId() {
    return std::clamp(UserData::getValueInt(kCharacterKey), 0, kCharacterCount - 1);
}

void HomeScene::switchButtonHandler(Ref* /*sender*/) {
    PopupTopLayer* popup = PopupTopLayer::create(DialogKit::kBackdrop);
    popup->setPosition(Vec2::ZERO);
    DialogKit::nameDialog(popup, "switch");
    engine::Sprite* dialog = DialogKit::addPanel(popup, "bg_switch.png", winSize);
    const engine::Size b = dialog->getContentSize();
    DialogKit::addLabel(dialog, getTextMuliLanguage("SWITCH", "ĐỔI NGƯỜI", homeLanguageCode),
                        {DialogKit::kTitleFont, 50, kGrey}, {0.5f, 0.5f}, {b.width / 2, b.height - 50},
                        {b.width - 260, 0});

    engine::Menu* dialogMenu = engine::Menu::create();
    const int chosen = storedCharacterId();
    Vec2 chosenAt;
    for (int i = 0; i < kCharacterCount; ++i) {
        // Five characters divide the width into six equal parts: a panel 900 wide puts them at
        // 150, 300, 450, 600 and 750. The 6 has to change along with kCharacterCount.
        const Vec2 at((i + 1) * b.width / 6, b.height / 2);
        addCharacter(dialog, dialogMenu, i, at);
        if (i == chosen) chosenAt = at;
    }
    MenuItemSpriteScale* close = MenuItemSpriteScale::create(
        "quit_switch.png", kPressedScale, [this](Ref* sender) { highScoreExitCallback(sender); });
    close->setPosition(b.width - 100, b.height - 50);
    dialogMenu->addChild(close);
    // At position zero the menu's space matches the dialog's, so the arrow, a child of the dialog,
    // can use the buttons' positions unconverted.
    dialogMenu->setPosition(Vec2::ZERO);
    dialog->addChild(dialogMenu, DialogKit::kPanelMenuZ);

    engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("chose_switch.png");
    // switchPlayer finds the arrow by this name among the dialog's direct children, so it must not
    // be put under another node.
    arrow->setName(kArrowName);
    arrow->setPosition(chosenAt.x, chosenAt.y + kArrowHeight);
    dialog->addChild(arrow, DialogKit::kPanelMenuZ);
    // The moves down and up by 30 cancel out, so the arrow does not drift; one round takes 0.8 s.
    arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(0.3f, {0, -30}), engine::DelayTime::create(0.1f),
                                 engine::MoveBy::create(0.3f, {0, 30}), engine::DelayTime::create(0.1f))));
    DialogKit::dropIn(dialog, winSize);
    showPopup(popup);
}

void HomeScene::addCharacter(engine::Sprite* dialog, engine::Menu* dialogMenu, int i, Vec2 at) {
    char frame[16];
    // The index picks the picture, "nv0.png" to "nv4.png", which needs 8 of the 16 bytes.
    std::snprintf(frame, sizeof frame, "nv%d.png", i);
    MenuItemSpriteScale* character =
        MenuItemSpriteScale::create(frame, kPressedScale, [this](Ref* sender) { switchPlayer(sender); });
    character->setPosition(at);
    // The tag is the value switchPlayer stores, so it must stay equal to the index used for the
    // picture.
    character->setTag(i);
    dialogMenu->addChild(character);
    engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("button_switch.png");
    plate->setPosition(at.x, 50);
    // The plate belongs to the dialog rather than the menu, so it is no part of the button and
    // does not scale with a press.
    dialog->addChild(plate);
    DialogKit::addCaption(plate, "name", {DialogKit::kTextFont, 25, kGrey});
}

void HomeScene::switchPlayer(Ref* sender) {
    // A null sender, or one that is not a node, ends the call before anything is stored.
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    UserData::saveValueInt(kCharacterKey, button->getTag());
    UserData::save();
    // Climbs from the button through its menu to the dialog. The choice is already saved by then,
    // so a missing arrow costs only the visual update.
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

// Rotation and scale are drawn once, before the loop, so that the rim and the stencil match
// exactly. Draws of 0.25 and 0.25 give a scale of 0.95 and a rotation of 90 degrees.
void HomeScene::pokeHoleAtPoint(Vec2 point) {
    const auto scale = static_cast<float>(0.9 + 0.2 * unitRandom());
    const auto rotation = static_cast<float>(unitRandom() * 360.0);
    for (auto [file, layer] :
         {std::pair{"hole_effect.png", holesLayer}, {"hole_stencil.png", holeStencilLayer}}) {
        engine::Sprite* sprite = engine::Sprite::create(file);
        sprite->setName("hole");
        sprite->setPosition(point);
        sprite->setRotation(rotation);
        sprite->setScale(scale);
        layer->addChild(sprite);
    }
}

// Ends the application directly. The sender is unused, which lets onKeyReleased pass null.
void HomeScene::showAdsQuitHander(Ref* /*sender*/) {
    engine::Director::getInstance()->end();
}

void HomeScene::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* /*event*/) {
    if (touches.empty() || !touches.front()) return;
    // Touches arrive in world coordinates, while pokeHoleAtPoint expects the clipper's own space.
    // Points exactly on the edge still count.
    const Vec2 local = holeClipper->convertToNodeSpace(touches.front()->getLocation());
    const engine::Size size = holeClipper->getContentSize();
    if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height)
        pokeHoleAtPoint(local);
}

void HomeScene::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* /*event*/) {
    // Tested before the key code, and returns, so the release that closes a popup cannot also quit
    // the application.
    if (popupLayer) {
        closePopup();
        return;
    }
    if (keyCode != engine::EventKeyboard::KeyCode::KEY_BACK || leaving) return;
    leaving = true;
    showAdsQuitHander(nullptr);
}

// Also runs when a run or the tutorial replaces the menu, so music started before this point is
// stopped too.
void HomeScene::onExit() {
    BaseHomeScene::onExit();
    engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
}
