// The run's scene: playfield layout, the touch split, the frame update and the walks over the
// bullets and the enemies, held fire and the shot itself.
#include "gameplay/GameSence.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "collision/CollisionResolver.h"
#include "collision/RectShape.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouch.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "objects/GameController.h"
#include "objects/PathPoint.h"
#include "objects/Player.h"
#include "objects/Playfield.h"
#include "platform/Achievements.h"
#include "platform/AnalyticsEvents.h"
#include "platform/ButtonPlatformSupport.h"
#include "platform/PlatformServices.h"
#include "platform/VideoNotifications.h"

namespace {

// The bullets' flight in design x values: out to the near edge, then across to the far one.
constexpr float kBulletPathX[2][3] = {{508.0f, 0.0f, Playfield::kDesignWidth},
                                      {628.0f, Playfield::kDesignWidth, 0.0f}};
// How far above the player's centre the bullets fly.
constexpr float kBulletHeight = 20.0f;

} // namespace

// Builds the scene in two steps after construction. initColision has to run first, because
// initComponent hands resolver on to the player. The result is autoreleased, so a caller that
// wants to keep it must retain it or pass it to something that does.
GameSence* GameSence::create(_GameData data) {
    GameSence* scene = new GameSence(data);
    scene->initColision();
    scene->initComponent();
    scene->autorelease();
    return scene;
}

GameSence::GameSence() : gameLanguageCode(engine::Application::getCurrentLanguageCode()) {}

GameSence::GameSence(_GameData data) : GameSence() {
    startData = data;
    // Through the clock seam, so that a run with the clock fixed repeats exactly.
    srand48(static_cast<long>(engine::Clock::nowSeconds())); // its low 32 bits seed, on any processor
    AnalyticsEvents::send(AnalyticsEvents::PlayGame);
    PlatformServices::social().setListener(this);
}

GameSence::~GameSence() {
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
    // Still the SDK's listener, a later callback would reach a deleted scene.
    PlatformServices::social().removeListener(this);
    // The objects outlive the resolver when their layers still hold them: they must not reach
    // their shapes once it is gone.
    auto forget = [](GameObject* object) {
        object->shape = nullptr;
        object->resolver = nullptr;
    };
    for (Bullet* bullet : bullets) forget(bullet);
    for (GameObject* object : gameObjects) forget(object);
    if (player) forget(player);
    // Clearing the lists can destroy the objects they hold, so it waits until those have been
    // detached from their shapes, and the resolver is deleted last.
    bullets.clear();
    gameObjects.clear();
    delete resolver;
    resolver = nullptr;
}

void GameSence::initComponent() {
    const float w = winSize.width;
    const float h = winSize.height;

    ButtonPlatformSupport::increamentAchiement(Achievement::kRunsPlayed, 1);
    initGroundedBackground("bgGame.png", Playfield::kGroundY);

    engine::Sprite* wall = engine::Sprite::create("wall.png");
    wall->setAnchorPoint({0.0f, 1.0f});
    wall->setPosition(0.0f, Playfield::kPathTopY);
    // Never shorter than the design: the wall reaches the bottom edge however short the screen.
    wall->setScaleY(std::max(h / Playfield::kDesignHeight, 1.0f));
    contentLayer->addChild(wall);

    engine::Sprite* theme = engine::Sprite::create("theme.png");
    theme->setAnchorPoint({0.0f, 0.0f});
    theme->setPosition(0.0f, Playfield::kGroundY);
    theme->setScaleY(h / Playfield::kDesignHeight);
    contentLayer->addChild(theme);

    engine::Sprite* path = addObjToSceneNoScale("path.png", {w / 2, Playfield::kPathTopY}, 0);
    if (path->getContentSize().width > 0) path->setScaleX(w / path->getContentSize().width);

    for (float x : {200.0f, w - 200.0f}) {
        engine::Sprite* ladder = engine::Sprite::createWithSpriteFrameName("Thang.png");
        ladder->setAnchorPoint({0.5f, 1.0f});
        ladder->setPosition(x, Playfield::kPathTopY);
        contentLayer->addChild(ladder);
    }

    // Drawn in this order above the content layer: enemies below the bullets.
    spareLayer = engine::Layer::create();
    enemyLayer = engine::Layer::create();
    bulletLayer = engine::Layer::create();
    for (engine::Layer* layer : {spareLayer, enemyLayer, bulletLayer}) {
        layer->setPosition(0.0f, 0.0f);
        addChild(layer);
    }

    addScoreLabel();

    addPlayerAndPad(this);
    addInputListeners(
        [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
            onTouchesBegan(touches, event);
        },
        [this](engine::EventKeyboard::KeyCode code, engine::Event* event) { onKeyReleased(code, event); });

    addPauseButton();
    addGemDisplay();
    addFreeGemButton();
}

void GameSence::addPlayerAndPad(engine::Node* padParent) {
    player = Player::create();
    player->setGame(this);
    player->initPlayer(0);
    player->initCollision(resolver);
    player->setPosition(winSize.width / 2, Playfield::standOnGround(player->getContentSize().height));
    contentLayer->addChild(player);

    controller = GameController::create();
    controller->setPlayer(player);
    controller->setGameEndelss(this);
    controller->initController();
    padParent->addChild(controller);
}

// Callers supply only the handlers for a touch starting and a key being released. Endings and
// cancellations are wired to onTouchesEnded here, so the count of held touches goes down the same
// way whatever the caller passes in.
void GameSence::addInputListeners(TouchesHandler began, KeyHandler keyReleased) {
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    auto* touchListener = engine::EventListenerTouchAllAtOnce::create();
    touchListener->onTouchesBegan = std::move(began);
    touchListener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesEnded(touches, event);
    };
    // A cancelled touch (the window lost focus, the system took the gesture) has ended too:
    // left counted, it would hold fire on for the rest of the run.
    touchListener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& touches,
                                               engine::Event* event) { onTouchesEnded(touches, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
    listeners.pushBack(touchListener);

    auto* keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyReleased = std::move(keyReleased);
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener, this);
    listeners.pushBack(keyListener);
}

void GameSence::onEnter() {
    BaseHomeScene::onEnter();
    scheduleUpdate();
    playMusic("bg.mp3", true);
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    // The observers capture this, so onExit removes the same three names; a name added here has to
    // be added to its list too, or the callback could outlive the scene.
    centre->addObserver(this, EVENT_REWARD_WATCH_VIDEO,
                        [this](engine::Ref* payload) { rewardWatchVideoAds(payload); });
    centre->addObserver(this, EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO,
                        [this](engine::Ref* payload) { onVideoClosed(payload); });
    centre->addObserver(this, EVENT_REWARD_DAILY_UPDATE_GEM,
                        [this](engine::Ref* payload) { updateTotalGem(payload); });
}

void GameSence::onExit() {
    BaseHomeScene::onExit();
    unscheduleUpdate();
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    for (const char* name :
         {EVENT_REWARD_WATCH_VIDEO, EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO, EVENT_REWARD_DAILY_UPDATE_GEM})
        centre->removeObserver(this, name);
}

void GameSence::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) {
    (void)nodeToWorld;
    drawCommand.init(0.0f);
    drawCommand.func = [this] { drawCollision(); };
    renderer.addCommand(drawCommand);
}

void GameSence::drawCollision() {}

void GameSence::update(float dt) {
    if (!running) return;
    // Collisions come before movement, so an object that a hit has marked finished leaves the
    // field in this same frame instead of updating once more.
    if (resolver) resolver->resolve();
    updateAfterCollisions(dt);
}

void GameSence::updateAfterCollisions(float dt) {
    // The end of the run stops only the spawning and its timer; bullets, enemies, held fire and
    // the player go on being updated.
    if (!runOver) {
        spawnTimer += dt;
        updateGenMap(dt);
    }
    updateBullets(dt);
    updateGameObj(dt);
    if (heldFireTouches < 0) heldFireTouches = 0;
    if (fireButtonHeld || heldFireTouches > 0) updateAutoFireBulletWhenHoldFire(dt);
    updateCharactor(dt);
}

// Detaches a finished object from play: state, collision, resolver, then the node tree. The caller
// must still hold a reference, because leaving the parent drops the parent's one. The lists do so,
// as their loops erase the entry only after this returns.
void GameSence::takeOffField(GameObject* object) {
    object->objectState = GameObject::kStateRemoved;
    object->destroyCollision();
    // Left in the resolver, an inactive shape would still be prepared and checked every frame
    // for the rest of the run; its groups stay, so nothing else changes.
    if (!keepShapesOfRemovedObjects && object->resolver && object->shape) {
        object->resolver->removeShape(object->shape);
        object->shape = nullptr;
    }
    object->removeFromParentAndCleanup(true);
}

void GameSence::updateBullets(float dt) {
    for (std::size_t i = 0; i < bullets.size();) {
        Bullet* bullet = bullets.at(i);
        if (bullet->objectState == GameObject::kStateRemoved) {
            ++i;
        } else if (bullet->objectState == GameObject::kStateFinished) {
            takeOffField(bullet);
            // Erasing moves the later entries down by one, so the index stays where it is: after
            // entry 2 goes, the former entry 3 is at 2. Advancing here would skip that bullet for
            // a frame.
            bullets.erase(i);
        } else {
            bullet->update(dt);
            bullet->animationUpdate(dt);
            ++i;
        }
    }
}

void GameSence::updateGameObj(float dt) {
    // By index and re-reading the size: an enemy's update may append projectiles to the list.
    for (std::size_t i = 0; i < gameObjects.size();) {
        GameObject* object = gameObjects.at(i);
        if (object->objectState == GameObject::kStateRemoved) {
            ++i;
        } else if (object->objectState == GameObject::kStateFinished) {
            takeOffField(object);
            // The entry is still in the list here, and that reference keeps the object alive for
            // the read of objectType; erasing first could leave a dangling pointer.
            updateAchiment(object->objectType);
            gameObjects.erase(i);
        } else {
            // A projectile appended during this call lies beyond the index and gets its own first
            // update later in the same pass.
            object->update(dt);
            ++i;
        }
    }
}

void GameSence::updateCharactor(float dt) {
    if (player) player->update(dt);
}

void GameSence::updateAutoFireBulletWhenHoldFire(float dt) {
    // The timer is compared before it grows, so the shot falls one frame after the interval is
    // reached and the surplus is dropped. With an interval of 0.2 and frames of 0.1, it reads 0.1,
    // then 0.2, and the third frame fires.
    if (autoFireTimer >= kAutoFireInterval) {
        fireBullet();
        autoFireTimer = 0.0f;
    } else {
        autoFireTimer += dt;
    }
}

// Fires a pair, one bullet to each side, at once and without looking at the timer; the limit on
// the rate lies in updateAutoFireBulletWhenHoldFire. The player must already exist.
void GameSence::fireBullet() {
    playEffect("fire-effect.wav", false);
    const engine::Vec2 at = player->getPosition();
    const float playerHalfWidth = player->getContentSize().width / 2;
    for (int side = 0; side < 2; ++side) {
        Bullet* bullet = Bullet::create();
        bullet->initBullet(Bullet::kNormalKind);
        bullet->initCollision(resolver);
        const float bulletWidth = bullet->getContentSize().width;
        const float y = at.y + kBulletHeight;
        // The gap beyond the player's half width is one full bullet width. With the player at 568
        // and 60 wide and a bullet of 20, the left one starts at 568 - 30 - 20 = 518 and the right
        // one at 618.
        const float x =
            side == 0 ? at.x - playerHalfWidth - bulletWidth : at.x + playerHalfWidth + bulletWidth;
        bullet->setPosition(x, y);
        bullet->side = side;
        bulletLayer->addChild(bullet);

        std::vector<std::string> path;
        // Only x is scaled here; y comes from the player's actual position and is the same at each
        // stop, so the path is level. With scaleFactorX at 0.5 the left bullet's stops are 254, 0
        // and 568.
        for (float designX : kBulletPathX[side]) path.push_back(pointToString(designX * scaleFactorX, y));
        bullet->applyPathMoveToEnemy(path, scaleFactorX, Bullet::kSpeed, 0.0f);
        bullets.pushBack(bullet);
    }
    autoFireTimer = 0.0f;
}

void GameSence::onControllerFireButtonDown() {
    fireBullet();
    fireButtonHeld = true;
}

void GameSence::onControllerFireButtonUp() {
    fireButtonHeld = false;
    // A finger still holding fire keeps the timer running, so letting go of the button does not
    // delay its next shot.
    if (heldFireTouches == 0) autoFireTimer = 0.0f;
}

void GameSence::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    (void)event;
    // This switch blocks only new touches; onTouchesEnded does not look at it, so a finger counted
    // earlier can still be released.
    if (!touchesEnabled) return;
    for (engine::Touch* touch : touches) {
        // The right half fires and the left half, including the exact middle, jumps. Each touch in
        // the batch is judged alone, so two fingers landing on the right fire two pairs.
        if (touch->getLocation().x > winSize.width / 2) {
            fireBullet();
            heldFireTouchIds.push_back(touch->getId());
            ++heldFireTouches;
        } else {
            player->jump();
        }
    }
}

void GameSence::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    (void)event;
    // Only a touch whose start was counted (not one begun while touches were off) counts down,
    // wherever it ended: a finger that slid across the middle still holds fire until it lifts.
    for (engine::Touch* touch : touches) {
        const auto held = std::find(heldFireTouchIds.begin(), heldFireTouchIds.end(), touch->getId());
        if (held == heldFireTouchIds.end()) continue;
        // The id and the count go together, so a second ending for the same touch finds no id and
        // cannot lower the count again.
        heldFireTouchIds.erase(held);
        --heldFireTouches;
    }
    if (heldFireTouches == 0 && !fireButtonHeld) autoFireTimer = 0.0f;
}

void GameSence::playMusic(const char* file, bool loop) {
    engine::debugLog("play music ");
    engine::AudioEngine::getInstance()->playBackgroundMusic(file, loop);
}

void GameSence::playEffect(const char* file, bool loop) {
    engine::AudioEngine::getInstance()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}
