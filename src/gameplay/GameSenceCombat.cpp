// The run's combat rules: the collision handlers, registered on the resolver from one table,
// and what a removed enemy is worth to the game service's achievements.
#include "gameplay/GameSence.h"

#include <array>

#include "collision/CollisionResolver.h"
#include "collision/ShapeCollision.h"
#include "objects/CollisionBits.h"
#include "objects/ObjectKinds.h"
#include "objects/Player.h"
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
constexpr std::array kCombatRules{
    CombatRule{CollisionBits::kEnemyProjectile, CollisionBits::kPlayer, &GameSence::BulletEnemyVsPlayer},
    CombatRule{CollisionBits::kEnemy, CollisionBits::kPlayer, &GameSence::EnemyVsPlayer},
    CombatRule{CollisionBits::kPlayerBullet, CollisionBits::kPlayer, &GameSence::BulletVsPlayer},
};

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

void GameSence::updateAchiment(int kind) {
    for (const KindAchievement& entry : kKindAchievements) {
        if (entry.kind == kind) {
            ButtonPlatformSupport::unlockAchiement(entry.achievement);
            return;
        }
    }
}
