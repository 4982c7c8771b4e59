// The base of every enemy kind and of the enemy projectiles: the hooks through which the combat
// rules hurt, kill and retire an enemy, a frame step that freezes the enemy while a wall holds
// it, and what the kinds share — the level formulas, the health bar and the falling entry.
#pragma once

#include <cstdint>

#include "engine/ProgressTimer.h"
#include "engine/Types.h"
#include "objects/CollisionBits.h"
#include "objects/GameObject.h"

class BaseHomeScene;

namespace engine {
class CallFunc;
}

class Enemy : public GameObject {
public:
    // Autoreleased.
    static Enemy* create();
    Enemy();
    ~Enemy() override;

    // Steps the pushed actions unless a wall holds the enemy. The frame animation is each
    // kind's to step.
    void update(float dt) override;

    // Sets the health bar, if there is one, to hp of maxHitPoints.
    virtual void updateHpBar(int hp);
    virtual void initEnemy(int first, int kind);
    // Steps the frame animation only.
    virtual void updateAll(float dt);
    // State 3, then the explosion animation (id 4) and onDestroy; without one onDestroy runs at
    // once.
    virtual void destroy();
    virtual void forceDestroy();
    virtual void onHitWithCharactor();
    // The kill. Here: finished (state 4).
    virtual void onDestroy();
    // A bullet hit that does not kill.
    virtual void actionWithBullet();
    // The kind's retirement.
    virtual void onRemoved();

    // The game scene; not owned.
    BaseHomeScene* scene = nullptr;
    // Points the scene awards for the kill.
    int32_t scoreValue = 1;
    // Bullets bounce off instead of hurting while set.
    bool shieldUp = false;
    // A child of the enemy, or null for a kind without a bar.
    engine::ProgressTimer* hpBar = nullptr;

protected:
    // The level formulas: q = level / 19 and r = level mod 19 (level: the boss-wave counter).
    static int32_t levelHitPoints(int level, int32_t base, int32_t cap);
    static int32_t levelScore(int level);
    void setHitPoints(int32_t points);

    // Kind, side and scene, kept by every initialiser.
    void keepSpawn(int kind, int side, BaseHomeScene* scene);
    // Mirrors the sprite for an enemy of side 1.
    void faceSide();
    // A full bar from "bullet0.png" filling from its left end, as a child at `position`.
    void addHealthBar(const engine::Vec2& anchor, const engine::Vec2& position);
    // The rectangle of widthShare × the scaled content width by the scaled height, with the
    // enemy bits unless told otherwise; mirrored when the object moves leftwards.
    void initEnemyCollision(CollisionResolver* resolver, float widthShare,
                            int32_t mask = CollisionBits::kEnemyMask,
                            int32_t category = CollisionBits::kEnemy);
    // Resizes the rectangle to the scaled content size.
    void resizeShape();
    // Makes an action the frame animation being stepped (a spin, a breath).
    void runAsAnimation(engine::FiniteTimeAction* action);
    // The cloud's breath and the egg's wobble, for ever: x-scale to 0.85 in 1 s, 0.3 s, back.
    void runBreathing();
    // A call of onRemoved, for the ends of sequences.
    engine::CallFunc* callOnRemoved();
    // Runs `action` then onRemoved as the only pushed action.
    void pushThenRemove(engine::FiniteTimeAction* action);
    // The death of the kinds: animation 2, then onRemoved (at once without an animation 2).
    void runDeathThenRemove();
    // State 4, then actionWhenDestroyObject: the retirement of most kinds.
    void retire();
    // Tells the scene the enemy left play (the end of a boss wave).
    void reportLeaving(bool clearField);
    // The reaction of several kinds to a bullet the combat rules never send them.
    void toggleMirror();
    // x of the edge the enemy heads for: 0 for side 1 (it came in from the right), else W.
    float targetEdgeX() const;

    // The falling entry onto the ground line from above the screen.
    void startFall(float speed);
    // One frame of the fall; returns the time the kind hands on to its animation and actions:
    // tripled while falling, dt otherwise.
    float stepFall(float dt);
    bool isFalling() const { return fallAcceleration != 0.0f; }

    float fallLandingY = 0.0f;
    float fallSpeed = 0.0f;
    float fallAcceleration = 0.0f;
};
