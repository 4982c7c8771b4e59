// The scene of one run: the playfield, the player and the on-screen pad, the player's bullets
// and the enemies, the collision resolver, and the one per-frame update that drives them all.
// Pausing stops exactly that update; actions run by the engine (warnings, dialogs) go on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/BaseHomeScene.h"
#include "engine/CustomCommand.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Vector.h"
#include "objects/Bullet.h"
#include "objects/GameObject.h"
#include "persistence/NumberEncrypt.h"
#include "platform/SocialSdk.h"

class CollisionResolver;
class GameController;
class ShapeCollision;
class Player;

namespace engine {
class Touch;
}

// The record that starts a run, passed by value. Every run starts the same way whatever it holds.
struct _GameData {
    int32_t unused0 = 0;
    int32_t unused1 = 0;
    int32_t level = 0;
    int32_t points = 0;
    int32_t unused[7] = {};
};

class GameSence : public BaseHomeScene, public SocialListener {
public:
    // Playfield lines in design units: objects stand on y = 296, the path's top edge is 291.
    static constexpr float kGroundY = 296.0f;
    static constexpr float kPathTopY = 291.0f;
    // While fire is held, a shot every this many seconds (rounded up to whole frames).
    static constexpr float kAutoFireInterval = 0.15f;
    static constexpr float kSpawnInterval = 0.4f;

    // Autoreleased: constructed with the record, then initColision and initComponent.
    static GameSence* create(_GameData data);

    // A run: seeds the random generator with the current time, logs the play event and becomes
    // the social SDK's listener.
    explicit GameSence(_GameData data);
    ~GameSence() override;

    // Creates the resolver; the combat handlers are registered on it.
    void initColision();

    // What the player meets. Each ends the run when both shapes are active; a returning bullet
    // only while the player is not already dead. Called on every frame of an overlap.
    void BulletEnemyVsPlayer(ShapeCollision* projectile, ShapeCollision* playerShape);
    void EnemyVsPlayer(ShapeCollision* enemy, ShapeCollision* playerShape);
    void BulletVsPlayer(ShapeCollision* bullet, ShapeCollision* playerShape);
    // The player was hit: the first call ends the run (the player dies, effects stop, the death
    // sound plays); later ones change nothing while the run stays over.
    void handerEndGame();
    // The collision type of what ended the run: kEndedByBullet, kEndedByEnemy or
    // kEndedByProjectile; 0 while it goes on.
    static constexpr int32_t kEndedByBullet = 2;
    static constexpr int32_t kEndedByEnemy = 4;
    static constexpr int32_t kEndedByProjectile = 8;
    int32_t getRunEndCause() const { return runEndCause; }
    // Builds the playfield, the player, the pad, the touch and key listeners and the HUD.
    void initComponent();

    // Schedules the update and starts the music.
    void onEnter() override;
    void onExit() override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override;
    // The frame, while running: collisions, spawning (unless the run is over), bullets, enemies,
    // held fire, the player.
    void update(float dt) override;

    // The spawn clock: at most one tick (createEnemy) per frame, every kSpawnInterval.
    void updateGenMap(float dt);
    void createEnemy();
    // The walks: a finished object (state 4) is taken off its layer, out of the resolver and off
    // the list; removed ones (state 5) are skipped; the rest are stepped.
    void updateBullets(float dt);
    void updateGameObj(float dt);
    void updateCharactor(float dt);
    void updateAutoFireBulletWhenHoldFire(float dt);

    // One shot: two bullets beside the player, one to each edge and back across the screen.
    void fireBullet() override;
    void onControllerFireButtonDown() override;
    void onControllerFireButtonUp() override;
    // An enemy of a boss wave left play: plain spawning resumes.
    void actionWhenDestroyObject(bool clearField) override;

    void pauseGame();
    void resumeGame();
    void pauseButtonHandler(engine::Ref* sender);
    // The back key pauses (or resumes) the run.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // Also for cancelled touches.
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);

    void playMusic(const char* file, bool loop);
    void playEffect(const char* file, bool loop);
    // Reports a removed object's kind to the game service's achievements.
    void updateAchiment(int kind);
    // Run by the draw command; draws nothing (the children draw themselves).
    void drawCollision();

    bool runOver = false;
    std::string gameLanguageCode;
    engine::Label* gemLabel = nullptr;
    bool bossClearsField = false;
    int32_t socialLoginPurpose = 0;
    _GameData startData;
    engine::Vector<Bullet*> bullets;
    // Enemies and enemy projectiles.
    engine::Vector<GameObject*> gameObjects;
    engine::LayerColor* dialogLayer = nullptr; // not owned
    Player* player = nullptr;                  // child of the content layer
    // Touches that began on the right half and have not ended.
    int32_t heldFireTouches = 0;
    int32_t plainKills = 0;
    int32_t wave = 0;
    float spawnTimer = 0.0f;
    float autoFireTimer = 0.0f;
    bool fireButtonHeld = false;
    int32_t gemRevivals = 0;
    int32_t deathOfferStage = 0;
    engine::Layer* spareLayer = nullptr;
    engine::Layer* enemyLayer = nullptr;
    engine::Layer* bulletLayer = nullptr;
    engine::Label* scoreLabel = nullptr;
    bool running = true;
    bool bossWaveActive = false;
    bool revivalByVideo = false;
    bool freeGemPending = false;
    bool videoNotUsedForRevival = true;
    NumberEncrypt score;
    CollisionResolver* resolver = nullptr; // owned
    GameController* controller = nullptr;  // child of the scene
    engine::CustomCommand drawCommand;

    // Keeps the shapes of removed objects in the resolver, inactive, as the game once did: every
    // shot then costs a little in every later frame. Only for measuring that cost.
    bool keepShapesOfRemovedObjects = false;

protected:
    // The fields only, for scenes that build a run of their own (the tutorial).
    GameSence();

private:
    // handerEndGame, remembering what touched the player first.
    void endRunBy(int32_t cause);
    int32_t runEndCause = 0;

    // State 5, shape out of play and out of the resolver, sprite off its layer.
    void takeOffField(GameObject* object);
};
