// The running enemy's kinds, its shields, the gunner's clock and the cap wearer's escape.
#include "objects/enemies/RunningEnemy.h"
#include "objects/Playfield.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "collision/CollisionResolver.h"
#include "collision/RectShape.h"
#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
#include "engine/Clock.h"
#include "objects/Bullet.h"
#include "objects/CollisionBits.h"
#include "objects/ObjectKinds.h"
#include "ui/BaseHomeScene.h"

namespace {
// Builds and drives a walking enemy whose kind picks its pictures, hit points and reactions.
// initRunningEnemy sets up the kind, then update runs the volleys, the shield sweep and the frames
// each step. The movement methods compute a duration from distance and speed and queue an action
// through pushThenRemove. Both shields share shieldSprite: the blinking one toggles shieldUp, the
// growing one sets autoShield so that update sweeps for bullets. onDestroy clears the shield
// before the death frames, whose end leads to onRemoved.
constexpr float kFrameDelay = 0.1f;
constexpr float kPlainScale = 0.4f;
constexpr float kTankBarLift = 30.0f;
constexpr float kEdgeSpeed = 600.0f;

float secondsToCover(float distance, float speed) {
    // A negative speed (a mirrored scale) only means the other way round: its size counts.
    return std::fabs(distance / speed);
}
} // namespace

RunningEnemy* RunningEnemy::create() {
    return engine::createNode<RunningEnemy>();
}

RunningEnemy::RunningEnemy() {
    // Kinds without a health bar keep this single hit point, since initRunningEnemy returns before
    // it sets another value for them.
    setHitPoints(1);
    // Through the clock seam, so that a run with the clock fixed repeats exactly.
    srand48(static_cast<long>(engine::Clock::nowSeconds()));
}

RunningEnemy::~RunningEnemy() = default;

// Decides more than the bar: the listed kinds also get level-based hit points and score, and
// report to the scene in actionWhenDestroyObject.
bool RunningEnemy::hasHealthBar() const {
    switch (objectType) {
    case ObjectKind::kCapWearer:
    case ObjectKind::kDemon:
    case ObjectKind::kToughRunner:
    case ObjectKind::kShieldRunner:
    case ObjectKind::kGunner:
    case ObjectKind::kGrowingShield:
    case ObjectKind::kTank:
        return true;
    default:
        return false;
    }
}

void RunningEnemy::initRunningEnemy(int kind, int newSide, int level, BaseHomeScene* newScene) {
    // hasHealthBar and initAnimationEnemy go by objectType, not by the kind argument, so the spawn
    // data has to be in place before either runs.
    keepSpawn(kind, newSide, newScene);
    // Gives 50 to 99. Kinds with a health bar overwrite it below, but the draw still advances the
    // lrand48 sequence that later draws continue.
    moveSpeed = static_cast<float>(50 + lrand48() % 50);
    initImage(kind == ObjectKind::kGunner ? "gun guy00.png" : "Man Run1.png");
    initAnimationEnemy(level);

    switch (kind) {
    case ObjectKind::kRunner:
    case ObjectKind::kParachutist:
        setScale(kPlainScale);
        runAnimation(kAnimationWalk);
        break;
    case ObjectKind::kLeaper:
        initImage("flyenemy1_1.png");
        initAnimation(kAnimationWalk, "flyenemy1_", 1, 6, false, true, kFrameDelay);
        runAnimation(kAnimationWalk);
        break;
    case ObjectKind::kBallFigure:
        initImage("ball1.png");
        break;
    case ObjectKind::kCapWearer:
        initImage("cap guy00.png");
        initAnimation(kAnimationWalk, "cap guy0", 0, 9, false, true, kFrameDelay);
        break;
    case ObjectKind::kDemon:
        initImage("demon guy00.png");
        initAnimation(kAnimationWalk, "demon guy0", 0, 9, false, true, kFrameDelay);
        break;
    case ObjectKind::kTank:
        initImage("tank2_02.png");
        initAnimation(kAnimationWalk, "tank2_0", 2, 5, false, true, kFrameDelay);
        runAnimation(kAnimationWalk);
        break;
    default:
        break;
    }
    faceSide();

    if (!hasHealthBar()) return;
    // Needs the kind's final picture, because the bar is placed from contentSize; that is why it
    // follows the switch above.
    const float barY = contentSize.height + (kind == ObjectKind::kTank ? kTankBarLift : 0.0f);
    addHealthBar({0.5f, 1.0f}, {contentSize.width / 2, barY});
    setHitPoints(levelHitPoints(level, 17, INT32_MAX));
    scoreValue = levelScore(level);
    // Gives 30 to 39 less the level, so level 5 yields 25 to 34.
    auto drawSpeed = [&] { moveSpeed = static_cast<float>(30 + lrand48() % 10 - level); };
    drawSpeed();
    if (kind != ObjectKind::kTank) runAnimation(kAnimationWalk);

    int32_t base = 0;
    switch (kind) {
    case ObjectKind::kShieldRunner:
    case ObjectKind::kGunner:
    case ObjectKind::kGrowingShield:
        base = 6;
        break;
    case ObjectKind::kCapWearer:
        base = 5;
        break;
    case ObjectKind::kDemon:
        base = 8;
        break;
    default:
        // The tank and the tough runner stop here and keep the hit points based on 17 and the
        // first speed draw.
        return;
    }
    // Both, so that the bar measures from the kind's own maximum.
    setHitPoints(levelHitPoints(level, base, INT32_MAX));
    runAnimation(kAnimationWalk);
    drawSpeed();
}

void RunningEnemy::initAnimationEnemy(int level) {
    initAnimation(kAnimationWalk, "Man Run", 1, 4, false, true, kFrameDelay);
    initAnimation(kAnimationParachute, "Parachute", 1, 1, false, false, kFrameDelay);
    initAnimation(kAnimationClimb, "CB1-", 1, 6, false, true, kFrameDelay);
    initAnimation(kAnimationDeath, "die1_", 1, 3, false, false, kFrameDelay);
    // True for levels 2, 21, 40 and so on; the brick then takes the place of the death frames
    // registered just above under the same id.
    if (objectType == ObjectKind::kToughRunner && level % 19 == 2)
        initAnimation(kAnimationDeath, "brick", 1, 1, false, false, kFrameDelay);
    if (objectType == ObjectKind::kGunner) {
        // Starting at 1.8 of the 2.0 s interval makes the first volley due after 0.2 s; later ones
        // wait the full interval.
        timer = kFirstVolleyTimer;
        initAnimation(kAnimationWalk, "gun guy0", 0, 8, false, true, kFrameDelay);
    }
}

void RunningEnemy::update(float dt) {
    if (gunner) {
        timer += dt;
        if (timer >= kVolleyInterval) {
            timer = 0.0f;
            const float h = contentSize.height;
            for (float offset : {h, 0.0f, -h})
                if (scene)
                    scene->throwBulletFromEnemy(this, 0, ObjectKind::kProjectileBall, getPosition(), offset);
        }
    }
    // Only while in play: a dying enemy's shield must not go on bursting bullets.
    if (autoShield && objectState == kStateInPlay) checkShieldWithBullet();
    animationUpdate(dt);
    // A killed enemy skips the base update but still gets animationUpdate above, which the death
    // frames need to reach their closing onRemoved.
    if (objectState != kStateKilled) Enemy::update(dt);
}

void RunningEnemy::initCollision(CollisionResolver* newResolver) {
    initEnemyCollision(newResolver, objectType == ObjectKind::kTank ? 1.0f : 0.5f);
}

void RunningEnemy::onFlip(bool) {}

void RunningEnemy::onRotote(float) {}

void RunningEnemy::actionWhenDestroyObject() {
    if (hasHealthBar()) reportLeaving(false);
}

void RunningEnemy::onDestroy() {
    objectState = kStateKilled;
    // Goes before the death frames so that no shield action or bullet sweep outlives the enemy's
    // time in play.
    removeShield();
    runAnimation(kAnimationDeath, callOnRemoved());
}

void RunningEnemy::removeShield() {
    if (shieldSprite) {
        shieldSprite->stopAllActions();
        shieldSprite->removeFromParentAndCleanup(true);
        // The sprite belonged to the node tree, so the pointer is cleared once it is detached; a
        // second call then only resets the flags.
        shieldSprite = nullptr;
    }
    shieldUp = false;
    autoShield = false;
}

void RunningEnemy::actionWithBullet() {
    if (objectType == ObjectKind::kCapWearer) {
        flee();
    } else if (objectType == ObjectKind::kDemon) {
        if (scene) scene->throwEnemyFromFly(side, this);
    }
}

// Collapses the picture to zero width, moves it to the mirrored x while it can't be seen, unfolds
// it facing the other way and walks it to the far edge. The shape stays inactive until the
// unfolding ends, so the jump itself takes place without an active shape.
void RunningEnemy::flee() {
    if (shape) setActive(false);
    const float w = winSize.width;
    const float x = getPositionX();
    const float y = getPositionY();
    const float third = contentSize.width / 3;
    const bool wasLeft = side != 1;
    // With a screen 480 wide, x 100 and a picture 30 wide, a left-side enemy reappears at 480 -
    // 100 - 10 = 370. From the right side at x 400 it is 480 - 400 + 10 = 90.
    const float newX = wasLeft ? w - x - third : w - x + third;
    side = wasLeft ? 1 : 0;
    const engine::Vec2 goal(wasLeft ? 0.0f : w, y);
    const float layoutScale = scene ? scene->scaleFactorX : 1.0f;
    // Measured from newX, not from the present x, because the walk starts only after Place. In the
    // left-side example the goal is 0, so 370 at speed 50 and layout scale 1 takes 7.4 s.
    const float duration = secondsToCover(std::fabs(goal.x - newX), moveSpeed * layoutScale);
    pushThenRemove(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 0.0f, 1.0f), engine::Place::create({newX, y}),
        engine::FlipX::create(wasLeft), engine::ScaleTo::create(0.2f, 1.0f), engine::CallFunc::create([this] {
            if (shape) setActive(true);
        }),
        engine::MoveTo::create(duration, goal)));
}

void RunningEnemy::onRemoved() {
    retire();
}

void RunningEnemy::createShied() {
    shieldUp = true;
    shieldSprite = engine::Sprite::createWithSpriteFrameName("shied1.png");
    shieldSprite->setPosition(contentSize.width / 2, contentSize.height / 2);
    addChild(shieldSprite);
    // shieldUp stays true through the 1 s fade-out, is false for the 1 s delay, and is true again
    // from the start of the 1 s fade-in.
    shieldSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeOut::create(1.0f), engine::CallFunc::create([this] { onhideShied(); }),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { onshowShied(); }),
        engine::FadeIn::create(1.0f))));
}

void RunningEnemy::createShiedAutoExpand() {
    autoShield = true;
    shieldSprite = engine::Sprite::createWithSpriteFrameName("shied1.png");
    shieldSprite->setPosition(contentSize.width / 2, contentSize.height / 2);
    addChild(shieldSprite);
    // One cycle lasts 2.5 s: 1 s swelling, 0.5 s held large, 0.5 s shrinking and 0.5 s at normal
    // size.
    shieldSprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(1.0f, 4.0f), engine::DelayTime::create(0.5f),
                                 engine::ScaleTo::create(0.5f, 1.0f), engine::DelayTime::create(0.5f))));
}

void RunningEnemy::onshowShied() {
    shieldUp = true;
}

void RunningEnemy::onhideShied() {
    shieldUp = false;
}

void RunningEnemy::checkShieldWithBullet() {
    if (!resolver || !shieldSprite) return;
    // Follows the sprite's current scale, so a shield picture 40 wide sweeps a radius of 20 at
    // rest and 80 when fully swollen.
    const float radius = shieldSprite->getContentSize().width / 2 * shieldSprite->getScaleX();
    std::vector<ShapeCollision*> caught;
    resolver->explosionWithCatBit(CollisionBits::kPlayerBullet, getPositionX(), getPositionY(), radius,
                                  caught);
    for (ShapeCollision* found : caught) {
        if (!found->active) continue;
        // The user data is a plain pointer read back as GameObject; the dynamic cast then passes
        // over whatever is not a Bullet, null included.
        if (auto* bullet = dynamic_cast<Bullet*>(static_cast<GameObject*>(found->getUserData())))
            bullet->burst();
    }
}

void RunningEnemy::burst() {}

void RunningEnemy::move(int mode) {
    if (mode == 0) {
        pushThenRemove(engine::JumpBy::create(1.0f, {100.0f, 0.0f}, 100.0f, 1));
        return;
    }
    const engine::Vec2 goal(targetEdgeX(), getPositionY());
    // The speed shrinks with the enemy's scale: at scale 0.4 it is 240, so 480 to the edge takes 2
    // s.
    pushThenRemove(
        engine::MoveTo::create(secondsToCover(goal.x - getPositionX(), kEdgeSpeed * getScaleX()), goal));
}

void RunningEnemy::createThunderInground() {
    initImage("thunder_10.png");
    // The new picture comes first, as its height decides where the enemy stands, and the shape is
    // resized after it to match.
    setPositionY(Playfield::standOnGround(contentSize.height));
    resizeShape();
    const engine::Vec2 goal(targetEdgeX(), getPositionY());
    pushThenRemove(engine::MoveTo::create(secondsToCover(goal.x - getPositionX(), kEdgeSpeed), goal));
}

// Looks for the player in a circle around the enemy's position before onRemoved retires the enemy.
// Without a resolver the search is skipped and only the removal happens.
void RunningEnemy::onRemovedAndDestroyArena() {
    if (resolver) {
        std::vector<ShapeCollision*> caught;
        resolver->explosionWithCatBit(CollisionBits::kPlayer, getPositionX(), getPositionY(),
                                      contentSize.width / 2, caught);
        if (!caught.empty() && scene) scene->endGame();
    }
    onRemoved();
}
