// The figure that walks its spawn path across the ground. One class for many kinds, which differ
// in picture, hit points and extras: a health bar, a blinking shield, a growing shield that
// bursts bullets, a gunner's volleys, the fleeing cap wearer and the demon that calls in help.
#pragma once

#include "engine/Sprite.h"
#include "objects/enemies/Enemy.h"

class RunningEnemy : public Enemy {
public:
    // Animation ids.
    static constexpr int32_t kAnimationDeath = 2;
    static constexpr int32_t kAnimationWalk = 3;
    static constexpr int32_t kAnimationClimb = 5;
    static constexpr int32_t kAnimationParachute = 6;
    // The gunner: a volley every this many seconds, the first this soon after creation.
    static constexpr float kVolleyInterval = 2.0f;
    static constexpr float kFirstVolleyTimer = 1.8f;

    // Autoreleased. Reseeds the random generator with the current second.
    static RunningEnemy* create();
    RunningEnemy();
    ~RunningEnemy() override;

    // The gunner's volleys, the growing shield's sweep, the frame animation, then (unless
    // dying) the pushed actions.
    void update(float dt) override;
    // Half the scaled content width (the tank: all of it) by the scaled height.
    void initCollision(CollisionResolver* resolver) override;
    // The sprite neither mirrors nor turns with its path.
    void onFlip(bool flipped) override;
    void onRotote(float heading) override;
    // The kinds with a health bar report leaving play to the scene.
    void actionWhenDestroyObject() override;
    // Death frames, then onRemoved. Any shield goes.
    void onDestroy() override;
    // The cap wearer flees to the mirrored spot and runs off; the demon calls in an enemy.
    void actionWithBullet() override;
    void onRemoved() override;

    // Kind, spawn side (0 left, 1 right), level counter, scene.
    void initRunningEnemy(int kind, int side, int level, BaseHomeScene* scene);
    void initAnimationEnemy(int level);
    // The blinking shield: up for 2 s of every 3 s.
    void createShied();
    // The growing shield: swells to 4 times its size and back, bursting the bullets on its rim.
    void createShiedAutoExpand();
    void onshowShied();
    void onhideShied();
    void checkShieldWithBullet();
    void burst();
    // 0: a hop of 100 by 100 in 1 s; else a walk to the screen edge at 600; then onRemoved.
    void move(int mode);
    void createThunderInground();
    // Ends the run if the player stands within half the enemy's width, then onRemoved.
    void onRemovedAndDestroyArena();

    bool gunner = false;
    bool autoShield = false;
    engine::Sprite* shieldSprite = nullptr; // child of the enemy

private:
    bool hasHealthBar() const;
    void flee();
    void removeShield();
};
