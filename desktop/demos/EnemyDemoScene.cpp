// The enemy showcase: groups of kinds, their entries, the spawner's answers to their throws and
// the combat rules' answers to a bullet, cut down to what shows each kind at work.
#include "EnemyDemoScene.h"

#include <cstdio>
#include <string>

#include "app/GameResources.h"
#include "collision/RectShape.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "objects/MyObjectFactory.h"
#include "objects/ObjectKinds.h"
#include "objects/PathPoint.h"
#include "objects/Playfield.h"
#include "objects/enemies/BallEnemy.h"
#include "objects/enemies/BulletEnemy.h"
#include "objects/enemies/RunningEnemy.h"

namespace desktop {

using namespace engine;

namespace {

// Each round's kinds; the plain running kinds (0, 1, 6, 8) are made as the spawner makes them.
const std::vector<std::vector<int>> kGroups = {
    {ObjectKind::kRunner, ObjectKind::kLeaper, ObjectKind::kToughRunner, ObjectKind::kTank},
    {ObjectKind::kCapWearer, ObjectKind::kDemon, ObjectKind::kShieldRunner},
    {ObjectKind::kGunner, ObjectKind::kGrowingShield, ObjectKind::kParachutist, ObjectKind::kBallFigure},
    {ObjectKind::kBall, ObjectKind::kSquare, ObjectKind::kStoneGiant, ObjectKind::kDice},
    {ObjectKind::kHelicopter, ObjectKind::kBallDropper, ObjectKind::kAlienShip},
    {ObjectKind::kCatapult, ObjectKind::kWall, ObjectKind::kPirate},
    {ObjectKind::kDinosaur, ObjectKind::kTower, ObjectKind::kMagnet, ObjectKind::kCloud},
};

// Decides two things: bring builds these kinds directly as RunningEnemy instead of asking the
// factory, and shootEverything spares them early in the round.
bool isPlain(int kind) {
    return kind == ObjectKind::kRunner || kind == ObjectKind::kLeaper || kind == ObjectKind::kParachutist ||
           kind == ObjectKind::kBallFigure;
}

// These kinds are dropped from above the window by bring and get no path to walk.
bool falls(int kind) {
    return kind == ObjectKind::kSquare || kind == ObjectKind::kWall || kind == ObjectKind::kDinosaur ||
           kind == ObjectKind::kTower;
}

// The boss table's height offsets of the flying kinds.
float heightOffset(int kind) {
    switch (kind) {
    case ObjectKind::kHelicopter:
        return 60.0f;
    case ObjectKind::kCloud:
        return 100.0f;
    case ObjectKind::kBallDropper:
    case ObjectKind::kAlienShip:
        return 150.0f;
    // Zero puts the kind on the ground line. bring doubles the offset, so a helicopter's lower
    // edge starts 120 above the ground.
    default:
        return 0.0f;
    }
}

} // namespace

EnemyDemoScene* EnemyDemoScene::create() {
    // There is no separate init step: the constructor builds the scene, and the first group comes
    // with onEnter.
    auto* scene = new EnemyDemoScene();
    scene->autorelease();
    return scene;
}

EnemyDemoScene::EnemyDemoScene() {
    GameResources::addGameSheets();
    resolver.setOwnerWidth(
        [](void* owner) { return static_cast<GameObject*>(owner)->getContentSize().width; });
    initBackground("bgGame.png", true);
    Sprite* path = addObjToSceneNoScale("path.png", {winSize.width / 2, Playfield::kPathTopY}, 0);
    // Stretches the path across the window; a picture without a width is left alone, which avoids
    // a division by zero.
    if (path->getContentSize().width > 0) path->setScaleX(winSize.width / path->getContentSize().width);
    boxes = DrawNode::create();
    addChild(boxes, 5);
    caption = Label::createWithTTF("", "UVNBaiSau_R.TTF", 28);
    caption->setTextColor(Color4B::BLACK);
    caption->setPosition(winSize.width / 2, winSize.height - 30);
    addChild(caption, 5);
}

// This body runs before the members are destroyed. The resolver goes with the members, while the
// base class that keeps the child tree is destroyed after them.
EnemyDemoScene::~EnemyDemoScene() {
    // The objects may outlive the resolver in the tree: they must not reach their shapes.
    for (GameObject* object : objects) {
        object->shape = nullptr;
        object->resolver = nullptr;
    }
}

void EnemyDemoScene::onEnter() {
    BaseHomeScene::onEnter();
    // round is not reset here, so entering the scene again brings the next group.
    startRound();
    scheduleUpdate();
}

void EnemyDemoScene::onExit() {
    unscheduleUpdate();
    BaseHomeScene::onExit();
}

// The one way into the field, for the groups and for what they throw. An object needs both the
// tree, to be drawn, and the objects list, to be updated, shot at and removed.
GameObject* EnemyDemoScene::play(GameObject* object, Vec2 at) {
    object->scaleFactorX = scaleFactorX;
    object->initCollision(&resolver);
    object->setPosition(at);
    addChild(object, 1);
    objects.pushBack(object);
    return object;
}

void EnemyDemoScene::startRound() {
    // Wraps round after the last group: with seven groups, round 7 shows the first again.
    const std::vector<int>& group = kGroups[static_cast<std::size_t>(round) % kGroups.size()];
    std::string names;
    for (std::size_t i = 0; i < group.size(); ++i) {
        // Sides alternate within a group: the first and third come from side 0, the second and
        // fourth from side 1. bring also reads round, so it is raised only after the loop.
        bring(group[i], static_cast<int>(i % 2));
        names += (i ? ", " : "") + std::to_string(group[i]);
    }
    caption->setString("kinds " + names);
    ++round;
    roundTimer = 0.0f;
}

void EnemyDemoScene::bring(int kind, int side) {
    const float w = winSize.width;
    Enemy* enemy = nullptr;
    if (isPlain(kind)) {
        auto* runner = RunningEnemy::create();
        runner->initRunningEnemy(kind, side, 0, this);
        enemy = runner;
    } else {
        enemy = dynamic_cast<Enemy*>(MyObjectFactory::getObject(kind, side, round, this));
    }
    // A kind the factory does not deliver as an Enemy is skipped, although its number still stands
    // in the caption.
    if (!enemy) return;
    const float h = enemy->getContentSize().height * enemy->getScaleY();
    if (falls(kind)) {
        // Fallers on side 0 shift by 100 from round to round. At a width of 1136 the dinosaur
        // lands at 284 in round 6, at 384 in round 13 and at 484 in round 20.
        const float x = side == 0 ? w / 4 + 100.0f * static_cast<float>(round % 3) : w * 3 / 4;
        play(enemy, {x, Playfield::kGroundY + winSize.height + h / 2});
        enemy->fallingToGround();
        return;
    }
    const float y = Playfield::kGroundY + 2 * heightOffset(kind) + h / 2;
    play(enemy, {side == 0 ? -40.0f : w + 40.0f, y});
    // Both sides get the same points from left to right. Side 1 starts beyond the right edge, so
    // its enemy is marked as reversed before the path is applied.
    if (side == 1) enemy->pathReversed = true;
    const float speed = kind == ObjectKind::kBall ? 200.0f : 60.0f;
    enemy->applyPathMoveToEnemy(
        {pointToString(-40.0f * scaleFactorX, y), pointToString(1176.0f * scaleFactorX, y)}, scaleFactorX,
        speed, 0.0f);
}

// Collisions are resolved before any object moves. The objects of a finished round are only marked
// here and leave in the next call, so for one frame the old and the new group are both in the
// list.
void EnemyDemoScene::update(float dt) {
    resolver.resolve();
    // Walks by index because an object may throw something from its update, and play then appends
    // to this list. After an erase the index stays, since the next object has moved into its
    // place.
    for (std::size_t i = 0; i < objects.size();) {
        GameObject* object = objects.at(i);
        if (object->objectState == GameObject::kStateFinished) {
            object->objectState = GameObject::kStateRemoved;
            object->destroyCollision();
            object->removeFromParentAndCleanup(true);
            objects.erase(i);
        } else {
            object->update(dt);
            ++i;
        }
    }
    shotTimer += dt;
    if (shotTimer >= kShotInterval) {
        // The time beyond the interval is dropped, so one long frame brings one volley and not
        // several.
        shotTimer = 0.0f;
        shootEverything();
    }
    roundTimer += dt;
    if (roundTimer >= kRoundSeconds) {
        for (GameObject* object : objects) object->objectState = GameObject::kStateFinished;
        startRound();
    }
    drawHitBoxes();
}

void EnemyDemoScene::shootEverything() {
    // What a bullet does to each kind, without the bullet.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        auto* enemy = dynamic_cast<Enemy*>(objects.at(i));
        // An object without an active shape cannot be hit, which also keeps one that is already
        // dying from being destroyed twice.
        if (!enemy || !enemy->shape || !enemy->shape->active) continue;
        const int kind = enemy->objectType;
        if (dynamic_cast<BulletEnemy*>(enemy)) continue; // projectiles fly on
        // Kinds numbered above the ball lose a point per volley, and none while the shield is up.
        // With 2 points the first two volleys take them, and the third falls through to the
        // answers below.
        if (kind > ObjectKind::kBall && enemy->hitPoints >= 1) {
            if (enemy->shieldUp) continue;
            enemy->hitPoints -= 1;
            enemy->updateHpBar(enemy->hitPoints);
            continue;
        }
        if (kind == ObjectKind::kDice || kind == ObjectKind::kTower) {
            enemy->actionWithBullet();
            continue;
        }
        if ((kind == ObjectKind::kCapWearer || kind == ObjectKind::kDemon) && enemy->hitPoints > 0) {
            enemy->hitPoints -= 1;
            enemy->updateHpBar(enemy->hitPoints);
            enemy->actionWithBullet();
            continue;
        }
        // A ball answers each shot until its scale is under 0.4; the next volley then destroys it.
        if (kind == ObjectKind::kBall && enemy->getScale() >= 0.4f) {
            enemy->actionWithBullet();
            continue;
        }
        // Plain kinds die on the first shot: let them walk a little first.
        if (isPlain(kind) && roundTimer < 3.0f) continue;
        enemy->destroyCollision();
        enemy->onDestroy();
    }
}

void EnemyDemoScene::drawHitBoxes() {
    // The node keeps what was drawn, so without this the boxes of earlier frames would pile up.
    boxes->clear();
    for (GameObject* object : objects) {
        if (!object->shape || object->shape->points.size() < 4) continue;
        const bool active = object->shape->active;
        Vec2 corners[4];
        for (int i = 0; i < 4; ++i) {
            const _point& p = object->shape->points[static_cast<std::size_t>(i)];
            // Points are stored relative to the shape's own position. Below, the remainder by 4
            // joins the last corner to the first.
            corners[i] = {object->shape->shapeX + p.x, object->shape->shapeY + p.y};
        }
        const Color4F colour = active ? Color4F(1, 0, 0, 1) : Color4F(0.5f, 0.5f, 0.5f, 1);
        for (int i = 0; i < 4; ++i) boxes->drawLine(corners[i], corners[(i + 1) % 4], colour);
    }
}

// Nothing to do on a death: update removes finished objects by their state, and the showcase keeps
// no score.
void EnemyDemoScene::actionWhenDestroyObject(bool) {}

void EnemyDemoScene::throwEnemyFromFly(int side, Enemy* thrower) {
    // As the spawner drops them: straight down, then towards the far edge of the other half.
    const int kind = thrower->objectType == ObjectKind::kAlienShip     ? ObjectKind::kParachutist
                     : thrower->objectType == ObjectKind::kBallDropper ? ObjectKind::kBallFigure
                                                                       : ObjectKind::kRunner;
    auto* runner = RunningEnemy::create();
    runner->initRunningEnemy(kind, side, 0, this);
    const Vec2 from = thrower->getPosition();
    play(runner, from);
    // Measured after initRunningEnemy, so the height and scale are those of the kind just made.
    const float groundY = Playfield::standOnGround(runner->getContentSize().height * runner->getScaleY());
    std::vector<std::string> points{pointToString(from.x, from.y), pointToString(from.x, groundY)};
    // A parachutist's path ends where it lands. The others run on to the far edge: at a width of
    // 1136, one dropped at 800 heads for 0 and one dropped at 300 for 1136.
    if (kind != ObjectKind::kParachutist)
        points.push_back(pointToString(from.x > winSize.width / 2 ? 0.0f : winSize.width, groundY));
    runner->applyPathMoveToEnemy(points, scaleFactorX, 200.0f, 0.0f);
}

void EnemyDemoScene::throwBulletFromEnemy(Enemy* thrower, int moveKind, int projectileKind, Vec2 position,
                                          float moveParam) {
    auto* bullet = BulletEnemy::create();
    // play sets this as well, but only after initBulletEnemy has run, so it is set here first.
    bullet->scaleFactorX = scaleFactorX;
    bullet->initBulletEnemy(projectileKind, thrower->side, round, this);
    play(bullet, BulletEnemy::startPoint(thrower, moveKind, projectileKind, position));
    bullet->move(moveKind, moveParam);
}

void EnemyDemoScene::wakeUpAllRunningEnemy() {
    // Clears the flag on everything in play, whatever its type.
    for (GameObject* object : objects) object->stoppedByWall = false;
}

} // namespace desktop
