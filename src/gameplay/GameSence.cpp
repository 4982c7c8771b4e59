// The run's scene: playfield layout, the touch split, the frame update and the walks over the
// bullets and the enemies, held fire and the shot itself.
#include "gameplay/GameSence.h"

#include <cstdlib>

#include "app/MenuItemSpriteScale.h"
#include "collision/CollisionResolver.h"
#include "collision/RectShape.h"
#include "collision/ShapeCollision.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouch.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "objects/GameController.h"
#include "objects/ObjectKinds.h"
#include "objects/PathPoint.h"
#include "objects/Player.h"
#include "platform/Achievements.h"
#include "platform/AnalyticsEvents.h"
#include "platform/ButtonPlatformSupport.h"
#include "platform/PlatformServices.h"

namespace {

// The bullets' flight in design x values: out to the near edge, then across to the far one.
constexpr float kBulletPathX[2][3] = {{508.0f, 0.0f, 1136.0f}, {628.0f, 1136.0f, 0.0f}};
// How far above the player's centre the bullets fly.
constexpr float kBulletHeight = 20.0f;

// Object kind → achievement unlocked when an object of that kind leaves play.
struct KindAchievement {
    int kind;
    int achievement;
};
constexpr KindAchievement kKindAchievements[] = {
    {ObjectKind::kTower, Achievement::kMetTower},
    {ObjectKind::kDice, Achievement::kMetDice},
    {ObjectKind::kCapWearer, Achievement::kMetCapWearer},
    {ObjectKind::kDemon, Achievement::kMetDemon},
    {ObjectKind::kBall, Achievement::kMetBall},
    {ObjectKind::kSquare, Achievement::kMetSquare},
    {ObjectKind::kStoneGiant, Achievement::kMetStoneGiant},
    {ObjectKind::kHelicopter, Achievement::kMetHelicopter},
    {ObjectKind::kBallDropper, Achievement::kMetBallDropper},
    {ObjectKind::kAlienShip, Achievement::kMetAlienShip},
    {ObjectKind::kCatapult, Achievement::kMetCatapult},
    {ObjectKind::kToughRunner, Achievement::kMetToughRunner},
    {ObjectKind::kWall, Achievement::kMetWall},
    {ObjectKind::kDinosaur, Achievement::kMetDinosaur},
    {ObjectKind::kPirate, Achievement::kMetPirate},
    {ObjectKind::kShieldRunner, Achievement::kMetShieldRunner},
    {ObjectKind::kGunner, Achievement::kMetGunner},
    {ObjectKind::kGrowingShield, Achievement::kMetGrowingShield},
    {ObjectKind::kCloud, Achievement::kMetCloud},
    {ObjectKind::kTank, Achievement::kMetTank},
};

} // namespace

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
    srand48(engine::Clock::nowSeconds());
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
    bullets.clear();
    gameObjects.clear();
    delete resolver;
    resolver = nullptr;
}

void GameSence::initColision() {
    resolver = new CollisionResolver();
    // The blast ring measures a shape by its owner's picture.
    resolver->setOwnerWidth(
        [](void* owner) { return static_cast<GameObject*>(owner)->getContentSize().width; });
    resolver->addHandler(this, &GameSence::BulletEnemyVsPlayer, 8, 1, 1);
    resolver->addHandler(this, &GameSence::EnemyVsPlayer, 4, 1, 1);
    resolver->addHandler(this, &GameSence::BulletVsPlayer, 2, 1, 1);
}

void GameSence::BulletEnemyVsPlayer(ShapeCollision* projectile, ShapeCollision* playerShape) {
    if (projectile->active && playerShape->active) endRunBy(kEndedByProjectile);
}

void GameSence::EnemyVsPlayer(ShapeCollision* enemy, ShapeCollision* playerShape) {
    if (enemy->active && playerShape->active) endRunBy(kEndedByEnemy);
}

void GameSence::BulletVsPlayer(ShapeCollision* bullet, ShapeCollision* playerShape) {
    // The bullet flies on: it is not burst.
    const auto* hit = static_cast<const Player*>(playerShape->getUserData());
    if (bullet->active && playerShape->active && hit && hit->actionState != Player::kDead)
        endRunBy(kEndedByBullet);
}

void GameSence::endRunBy(int32_t cause) {
    if (!runOver) runEndCause = cause;
    handerEndGame();
}

void GameSence::handerEndGame() {
    if (runOver) return;
    runOver = true;
    engine::debugLog("GameSence: the run is over");
    if (player) player->die();
    engine::AudioEngine::getInstance()->stopAllEffects();
    playEffect("die-effect.wav", false);
}

void GameSence::initComponent() {
    const float w = winSize.width;
    const float h = winSize.height;

    ButtonPlatformSupport::increamentAchiement(Achievement::kRunsPlayed, 1);
    initBackground("bgGame.png", true);

    engine::Sprite* wall = engine::Sprite::create("wall.png");
    wall->setAnchorPoint({0.0f, 1.0f});
    wall->setPosition(0.0f, kPathTopY);
    wall->setScaleY(h / 640.0f);
    contentLayer->addChild(wall);

    engine::Sprite* theme = engine::Sprite::create("theme.png");
    theme->setAnchorPoint({0.0f, 0.0f});
    theme->setPosition(0.0f, kGroundY);
    theme->setScaleY(h / 640.0f);
    contentLayer->addChild(theme);

    engine::Sprite* path = addObjToSceneNoScale("path.png", {w / 2, kPathTopY}, 0);
    if (path->getContentSize().width > 0) path->setScaleX(w / path->getContentSize().width);

    for (float x : {200.0f, w - 200.0f}) {
        engine::Sprite* ladder = engine::Sprite::createWithSpriteFrameName("Thang.png");
        ladder->setAnchorPoint({0.5f, 1.0f});
        ladder->setPosition(x, kPathTopY);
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

    scoreLabel = engine::Label::createWithTTF("0", "UVNBaiSau_R.TTF", 35);
    scoreLabel->setTextColor(engine::Color4B::BLACK);
    scoreLabel->setAnchorPoint({0.5f, 0.5f});
    scoreLabel->setPosition(w / 2, h - 40.0f);
    addChild(scoreLabel);

    player = Player::create();
    player->setGame(this);
    player->initPlayer(0);
    player->initCollision(resolver);
    player->setPosition(w / 2, player->getContentSize().height / 2 + kGroundY);
    contentLayer->addChild(player);

    controller = GameController::create();
    controller->setPlayer(player);
    controller->setGameEndelss(this);
    controller->initController();
    addChild(controller);

    engine::EventDispatcher* dispatcher = getEventDispatcher();
    auto* touchListener = engine::EventListenerTouchAllAtOnce::create();
    touchListener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
        onTouchesBegan(touches, event);
    };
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
    keyListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener, this);
    listeners.pushBack(keyListener);

    MenuItemSpriteScale* pause =
        initButton("pause button.png", [this](engine::Ref* sender) { pauseButtonHandler(sender); });
    if (pause) pause->setPosition(w - 60.0f, h - 60.0f);
}

void GameSence::onEnter() {
    BaseHomeScene::onEnter();
    scheduleUpdate();
    playMusic("bg.mp3", true);
}

void GameSence::onExit() {
    BaseHomeScene::onExit();
    unscheduleUpdate();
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
    if (resolver) resolver->resolve();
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

void GameSence::updateGenMap(float dt) {
    (void)dt;
    if (spawnTimer >= kSpawnInterval) {
        spawnTimer -= kSpawnInterval;
        createEnemy();
    }
}

void GameSence::createEnemy() {
    // The spawn tick; the enemies it sends arrive with the enemy kinds.
}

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
            updateAchiment(object->objectType);
            gameObjects.erase(i);
        } else {
            object->update(dt);
            ++i;
        }
    }
}

void GameSence::updateCharactor(float dt) {
    if (player) player->update(dt);
}

void GameSence::updateAutoFireBulletWhenHoldFire(float dt) {
    if (autoFireTimer >= kAutoFireInterval) {
        fireBullet();
        autoFireTimer = 0.0f;
    } else {
        autoFireTimer += dt;
    }
}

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
        const float x =
            side == 0 ? at.x - playerHalfWidth - bulletWidth : at.x + playerHalfWidth + bulletWidth;
        bullet->setPosition(x, y);
        bullet->side = side;
        bulletLayer->addChild(bullet);

        std::vector<std::string> path;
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
    if (heldFireTouches == 0) autoFireTimer = 0.0f;
}

void GameSence::actionWhenDestroyObject(bool clearField) {
    bossWaveActive = false;
    if (clearField && bossClearsField) {
        bossClearsField = false;
        for (GameObject* object : gameObjects) {
            if (object->objectState == GameObject::kStateRemoved) continue;
            object->destroyCollision();
            object->objectState = GameObject::kStateFinished;
        }
    }
}

void GameSence::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    (void)event;
    if (!touchesEnabled) return;
    for (engine::Touch* touch : touches) {
        if (touch->getLocation().x > winSize.width / 2) {
            fireBullet();
            ++heldFireTouches;
        } else {
            player->jump();
        }
    }
}

void GameSence::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    (void)event;
    // Where the touch began, not where it ended: a finger that slid across the middle still
    // counts down what it counted up.
    for (engine::Touch* touch : touches)
        if (touch->getStartLocation().x > winSize.width / 2) --heldFireTouches;
    if (heldFireTouches == 0 && !fireButtonHeld) autoFireTimer = 0.0f;
}

void GameSence::pauseGame() {
    running = false;
}

void GameSence::resumeGame() {
    running = true;
}

void GameSence::pauseButtonHandler(engine::Ref* sender) {
    (void)sender;
    // Until the pause dialog (and its backdrop, which takes the touches) exists, the button
    // itself resumes, and touches and the pad are off while the run stands still.
    if (running)
        pauseGame();
    else
        resumeGame();
    touchesEnabled = running;
    if (controller) controller->setEnableGameControll(running);
}

void GameSence::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) {
    (void)event;
    if (keyCode == engine::EventKeyboard::KeyCode::KEY_BACK) pauseButtonHandler(nullptr);
}

void GameSence::playMusic(const char* file, bool loop) {
    engine::debugLog("play music ");
    engine::AudioEngine::getInstance()->playBackgroundMusic(file, loop);
}

void GameSence::playEffect(const char* file, bool loop) {
    engine::AudioEngine::getInstance()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void GameSence::updateAchiment(int kind) {
    for (const KindAchievement& entry : kKindAchievements) {
        if (entry.kind == kind) {
            ButtonPlatformSupport::unlockAchiement(entry.achievement);
            return;
        }
    }
}
