// The tutorial's build, its five steps and the frame it runs on the game scene's walks.
#include "gameplay/HowToPlayScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "collision/CollisionResolver.h"
#include "collision/ShapeCollision.h"
#include "engine/ActionsComposite.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"
#include "objects/CollisionBits.h"
#include "objects/GameController.h"
#include "objects/Player.h"
#include "objects/Playfield.h"
#include "platform/AnalyticsEvents.h"
#include "ui/DialogKit.h"
#include "ui/MenuItemSpriteScale.h"
#include "ui/ScreenRoutes.h"

namespace {

// Runs the tutorial as a small state machine: `step` decides the line, the hand's place, the holes
// in the overlay and whether the run moves. Building goes from the resolver to the nodes and ends
// by showing the first step. After that, update watches the player and the bounced bullets and
// moves on through setStep, which redraws the step at once. Touches and the pad do not change the
// step themselves; they make the player act or let a paused run go on. A paused run stops at the
// `running` test in update, so what has to end a pause must come before that test or from an input
// handler.
const engine::Color4F kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kBeginHandler = 1;
constexpr unsigned kHighlightSegments = 360;
// Where the hand points at the jump side, the fire side, and the Play button (design units).
constexpr engine::Vec2 kJumpSide{200.0f, 140.0f};
constexpr engine::Vec2 kFireSide{880.0f, 140.0f};
constexpr float kPlayButtonY = 450.0f;
// Kept between the tutorial's line and the hands at its sides.
constexpr float kTextGap = 8.0f;
// A returning bullet this far in from the left edge has been seen to bounce.
constexpr float kBounceSeenX = 40.0f;
// A returning bullet this close to the player (horizontally): time to jump.
constexpr float kJumpDistance = 160.0f;

} // namespace

// Indexed by `step`, so the order must match the kStep constants; the Vietnamese list in the
// constructor follows the same order.
const std::array<std::string, HowToPlayScene::kStepCount> HowToPlayScene::englishTexts = {
    "Tap left side to jump",
    "Tap or hold right side to fire",
    "Bullet bounce back when\ncollision with edge of phone\n Tap anywhere to continue",
    "Jump to avoid red bullet",
    "Now you ready to play",
};

// The scene is autoreleased, so the caller must hand it to the director or retain it before the
// pool is drained.
HowToPlayScene* HowToPlayScene::create() {
    auto* scene = new HowToPlayScene();
    scene->initColision();
    scene->initComponent();
    scene->autorelease();
    return scene;
}

// The language code is copied, so a later change of the global one does not mix languages within
// this scene. The fields set in the body are inherited and cannot stand in this class's
// initializer list.
HowToPlayScene::HowToPlayScene()
    : vietnameseTexts{
          "Chạm nửa trái điện thoại để nhảy",
          "Chạm hoặc giữ bên phải để bắn",
          "Đạn đập lại khi va \nvào cạnh điện thoại\n Chạm màn hình để tiếp tục",
          "Nhảy để tránh đạn đập lại",
          "Xong rồi. Chơi ngay thôi",
      },
      ownLanguageCode(gameLanguageCode) {
    fireButtonHeld = false;
    running = true;
    autoFireTimer = 0.0f;
    spawnTimer = 0.0f;
    heldFireTouches = 0;
}

HowToPlayScene::~HowToPlayScene() = default;

void HowToPlayScene::initColision() {
    resolver = new CollisionResolver();
    // The cast from void* adjusts nothing: an owner registered with this resolver must have been
    // stored as a GameObject pointer.
    resolver->setOwnerWidth(
        [](void* owner) { return static_cast<GameObject*>(owner)->getContentSize().width; });
    resolver->addHandler(this, &HowToPlayScene::BulletVsEnemy, CollisionBits::kPlayerBullet,
                         CollisionBits::kEnemy, kBeginHandler);
    resolver->addHandler(this, &HowToPlayScene::EnemyVsPlayer, CollisionBits::kEnemy, CollisionBits::kPlayer,
                         kBeginHandler);
    resolver->addHandler(this, &HowToPlayScene::BulletVsPlayer, CollisionBits::kPlayerBullet,
                         CollisionBits::kPlayer, kBeginHandler);
}

// The order matters: the player, the hand and the line must exist before setupClipping, because
// drawHighlights reads their positions. showTutorial comes last, since it also needs the stencil.
void HowToPlayScene::initComponent() {
    const float w = winSize.width;
    initGroundedBackground("bgGame.png", Playfield::kGroundY);

    engine::Sprite* path = addObjToSceneNoScale("path.png", {w / 2, Playfield::kGroundY}, 0);
    // Stretches the path across the window: a 568 wide picture in a 1136 wide window gets scale 2.
    // The test avoids dividing by zero when the picture has no width.
    if (path->getContentSize().width > 0) path->setScaleX(w / path->getContentSize().width);

    spareLayer = engine::Layer::create();
    enemyLayer = engine::Layer::create();
    bulletLayer = engine::Layer::create();
    for (engine::Layer* layer : {spareLayer, enemyLayer, bulletLayer}) {
        layer->setPosition(0.0f, 0.0f);
        addChild(layer);
    }

    const bool vietnamese = ownLanguageCode == "vi";
    playButton = initButtonLanguage(
        vietnamese ? "Chơi" : "Play", [this](engine::Ref* sender) { playButtonHander(sender); },
        "button_main_container", true, 30);
    playButton->setPosition(w / 2, kPlayButtonY * scaleFactorY);
    // Hidden with its Play button until showTutorial reaches the last step.
    menu->setVisible(false);

    addPlayerAndPad(contentLayer);
    addInputListeners(
        [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
            onTouchesBegan(touches, event);
        },
        [this](engine::EventKeyboard::KeyCode code, engine::Event* event) { onKeyReleased(code, event); });

    hand = engine::Sprite::createWithSpriteFrameName("hand1.png");
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 1; i <= 2; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%d.%s", "hand", i, "png");
        frames.push_back(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    }
    // Two pictures at 0.2 s each: the hand taps every 0.4 s until the scene goes.
    hand->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.2f))));
    hand->setPosition(0.0f, 0.0f);
    contentLayer->addChild(hand);

    textLabel = engine::Label::createWithTTF("", "UVNBaiSau_R.TTF", 45.0f, engine::Size::ZERO,
                                             engine::TextHAlignment::CENTER, engine::TextVAlignment::BOTTOM);
    textLabel->setColor({0, 0, 255});
    textLabel->setPosition(w / 2, 90.0f);
    contentLayer->addChild(textLabel, 5);

    setupClipping();
    showTutorial();
}

void HowToPlayScene::setupClipping() {
    const float w = winSize.width;
    const float h = winSize.height;
    highlightStencil = engine::DrawNode::create();
    highlightClipper = engine::ClippingNode::create();
    highlightClipper->setTag(kClipperTag);
    highlightClipper->setContentSize({w, h});
    // Window-sized and centred on the window, the clipper has its lower left corner at the scene's
    // origin, so the stencil and the dimming layer can use scene coordinates.
    highlightClipper->setAnchorPoint({0.5f, 0.5f});
    highlightClipper->setPosition(w / 2, h / 2);
    highlightClipper->setAlphaThreshold(1.0f);
    highlightClipper->setStencil(highlightStencil);
    addChild(highlightClipper);

    // Only a starting place: initComponent calls showTutorial right after, which moves the hand
    // and draws the holes again.
    hand->setPosition(w / 2, h / 2);
    drawHighlights();

    engine::LayerColor* dim = engine::LayerColor::create({0, 0, 0, 150}, w, h);
    dim->setIgnoreAnchorPointForPosition(false);
    dim->setAnchorPoint({0.0f, 0.0f});
    dim->setPosition(0.0f, 0.0f);
    highlightClipper->setInverted(true);
    highlightClipper->addChild(dim);
}

// The holes do not follow their nodes: this must run again after the hand or the line has changed.
void HowToPlayScene::drawHighlights() {
    // A draw node adds to what it already holds; without the clear, the previous step's holes
    // would stay open.
    highlightStencil->clear();
    // The x scale of 0.5 makes an upright ellipse: 75 to either side of the player, 150 up and
    // down.
    highlightStencil->drawSolidCircle(player->getPosition(), 150.0f, 0.0f, kHighlightSegments, 0.5f, 1.0f,
                                      kWhite);
    highlightStencil->drawSolidCircle(hand->getPosition(), 100.0f, 0.0f, kHighlightSegments, 1.0f, 1.0f,
                                      kWhite);
    const engine::Vec2 at = textLabel->getPosition();
    const engine::Size size = textLabel->getContentSize();
    // The position is taken as the label's centre: a 400 by 60 line at (568, 90) opens (368, 60)
    // to (768, 120).
    const engine::Vec2 half{size.width / 2, size.height / 2};
    highlightStencil->drawSolidRect(at - half, at + half, kWhite);
}

// A Vietnamese list shorter than the step falls back to English. A step outside 0 to 4 makes at()
// throw, a negative one too, since the cast turns it into a huge index.
const std::string& HowToPlayScene::currentText() const {
    const auto index = static_cast<std::size_t>(step);
    if (ownLanguageCode == "vi" && index < vietnameseTexts.size()) return vietnameseTexts[index];
    return englishTexts.at(index);
}

// The text is set before it is fitted, and the hand is placed before the holes are drawn, because
// each later stage reads the earlier one's result.
void HowToPlayScene::showTutorial() {
    textLabel->setString(currentText());
    // The line keeps clear of the hand at either side of the screen.
    const float handHalf = hand->getContentSize().width / 2;
    // The line is centred, so the nearer hand limits both halves. With scale 1, a 1136 wide window
    // and an 80 wide hand: min(568 - 200, 880 - 568) = 312, less 40 and 8 leaves 264, so the line
    // may be 528 wide.
    const float clear = std::min(winSize.width / 2 - kJumpSide.x * scaleFactorX,
                                 kFireSide.x * scaleFactorX - winSize.width / 2) -
                        handHalf - kTextGap;
    DialogKit::fitLabel(textLabel, {2 * clear, 0.0f});
    const float sx = scaleFactorX;
    const float sy = scaleFactorY;
    switch (step) {
    case kStepJump:
        hand->setPosition(kJumpSide.x * sx, kJumpSide.y * sy);
        break;
    case kStepFire:
        hand->setPosition(kFireSide.x * sx, kFireSide.y * sy);
        break;
    case kStepBounce:
        // Called from within updateBullets, the pause does not cut that frame short; update stops
        // from the next frame on.
        pauseGame();
        // The step follows a bounced bullet, so the list is not empty; if it were, the hand
        // stays where it was.
        if (!bullets.empty()) {
            const engine::Vec2 at = bullets.at(0)->getPosition();
            // A little right of and below the bullet, then kept on screen: a bullet at x 40 asks
            // for 60, but a hand 140 wide ends at 70.
            hand->setPosition(onScreen(hand, {at.x + 20.0f, at.y - 20.0f}));
        }
        break;
    case kStepAvoid:
        pauseGame();
        hand->setPosition(kJumpSide.x * sx, kJumpSide.y * sy);
        break;
    default:
        // The last step leaves before drawHighlights, as its overlay is hidden. Entering it again,
        // when a second bounced bullet finishes, sets the same state once more.
        resumeGame();
        placePlayButtonAndHand();
        highlightClipper->setVisible(false);
        menu->setVisible(true);
        return;
    }
    drawHighlights();
    // The run waits for the jump over the bullet: the pad must still make it.
    if (step == kStepAvoid) controller->setEnableGameControll(true);
}

// Assumes a node anchored at its centre. The node must not be larger than the window, or the
// clamp's lower bound would exceed its upper one, which std::clamp does not allow.
engine::Vec2 HowToPlayScene::onScreen(const engine::Node* node, engine::Vec2 at) const {
    const engine::Size half{node->getContentSize().width / 2, node->getContentSize().height / 2};
    return {std::clamp(at.x, half.width, winSize.width - half.width),
            std::clamp(at.y, half.height, winSize.height - half.height)};
}

void HowToPlayScene::placePlayButtonAndHand() {
    // The player stands at the same height on every screen: on a screen shorter than the design
    // the button keeps its design height above the player (within the screen) instead of sinking
    // over it; the hand at its right points at it, off the player.
    const float buttonHalf = playButton->getContentSize().height / 2;
    // At scale 0.8 the scaled height is 360, so 450 is used; at 1.2 it is 540. The next line then
    // lowers the button if its top would leave the window.
    const float y = std::max(kPlayButtonY * scaleFactorY, kPlayButtonY);
    playButton->setPosition(winSize.width / 2, std::min(y, winSize.height - buttonHalf));
    const engine::Vec2 at = playButton->getPosition();
    // Half of each width puts the hand's left edge against the button's right edge; its centre
    // lies a quarter of the button's height below the button's.
    hand->setPosition(
        onScreen(hand, {at.x + playButton->getContentSize().width / 2 + hand->getContentSize().width / 2,
                        at.y - buttonHalf / 2}));
}

// Takes any step without checking the order; the callers test the current step where the order
// matters.
void HowToPlayScene::setStep(int next) {
    step = next;
    showTutorial();
}

// Past the game scene's own entering and leaving: a tutorial has no music of its own.
void HowToPlayScene::onEnter() {
    BaseHomeScene::onEnter(); // NOLINT(bugprone-parent-virtual-call)
    scheduleUpdate();
}

void HowToPlayScene::onExit() {
    unscheduleUpdate();
    BaseHomeScene::onExit(); // NOLINT(bugprone-parent-virtual-call)
}

void HowToPlayScene::update(float dt) {
    const bool jumping = player->actionState == Player::kInAir;
    // Stands before the running test because the run is paused in this step: behind it, the jump
    // would never be noticed. A player already in the air when the step begins resumes the run on
    // the next frame.
    if (jumping && step == kStepAvoid) resumeGame();
    if (!running) return;
    resolver->resolve();
    spawnTimer += dt;
    updateBullets(dt);
    updateGameObj(dt);
    // A count that has fallen below zero would swallow the next held touch: from -1, one new touch
    // gives 0 and no held fire.
    if (heldFireTouches < 0) heldFireTouches = 0;
    if (fireButtonHeld || heldFireTouches > 0) updateAutoFireBulletWhenHoldFire(dt);
    updateCharactor(dt);
    // The state is read again here, after updateCharactor; `jumping` holds the one from the start
    // of the frame.
    if (player->actionState == Player::kInAir && step == kStepJump) setStep(kStepFire);
}

void HowToPlayScene::updateBullets(float dt) {
    for (std::size_t i = 0; i < bullets.size();) {
        Bullet* bullet = bullets.at(i);
        // A finished bullet is dropped here, and only a bounced one ends the lesson. The erase
        // comes last, because the pointer is used up to that point.
        if (bullet->objectState == GameObject::kStateFinished) {
            if (bullet->bounced) setStep(kStepPlay);
            bullet->objectState = GameObject::kStateRemoved;
            bullet->destroyCollision();
            bullet->removeCollision();
            bullet->removeFromParentAndCleanup(true);
            bullets.erase(i);
            // No increment: the erase has moved the next bullet into this index.
            continue;
        }
        ++i;
        if (bullet->objectState == GameObject::kStateRemoved) continue;
        bullet->update(dt);
        bullet->animationUpdate(dt);
        if (!bullet->bounced) continue;
        const float x = bullet->getPositionX();
        // A bullet at x 25 is still too near the edge; at 42 it starts the bounce step. The test
        // below runs in the same pass, so a player already within 160 of it goes straight on to
        // the avoid step.
        if (step == kStepFire && x >= kBounceSeenX) setStep(kStepBounce);
        // The distance counts on both sides: with the player at x 300, any x from 140 to 460 will
        // do.
        if (step == kStepBounce && std::fabs(x - player->getPositionX()) <= kJumpDistance)
            setStep(kStepAvoid);
    }
}

// Calls before the fire step shoot nothing and leave the first shot pending. The qualified call
// reaches the game scene's version; an unqualified one would come back here.
void HowToPlayScene::fireBullet() {
    if (step == kStepFire && firstShotPending) {
        firstShotPending = false;
        GameSence::fireBullet();
    }
    autoFireTimer = 0.0f;
}

// Must come before showTutorial switches the pad on again for the avoid step, or that jump could
// not be made with the pad.
void HowToPlayScene::pauseGame() {
    running = false;
    controller->setEnableGameControll(false);
}

// Called on each frame the player is in the air during the avoid step, so it has to stay harmless
// when repeated.
void HowToPlayScene::resumeGame() {
    running = true;
    controller->setEnableGameControll(true);
}

void HowToPlayScene::handerEndGame() {}

void HowToPlayScene::BulletVsEnemy(ShapeCollision* bullet, ShapeCollision* enemy) {
    // No enemy is ever made here.
    (void)bullet;
    (void)enemy;
}

void HowToPlayScene::EnemyVsPlayer(ShapeCollision* enemy, ShapeCollision* playerShape) {
    if (enemy->active && playerShape->active) handerEndGame();
}

void HowToPlayScene::BulletVsPlayer(ShapeCollision* bullet, ShapeCollision* playerShape) {
    // A hit changes nothing: the bullet flies on, and the step moves on when it finishes.
    if (bullet->active && playerShape->active && player->actionState != Player::kDead) handerEndGame();
}

void HowToPlayScene::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    (void)event;
    if (!touchesEnabled) return;
    for (engine::Touch* touch : touches) {
        // Tested for each touch, and the return drops the rest of the batch. The step stays the
        // same after resuming, so until the bullet comes near the player, further touches only
        // resume again.
        if (step == kStepBounce) {
            // Read, now go on: this touch neither jumps nor fires.
            resumeGame();
            return;
        }
        // A touch exactly on the middle line jumps: in a 1136 wide window 568 jumps and 569 fires.
        // In the paused avoid step the right side still counts as held, but fireBullet then does
        // no more than reset the timer.
        if (touch->getLocation().x > winSize.width / 2) {
            fireBullet();
            // The id is kept along with the count, so that the end of this touch can be told from
            // the end of a jump touch.
            heldFireTouchIds.push_back(touch->getId());
            ++heldFireTouches;
        } else {
            player->jump();
        }
    }
}

void HowToPlayScene::onControllerPressedWhileOff() {
    // "Tap anywhere to continue": a pad button is somewhere.
    if (step == kStepBounce && touchesEnabled) resumeGame();
}

void HowToPlayScene::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) {
    (void)event;
    if (keyCode != engine::EventKeyboard::KeyCode::KEY_BACK || leaving) return;
    leaving = true;
    engine::Director::getInstance()->replaceScene(ScreenRoutes::homeScene());
}

void HowToPlayScene::playButtonHander(engine::Ref* sender) {
    (void)sender;
    if (leaving) return;
    leaving = true;
    AnalyticsEvents::logScreen(AnalyticsEvents::PlayGameScreen);
    // The braces value-initialize the data, so no field is left indeterminate before the level is
    // set.
    _GameData data{};
    data.level = 1;
    // The class is named because an unqualified create would find the tutorial's own and start the
    // lesson again.
    engine::Director::getInstance()->replaceScene(GameSence::create(data));
}
