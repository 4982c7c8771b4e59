// The scene of one run: the playfield, the player and the on-screen pad, the player's bullets
// and the enemies, the collision resolver, and the one per-frame update that drives them all.
// Pausing stops exactly that update; actions run by the engine (warnings, dialogs) go on.
//
// One class over several files, one per concern, with the members below grouped the same way:
//   GameSence.cpp          the frame, the walks and firing
//   GameSenceSpawning.cpp  the spawn clock, enemies and boss waves (the table: BossWaves.h)
//   GameSenceCombat.cpp    the collision handlers (registered from one table) and scoring
//   GameSenceEndOfRun.cpp  the end of a run, revival and pause
//   GameSenceHud.cpp       the score, the gem balance and the buttons over the playfield
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/CustomCommand.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Vector.h"
#include "objects/Bullet.h"
#include "objects/GameObject.h"
#include "persistence/NumberEncrypt.h"
#include "platform/SocialSdk.h"
#include "scenes/ResultScene.h"
#include "ui/BaseHomeScene.h"

class CollisionResolver;
class Enemy;
class GameController;
class RunningEnemy;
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
    // Autoreleased: constructed with the record, then initColision and initComponent.
    static GameSence* create(_GameData data);

    // A run: seeds the random generator with the current time, logs the play event and becomes
    // the social SDK's listener.
    explicit GameSence(_GameData data);
    ~GameSence() override;

    // The frame, the walks and firing (GameSence.cpp).

    // While fire is held, a shot every this many seconds (rounded up to whole frames).
    static constexpr float kAutoFireInterval = 0.15f;

    // Builds the playfield, the player, the pad, the touch and key listeners and the HUD.
    void initComponent();
    // Schedules the update and starts the music.
    void onEnter() override;
    void onExit() override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override;
    // The frame, while running: collisions, spawning (unless the run is over), bullets, enemies,
    // held fire, the player.
    void update(float dt) override;
    // The frame past the collisions: spawning, bullets, enemies, held fire, the player.
    void updateAfterCollisions(float dt);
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
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // Also for cancelled touches.
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void playMusic(const char* file, bool loop);
    void playEffect(const char* file, bool loop);
    // Run by the draw command; draws nothing (the children draw themselves).
    void drawCollision();

    std::string gameLanguageCode;
    _GameData startData;
    engine::Vector<Bullet*> bullets;
    // Enemies and enemy projectiles.
    engine::Vector<GameObject*> gameObjects;
    Player* player = nullptr; // child of the content layer
    // Touches that began on the right half and have not ended, and their ids.
    int32_t heldFireTouches = 0;
    std::vector<int> heldFireTouchIds;
    float autoFireTimer = 0.0f;
    bool fireButtonHeld = false;
    engine::Layer* spareLayer = nullptr;
    engine::Layer* enemyLayer = nullptr;
    engine::Layer* bulletLayer = nullptr;
    // False while paused: the frame update does nothing.
    bool running = true;
    CollisionResolver* resolver = nullptr; // owned
    GameController* controller = nullptr;  // child of the scene
    engine::CustomCommand drawCommand;
    // Keeps the shapes of removed objects in the resolver, inactive, as the game once did: every
    // shot then costs a little in every later frame. Only for measuring that cost.
    bool keepShapesOfRemovedObjects = false;

    // Spawning (GameSenceSpawning.cpp).

    static constexpr float kSpawnInterval = 0.4f;
    // Plain kills that bring the next boss wave.
    static constexpr int32_t kPlainKillsPerBossWave = 10;

    // How a plain enemy comes in: which walk, and whether down a ladder or from the sky instead
    // of walking in from its edge.
    struct PlainEntry {
        int path = 0;
        bool viaEntry = false;
        bool fromSky = false;
        // How much farther out than the ladder a parachutist starts, 0 … 149.
        int skyDrift = 0;
    };

    // The spawn clock: at most one tick (createEnemy) per frame, every kSpawnInterval.
    void updateGenMap(float dt);
    // One tick: nothing during a boss wave that holds spawning, the next boss wave after enough
    // plain kills, else a plain enemy from each side with chance 1/3.
    void createEnemy();
    // A plain enemy on the side (0 left, 1 right), its entry drawn at random.
    RunningEnemy* spawnPlainEnemy(int side);
    // The two halves of that: the enemy, then its placement and movement, listed.
    RunningEnemy* makePlainEnemy(int side);
    void sendPlainEnemy(RunningEnemy* enemy, int side, const PlainEntry& entry);
    // The warning, then (0.9 s later, as an engine action) createBoss.
    void startBossWave();
    // The boss objects of the wave's row, placed, moving and listed.
    void createBoss(int bossWave);
    void throwEnemyFromFly(int side, Enemy* thrower) override;
    void throwBulletFromEnemy(Enemy* thrower, int moveKind, int projectileKind, engine::Vec2 position,
                              float moveParam) override;
    // Every enemy a wall held walks on.
    void wakeUpAllRunningEnemy() override;
    // An enemy of a boss wave left play: plain spawning resumes; a tower also clears the field.
    void actionWhenDestroyObject(bool clearField) override;
    // The centre y of an object standing on the ground line.
    static float groundYOf(const GameObject* object);

    // Plain running enemies killed since the last boss wave.
    int32_t plainKills = 0;
    // Boss waves started.
    int32_t wave = 0;
    float spawnTimer = 0.0f;
    // Plain spawning waits while a boss wave is on.
    bool bossWaveActive = false;
    // When this wave's boss dies, every enemy on the field goes with it.
    bool bossClearsField = false;

    // Combat (GameSenceCombat.cpp).

    // Creates the resolver and registers the combat handlers on it.
    void initColision();
    // Reports a removed object's kind to the game service's achievements.
    void updateAchiment(int kind);
    // The achievement met with the kind, or -1 for a kind that earns none.
    static int achievementOfKind(int kind);
    // A player bullet meets an enemy: a shield turns it back; otherwise it bursts and the enemy
    // loses a hit point, reacts in its own way, or dies and scores.
    void BulletVsEnemy(ShapeCollision* bullet, ShapeCollision* enemy);
    // A wall stops each enemy once.
    void WallVsEnemy(ShapeCollision* wall, ShapeCollision* enemy);
    // A wall bursts bullets and loses a hit point for each; it dies (and scores) once.
    void WallVsBullet(ShapeCollision* wall, ShapeCollision* bullet);
    // Shooting a projectile bursts the bullet and ends the projectile (a thunder flies off).
    void BulletEnemyVsBullet(ShapeCollision* projectile, ShapeCollision* bullet);
    // Projectiles kill leapers and wear clouds down; other enemies let them through.
    void BulletEnemyVsEnemy(ShapeCollision* projectile, ShapeCollision* enemy);
    // What the player meets. Each ends the run when both shapes are active; a returning bullet
    // only while the player is not already dead. Called on every frame of an overlap.
    void BulletEnemyVsPlayer(ShapeCollision* projectile, ShapeCollision* playerShape);
    void EnemyVsPlayer(ShapeCollision* enemy, ShapeCollision* playerShape);
    void BulletVsPlayer(ShapeCollision* bullet, ShapeCollision* playerShape);

    // The enemy's point value onto the score and its label.
    void award(const Enemy* enemy);

    NumberEncrypt score;

    // The end of a run, revival and pause (GameSenceEndOfRun.cpp).

    // The player was hit: the first call ends the run (the player dies, effects stop, the death
    // sound plays, the death offer opens); later ones change nothing while the run stays over.
    void handerEndGame();
    // The collision type of what ended the run: kEndedByBullet, kEndedByEnemy or
    // kEndedByProjectile; 0 while it goes on.
    static constexpr int32_t kEndedByBullet = 2;
    static constexpr int32_t kEndedByEnemy = 4;
    static constexpr int32_t kEndedByProjectile = 8;
    int32_t getRunEndCause() const { return runEndCause; }
    void pauseGame();
    void resumeGame();

    // The tag of a dialog's panel in its layer, by which the resume finds it.
    static constexpr int kDialogPanelTag = 100;
    // The free-gem video pays this many gems.
    static constexpr int kFreeGems = 5;

    // The death offer: a video on the first death when one is ready, the invitation on the next
    // (or the first without a video), gems from then on.
    void showOptDieDialog(engine::Ref* sender);
    void showVideoAdsDialog(engine::Ref* sender);
    void showInviteToRevivalDialog(engine::Ref* sender);
    void showRevivalDialog(engine::Ref* sender);
    // The video button: the revival video starts.
    void showVideoAdsRevival(engine::Ref* sender);
    // Paid with gems (the price is gem revivals + 1) unless free; a free one leaves the resume
    // to the caller.
    void revivalPlayer(bool free);
    // Clears the field, replays an interrupted boss wave, and lets the player live again.
    void rivival(bool resume);
    // Stores and submits the score and hands the run to the result; once per run.
    using BaseHomeScene::endGame;
    void endGame(bool giveUp);
    // The gems a revival costs now.
    int32_t revivalPrice() const { return gemRevivals + 1; }

    void pauseButtonHandler(engine::Ref* sender);
    void showPauseDialog(bool animated);
    // The panel rises out; play resumes when it has left, 0.5 s later.
    void resumeButtonHandler(engine::Ref* sender);
    void finishedResume(engine::Node* node);
    // Home without storing the score.
    void menuButtonHandler(engine::Ref* sender);
    // Back: on an offer gives up, on another dialog resumes, else pauses.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);

    // The free-gem button: a video that pays kFreeGems.
    void freeGem(engine::Ref* sender);
    // Observer of the video's reward (a boxed bool: watched to the end). Its work runs on the
    // main thread, whatever thread posted it.
    void rewardWatchVideoAds(engine::Ref* sender);
    void showRewardFreeGemDialog(engine::Ref* sender);
    void rewardFreeGem();
    // Observer of the video's closing.
    void onVideoClosed(engine::Ref* sender);

    void inviteButtonHandler(engine::Ref* sender);
    void inviteFriendFB();
    void onLogin(bool ok, const std::string& message) override;
    void onInviteFriendsResult(bool ok, const std::string& message) override;
    void onInviteFriendsWithInviteIdsResult(bool ok, const std::string& message) override;
    void onSharedSuccess(const std::string& message) override;
    void onSharedFailed(const std::string& message) override;
    void onSharedCancel() override;

    // What endGame handed to the result: every member the run does not fill is zero.
    ResultData_ runResult;

    // The offer a death opened, while it is open.
    enum class Offer { None, Video, Invite, Gems };
    Offer openOffer = Offer::None;

    // Set when the player is hit: spawning stops. Cleared by a revival.
    bool runOver = false;
    // Set by endGame: the run is stored and the scene is on its way out.
    bool runEnded = false;
    engine::LayerColor* dialogLayer = nullptr; // not owned
    // A dialog's panel is rising out: pause and back wait for it.
    bool dialogLeaving = false;
    int32_t socialLoginPurpose = 0;
    int32_t gemRevivals = 0;
    // The revival offer that comes next: 0 video, 1 invite, 2 gems.
    int32_t deathOfferStage = 0;
    bool revivalByVideo = false;
    // The revival video closed before it paid: the revival resumes play itself.
    bool revivalVideoClosed = false;
    bool freeGemPending = false;
    // A free-gem video was started and has not answered yet.
    bool freeGemVideo = false;
    bool videoNotUsedForRevival = true;

    // The HUD (GameSenceHud.cpp).

    // Observer of the daily gift's gems: the gem label shows the balance.
    void updateTotalGem(engine::Ref* sender);
    // Whether a rewarded video can be shown now; tests replace it.
    static bool (*videoAdsReady)();

    engine::Label* scoreLabel = nullptr;
    engine::Label* gemLabel = nullptr;
    MenuItemSpriteScale* freeGemButton = nullptr; // in the menu

protected:
    // The fields only, for scenes that build a run of their own (the tutorial).
    GameSence();

    // The player on the ground line in the content layer, and the pad in `padParent`.
    void addPlayerAndPad(engine::Node* padParent);
    using TouchesHandler = std::function<void(const std::vector<engine::Touch*>&, engine::Event*)>;
    using KeyHandler = std::function<void(engine::EventKeyboard::KeyCode, engine::Event*)>;
    // The touch and key listeners, recorded for removal when the scene is left. Touches that end
    // or are cancelled go to onTouchesEnded.
    void addInputListeners(TouchesHandler began, KeyHandler keyReleased);

private:
    // State 5, shape out of play and out of the resolver, sprite off its layer.
    void takeOffField(GameObject* object);

    // handerEndGame, remembering what touched the player first.
    void endRunBy(int32_t cause);
    int32_t runEndCause = 0;

    // At the top centre, above the enemy and bullet layers.
    void addScoreLabel();
    // In the top-right corner.
    void addPauseButton();
    // The gem icon and balance at the top left, the pulsing free-gem button.
    void addGemDisplay();
    void addFreeGemButton();

    // A dialog's backdrop (stored as the dialog layer, at z 10) and its panel (tag 100); an
    // entering panel drops in from above the screen.
    engine::Sprite* openDialog(engine::LayerColor* layer, const char* panelFile, bool animated);
    // A button of an offer: "dialog_btn" with its caption in the run's language.
    MenuItemSpriteScale* offerButton(const char* english, const char* vietnamese,
                                     std::function<void()> action);
    // An offer: the title, the crying man, the price and balance rows and the buttons.
    void showOffer(Offer offer, const char* title,
                   const std::vector<std::pair<MenuItemSpriteScale*, float>>& buttons);
    // The dialog's menu of buttons on the panel, at y 100, each at its offset from the centre.
    static void addDialogMenu(engine::Node* panel,
                              const std::vector<std::pair<MenuItemSpriteScale*, float>>& buttons);
    const char* text(const char* english, const char* vietnamese) const;
    // Runs `body` on the main thread with the scene kept alive until then.
    void onMainThread(std::function<void()> body);
    // The menu button's way home.
    void goHome();
};
