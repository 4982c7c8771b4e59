// The run's combat rules: the collision handlers, registered on the resolver from one table,
// and what a removed enemy is worth to the game service's achievements.
#include "gameplay/GameSence.h"

#include <array>
#include <string>

#include "collision/CollisionResolver.h"
#include "collision/ShapeCollision.h"
#include "objects/Bullet.h"
#include "objects/CollisionBits.h"
#include "objects/ObjectKinds.h"
#include "objects/Player.h"
#include "objects/enemies/Enemy.h"
#include "platform/Achievements.h"
#include "platform/ButtonPlatformSupport.h"

namespace {

// One row per pair of collision types: the rule called when two such shapes start to touch,
// with the shapes in the row's order.
struct CombatRule {
    int firstType;
    int secondType;
    void (GameSence::*handler)(ShapeCollision* first, ShapeCollision* second);
};

// Registered in this order.
constexpr std::array<CombatRule, 8> kCombatRules{{
    {CollisionBits::kPlayerBullet, CollisionBits::kEnemy, &GameSence::BulletVsEnemy},
    {CollisionBits::kWall, CollisionBits::kEnemy, &GameSence::WallVsEnemy},
    {CollisionBits::kWall, CollisionBits::kPlayerBullet, &GameSence::WallVsBullet},
    {CollisionBits::kEnemyProjectile, CollisionBits::kPlayerBullet, &GameSence::BulletEnemyVsBullet},
    {CollisionBits::kEnemyProjectile, CollisionBits::kEnemy, &GameSence::BulletEnemyVsEnemy},
    {CollisionBits::kEnemyProjectile, CollisionBits::kPlayer, &GameSence::BulletEnemyVsPlayer},
    {CollisionBits::kEnemy, CollisionBits::kPlayer, &GameSence::EnemyVsPlayer},
    {CollisionBits::kPlayerBullet, CollisionBits::kPlayer, &GameSence::BulletVsPlayer},
}};

// Kinds above this one are the tough kinds: hit points first, then the kill.
constexpr int32_t kLastFragileKind = ObjectKind::kBall;
// A ball this large or larger shrinks when hit; a smaller one dies.
constexpr float kSmallestShrinkingBall = 0.4f;

Enemy* enemyOf(ShapeCollision* shape) {
    return static_cast<Enemy*>(shape->getUserData());
}

Bullet* bulletOf(ShapeCollision* shape) {
    return static_cast<Bullet*>(shape->getUserData());
}

// Out of play: the shape first, so that no later pair of this frame reaches the object.
void kill(Enemy* enemy) {
    enemy->destroyCollision();
    enemy->onDestroy();
}

// The resolver's mode for handlers called when a contact begins.
constexpr int kBeginHandler = 1;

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

void GameSence::initColision() {
    resolver = new CollisionResolver();
    // The blast ring measures a shape by its owner's picture.
    resolver->setOwnerWidth(
        [](void* owner) { return static_cast<GameObject*>(owner)->getContentSize().width; });
    for (const CombatRule& rule : kCombatRules)
        resolver->addHandler(this, rule.handler, rule.firstType, rule.secondType, kBeginHandler);
}

int GameSence::achievementOfKind(int kind) {
    for (const KindAchievement& entry : kKindAchievements)
        if (entry.kind == kind) return entry.achievement;
    return -1;
}

void GameSence::updateAchiment(int kind) {
    const int achievement = achievementOfKind(kind);
    if (achievement >= 0) ButtonPlatformSupport::unlockAchiement(achievement);
}

void GameSence::award(const Enemy* enemy) {
    score.add(enemy->scoreValue);
    if (scoreLabel) scoreLabel->setString(std::to_string(score.getNumber()));
}

void GameSence::BulletVsEnemy(ShapeCollision* bulletShape, ShapeCollision* enemyShape) {
    // The first enemy a bullet meets bursts it: a second one in the same frame finds it inactive.
    if (!bulletShape->active || !enemyShape->active) return;
    Bullet* bullet = bulletOf(bulletShape);
    Enemy* enemy = enemyOf(enemyShape);
    const int32_t kind = enemy->objectType;
    if (kind > kLastFragileKind) {
        if (enemy->hitPoints >= 1) {
            if (enemy->shieldUp) {
                bullet->changeDirection();
            } else {
                enemy->hitPoints -= 1;
                enemy->updateHpBar(enemy->hitPoints);
                bullet->burst();
            }
            return;
        }
        bullet->burst();
    }
    switch (kind) {
    case ObjectKind::kDice:
        bullet->burst();
        enemy->actionWithBullet();
        return;
    case ObjectKind::kCapWearer:
    case ObjectKind::kDemon:
        if (enemy->hitPoints > 0) {
            enemy->hitPoints -= 1;
            enemy->updateHpBar(enemy->hitPoints);
            enemy->actionWithBullet();
            bullet->burst();
            return;
        }
        break;
    case ObjectKind::kBall:
        if (enemy->getScale() >= kSmallestShrinkingBall) {
            enemy->actionWithBullet();
            bullet->burst();
            return;
        }
        break;
    case ObjectKind::kTower:
    case ObjectKind::kProjectileThunder: // the kind number, should an enemy ever carry it
        bullet->burst();
        enemy->actionWithBullet();
        return;
    default:
        break;
    }
    if (kind == ObjectKind::kParachutist && player) player->jumpWhenFireAlienFromUFO();
    bullet->burst();
    award(enemy);
    playEffect("object-destroy-1.wav", false);
    if (kind == ObjectKind::kRunner) plainKills += 1;
    kill(enemy);
}

void GameSence::WallVsEnemy(ShapeCollision* wallShape, ShapeCollision* enemyShape) {
    (void)wallShape;
    GameObject* enemy = enemyOf(enemyShape);
    if (enemy->stoppableByWall) {
        enemy->stoppableByWall = false;
        enemy->stoppedByWall = true;
    }
}

void GameSence::WallVsBullet(ShapeCollision* wallShape, ShapeCollision* bulletShape) {
    bulletOf(bulletShape)->burst();
    Enemy* wall = enemyOf(wallShape);
    wall->hitPoints -= 1;
    wall->updateHpBar(wall->hitPoints);
    if (wall->hitPoints == 1) {
        wall->objectType = ObjectKind::kRunner;
    } else if (wall->hitPoints < 1 && wallShape->active) {
        // Several bullets may reach a dying wall in one pass: it dies and scores once.
        kill(wall);
        award(wall);
    }
}

void GameSence::BulletEnemyVsBullet(ShapeCollision* projectileShape, ShapeCollision* bulletShape) {
    if (!projectileShape->active || !bulletShape->active) return;
    bulletOf(bulletShape)->burst();
    Enemy* projectile = enemyOf(projectileShape);
    if (projectile->objectType == ObjectKind::kProjectileThunder)
        projectile->actionWithBullet();
    else
        kill(projectile);
}

void GameSence::BulletEnemyVsEnemy(ShapeCollision* projectileShape, ShapeCollision* enemyShape) {
    if (!projectileShape->active || !enemyShape->active) return;
    Enemy* projectile = enemyOf(projectileShape);
    Enemy* enemy = enemyOf(enemyShape);
    if (enemy->objectType == ObjectKind::kLeaper) {
        kill(projectile);
        award(enemy);
        kill(enemy);
    } else if (enemy->objectType == ObjectKind::kCloud) {
        kill(projectile);
        enemy->hitPoints -= 1;
        enemy->updateHpBar(enemy->hitPoints);
        if (enemy->hitPoints < 1) {
            award(enemy);
            kill(enemy);
            // The clouds do not report their end themselves.
            bossWaveActive = false;
        }
    }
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
