// The stick figure the user plays: stands on the path, jumps, hops, dies. Its look is the
// character chosen on the home screen.
#pragma once

#include <cstdint>

#include "engine/Types.h"
#include "objects/GameObject.h"

class GameSence;

class Player : public GameObject {
public:
    // actionState values.
    static constexpr int32_t kOnGround = 0;
    static constexpr int32_t kInAir = 3;
    static constexpr int32_t kDead = 5;
    // Animation ids: standing (loops), in the air (once).
    static constexpr int32_t kAnimationGround = 0;
    static constexpr int32_t kAnimationAir = 1;

    // Jump and hop: speeds in units per scaled second, upwards; time in the air runs 3× faster.
    static constexpr float kJumpSpeed = 400.0f;
    static constexpr float kJumpAcceleration = -300.0f;
    static constexpr float kHopSpeed = 100.0f;
    static constexpr float kHopAcceleration = -100.0f;
    static constexpr float kAirTimeScale = 3.0f;

    // Autoreleased, not yet initialised (initPlayer).
    static Player* create();
    Player();
    ~Player() override;

    // Moves in the air, lands, then steps the animation and the pushed actions, all by the
    // frame's scaled time. Called by the scene, not scheduled.
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    // The hit area: a quarter of the scaled content width by its height, with the player bits.
    void initCollision(CollisionResolver* resolver) override;
    // A pushed movement ended: back on the ground.
    void onFinishMove() override;
    void onRotote(float heading) override;
    virtual int getIdCharacter() const;
    virtual void setIdCharacter(int id);

    void setGame(GameSence* game) { this->game = game; }
    // The argument changes nothing. Reads the character id from the user data, shows its first
    // picture, builds animations 0 and 1 and runs 0.
    void initPlayer(int unused);
    // Only from the ground: no double jump. Learns the ground position on the first jump.
    void jump();
    // A short hop, in any state; replaces the current vertical speeds.
    void jumpWhenFireAlienFromUFO();
    void die();
    // Asks the scene for the death offer.
    void onEndGame();
    // Steps the current frame animation by t; a finished one stays current.
    void updateAnimation(float t);

    float velocityY = 0.0f;
    // Non-zero exactly while airborne.
    float accelerationY = 0.0f;
    // (0, 0) until the first jump or hop learns it.
    engine::Vec2 groundPosition;
    GameSence* game = nullptr; // not owned
    int32_t actionState = kOnGround;
    int32_t idCharacter = 0;
};
