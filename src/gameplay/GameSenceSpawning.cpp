// The run's spawn clock and what it sends: plain enemies from the edges, the ladders and the sky,
// boss waves after their warning, the enemies and projectiles that throwers release, and the way
// a boss wave ends.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Sprite.h"
#include "gameplay/BossWaves.h"
#include "gameplay/GameSence.h"
#include "objects/MyObjectFactory.h"
#include "objects/ObjectKinds.h"
#include "objects/PathPoint.h"
#include "objects/Player.h"
#include "objects/Playfield.h"
#include "objects/enemies/BulletEnemy.h"
#include "objects/enemies/RunningEnemy.h"
#include "ui/DialogKit.h"

namespace {

// The plain enemies' walks, x values in design units; the y of each point is the ground.
constexpr float kPlainPathX[3][2] = {{-40.0f, 1176.0f}, {-40.0f, 1176.0f}, {-40.0f, 1176.0f}};
constexpr float kPlainSpeed = 200.0f;
constexpr float kThrownSpeed = 200.0f;
// The ladders hang this far from the edges.
constexpr float kLadderInset = 200.0f;
constexpr float kClimbSeconds = 3.0f;
// Where a parachutist opens: above the screen, drifting out from the ladder by 50 + [0, 150).
constexpr float kSkyHeight = 100.0f;
constexpr float kSkyDrift = 50.0f;
// A leaper's jump at the player.
constexpr float kLeapSecondsPerScale = 3.0f;
constexpr float kLeapHeight = 100.0f;
// The boss warning: three pictures, 0.1 s each, twice, then a pause before the boss comes.
constexpr float kWarningFrameSeconds = 0.1f;
constexpr unsigned kWarningLoops = 2;
constexpr float kWarningPause = 0.3f;

std::string warningFrame(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%d.%s", "warning ", number, "png");
    return name;
}

} // namespace

float GameSence::groundYOf(const GameObject* object) {
    return Playfield::standOnGround(object->getContentSize().height * object->getScaleY());
}

void GameSence::updateGenMap(float dt) {
    (void)dt;
    if (spawnTimer >= kSpawnInterval) {
        spawnTimer -= kSpawnInterval;
        createEnemy();
    }
}

void GameSence::createEnemy() {
    if (bossWaveActive) return;
    if (plainKills >= kPlainKillsPerBossWave) {
        startBossWave();
        return;
    }
    for (int side = 0; side < 2; ++side)
        if (lrand48() % 3 == 0) spawnPlainEnemy(side);
}

RunningEnemy* GameSence::spawnPlainEnemy(int side) {
    RunningEnemy* enemy = makePlainEnemy(side);
    // After the creation: the enemy reseeds the generator.
    PlainEntry entry;
    entry.path = static_cast<int>(lrand48() % 3);
    entry.viaEntry = lrand48() % 9 == 1;
    if (entry.viaEntry && !bossClearsField) {
        entry.fromSky = lrand48() % 2 == 1;
        if (entry.fromSky) entry.skyDrift = static_cast<int>(lrand48() % 150);
    }
    sendPlainEnemy(enemy, side, entry);
    return enemy;
}

RunningEnemy* GameSence::makePlainEnemy(int side) {
    RunningEnemy* enemy = RunningEnemy::create();
    enemy->scaleFactorX = scaleFactorX;
    enemy->initRunningEnemy(bossClearsField ? ObjectKind::kLeaper : ObjectKind::kRunner, side, wave, this);
    enemy->initCollision(resolver);
    return enemy;
}

void GameSence::sendPlainEnemy(RunningEnemy* enemy, int side, const PlainEntry& entry) {
    const float w = winSize.width;
    const float s = scaleFactorX;
    const float groundY = groundYOf(enemy);
    enemy->setPosition(static_cast<float>(side) * w, groundY);
    const float entryX = side == 0 ? kLadderInset : std::trunc(w - kLadderInset);
    if (side == 1) enemy->pathReversed = true;
    // The walk, first point to second; reversed for the right side, so the point replaced by the
    // entry is the one the enemy starts from.
    std::vector<std::string> points;
    for (float x : kPlainPathX[entry.path]) points.push_back(pointToString(x * s, groundY));
    if (entry.viaEntry) points[static_cast<std::size_t>(side)] = pointToString(entryX, groundY);
    enemyLayer->addChild(enemy);

    if (bossClearsField) {
        const float seconds = kLeapSecondsPerScale * s;
        enemy->pushAction(
            engine::Sequence::create(engine::JumpTo::create(seconds, player->getPosition(), kLeapHeight, 1),
                                     engine::CallFunc::create([enemy] { enemy->onRemoved(); })));
    } else if (entry.viaEntry) {
        int animation = RunningEnemy::kAnimationClimb;
        if (entry.fromSky) {
            const float drift = kSkyDrift + static_cast<float>(entry.skyDrift);
            enemy->setPosition(entryX > w / 2 ? entryX + drift : entryX - drift, winSize.height + kSkyHeight);
            animation = RunningEnemy::kAnimationParachute;
        } else {
            enemy->setPosition(entryX, 0.0f);
        }
        // The last link replaces this sequence by the walk; the object's stepping keeps the
        // sequence alive through that step.
        enemy->pushAction(engine::Sequence::create(
            engine::CallFunc::create([enemy, animation] { enemy->runAnimationFix(animation); }),
            engine::MoveTo::create(kClimbSeconds, {entryX, groundY}),
            engine::CallFunc::create([enemy] { enemy->runAnimation(RunningEnemy::kAnimationWalk); }),
            engine::CallFunc::create(
                [enemy, points, s] { enemy->applyPathMoveToEnemy(points, s, kPlainSpeed, 0.0f); })));
    } else {
        enemy->applyPathMoveToEnemy(points, s, kPlainSpeed, 0.0f);
    }
    gameObjects.pushBack(enemy);
}

void GameSence::startBossWave() {
    wave += 1;
    const int bossWave = wave;
    if (!bossWaveOf(bossWave).keepsPlainSpawning) bossWaveActive = true;
    plainKills = 0;

    engine::Sprite* warning = engine::Sprite::create(warningFrame(1));
    const float pictureHeight = warning->getContentSize().height;
    if (pictureHeight > 0) warning->setScaleY(winSize.height / pictureHeight);
    warning->setPosition(winSize.width / 2, winSize.height / 2);
    addChild(warning, DialogKit::kRunDialogZ);
    engine::Animation* flashes = engine::Animation::create();
    for (int number = 1; number <= 3; ++number) flashes->addSpriteFrameWithFile(warningFrame(number));
    flashes->setDelayPerUnit(kWarningFrameSeconds);
    flashes->setLoops(kWarningLoops);
    // An engine action: it runs on through a pause or the end of the run.
    warning->runAction(engine::Sequence::create(
        engine::Animate::create(flashes), engine::DelayTime::create(kWarningPause),
        engine::CallFunc::create([this, bossWave] { createBoss(bossWave); }),
        engine::CallFunc::create([warning] { warning->removeFromParentAndCleanup(false); })));
}

void GameSence::createBoss(int bossWave) {
    const BossWave& row = bossWaveOf(bossWave);
    const float w = winSize.width;
    const float s = scaleFactorX;
    if (row.clearsField) bossClearsField = true;
    const float g = row.xOffsetOfWidth * w;
    const float e = row.heightOffset + row.heightOffsetOfHeight * winSize.height;
    for (int m = 0; m < row.count; ++m) {
        const int side = row.count == 2 ? m : static_cast<int>(lrand48() % 2);
        const float x = std::trunc(static_cast<float>(side) * w + (side == 0 ? g : -g));
        GameObject* boss = MyObjectFactory::getObject(row.kind, side, bossWave, this);
        if (!boss) continue;
        boss->scaleFactorX = s;
        boss->initCollision(resolver);
        // The offset counts twice: a falling boss starts a window height above its ground.
        const float y = groundYOf(boss) + 2 * e;
        boss->setPosition(x, y);
        enemyLayer->addChild(boss);
        if (row.falls) {
            boss->fallingToGround();
        } else {
            if (side == 1) boss->pathReversed = true;
            boss->applyPathMoveToEnemy(
                {pointToString(row.pathX[0] * s, y), pointToString(row.pathX[1] * s, y)}, s, row.speed, 0.0f);
        }
        gameObjects.pushBack(boss);
    }
}

void GameSence::throwEnemyFromFly(int side, Enemy* thrower) {
    int kind = ObjectKind::kRunner;
    bool walksOn = true;
    if (thrower->objectType == ObjectKind::kAlienShip) {
        kind = ObjectKind::kParachutist;
        walksOn = false;
    } else if (thrower->objectType == ObjectKind::kBallDropper) {
        kind = ObjectKind::kBallFigure;
    }
    RunningEnemy* enemy = RunningEnemy::create();
    enemy->scaleFactorX = scaleFactorX;
    enemy->initRunningEnemy(kind, side, wave, this);
    const engine::Vec2 from = thrower->getPosition();
    enemy->setPosition(from);
    enemy->initCollision(resolver);
    const float groundY = groundYOf(enemy);
    std::vector<std::string> points{pointToString(from.x, from.y), pointToString(from.x, groundY)};
    if (walksOn) points.push_back(pointToString(from.x > winSize.width / 2 ? 0.0f : winSize.width, groundY));
    enemyLayer->addChild(enemy);
    enemy->applyPathMoveToEnemy(points, scaleFactorX, kThrownSpeed, 0.0f);
    gameObjects.pushBack(enemy);
}

void GameSence::throwBulletFromEnemy(Enemy* thrower, int moveKind, int projectileKind, engine::Vec2 position,
                                     float moveParam) {
    BulletEnemy* projectile = BulletEnemy::create();
    projectile->scaleFactorX = scaleFactorX;
    projectile->initBulletEnemy(projectileKind, thrower->side, wave, this);
    projectile->initCollision(resolver);
    projectile->setPosition(BulletEnemy::startPoint(thrower, moveKind, projectileKind, position));
    projectile->move(moveKind, moveParam);
    enemyLayer->addChild(projectile);
    gameObjects.pushBack(projectile);
}

void GameSence::wakeUpAllRunningEnemy() {
    for (GameObject* object : gameObjects) object->stoppedByWall = false;
}

void GameSence::actionWhenDestroyObject(bool clearField) {
    bossWaveActive = false;
    if (clearField && bossClearsField) {
        bossClearsField = false;
        // The cleared objects retire without reporting: a stopping wave whose boss goes with
        // them must not hold plain spawning for the rest of the run (cleared above, and so it
        // stays).
        for (GameObject* object : gameObjects) {
            if (object->objectState == GameObject::kStateRemoved) continue;
            object->destroyCollision();
            object->objectState = GameObject::kStateFinished;
        }
    }
}
