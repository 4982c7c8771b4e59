// The run's combat rules: the collision handlers, registered on the resolver from one table,
// and what a removed enemy is worth to the game service's achievements.
#include "gameplay/GameSence.h"

#include <array>

#include "collision/CollisionResolver.h"
#include "collision/ShapeCollision.h"
#include "platform/ButtonPlatformSupport.h"

namespace {

// One row per pair of collision types: the rule called when two such shapes start to touch,
// with the shapes in the row's order.
struct CombatRule {
    int firstType;
    int secondType;
    void (GameSence::*handler)(ShapeCollision* first, ShapeCollision* second);
};

// Registered in this order; the rules arrive with the enemies they concern.
constexpr std::array<CombatRule, 0> kCombatRules{};

// The resolver's mode for handlers called when a contact begins.
constexpr int kBeginHandler = 1;

// Object kind → achievement unlocked when an object of that kind leaves play.
struct KindAchievement {
    int kind;
    int achievement;
};
constexpr KindAchievement kKindAchievements[] = {
    {2, 15}, {3, 19}, {4, 17}, {5, 18}, {12, 0}, {13, 1},  {14, 2},  {16, 5},  {17, 13}, {18, 14},
    {19, 6}, {20, 4}, {21, 7}, {22, 8}, {23, 9}, {24, 10}, {25, 11}, {26, 12}, {28, 3},  {29, 16},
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

void GameSence::updateAchiment(int kind) {
    for (const KindAchievement& entry : kKindAchievements) {
        if (entry.kind == kind) {
            ButtonPlatformSupport::unlockAchiement(entry.achievement);
            return;
        }
    }
}
