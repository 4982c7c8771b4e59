// What every enemy kind shares: the level formulas with their caps, the factory's table, the
// ways out of play and who reports leaving, and the falling entry.
#include "objects/enemies/Enemy.h"
#include "objects/Playfield.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "EnemyTestSupport.h"
#include "collision/RectShape.h"
#include "objects/ObjectKinds.h"
#include "objects/enemies/AirforceEnemy.h"
#include "objects/enemies/BallEnemy.h"
#include "objects/enemies/CatapultEnemy.h"
#include "objects/enemies/CloudEnemy.h"
#include "objects/enemies/Dice.h"
#include "objects/enemies/Dinosarus.h"
#include "objects/enemies/MagnetEnemy.h"
#include "objects/enemies/Pirate.h"
#include "objects/enemies/RunningEnemy.h"
#include "objects/enemies/SquareEnemy.h"
#include "objects/enemies/StoneGiant.h"
#include "objects/enemies/Tower.h"
#include "objects/enemies/Wall.h"

using enemy_test::EnemyTest;

namespace {

// The pairs are the level's quotient and remainder by 19: 21 = 1 * 19 + 2 and 190 = 10 * 19 + 0.
// The three levels thus try neither part, both parts, and the quotient alone.
constexpr int kLevels[] = {0, 21, 190}; // (q, r) = (0, 0), (1, 2), (10, 0)
// The values fit 2q + 10r: level 21 gives 2 + 20 = 22, and level 190 gives 20 + 0 = 20.
constexpr int kLevelScores[] = {0, 22, 20};
// A negative number cannot be mistaken for one of the fixed scores in the table, which are 1 and
// 17.
constexpr int kFixed = -1;

struct LevelRow {
    int kind;
    // Kinds that grow with the level gain 2q and nothing from r: a cap wearer goes from 5 to 5 + 2
    // = 7 at level 21 and to 5 + 20 = 25 at level 190. A change to the formula must be carried
    // through all three columns.
    int hitPoints[3]; // at each of kLevels
    int score;        // kFixed: scored by the level formula
};

constexpr LevelRow kLevelRows[] = {
    {ObjectKind::kTower, {1, 1, 1}, 1},
    {ObjectKind::kDice, {17, 17, 17}, 17},
    {ObjectKind::kCapWearer, {5, 7, 25}, kFixed},
    {ObjectKind::kDemon, {8, 10, 28}, kFixed},
    {ObjectKind::kBall, {1, 1, 1}, 1},
    {ObjectKind::kSquare, {10, 12, 30}, kFixed},
    {ObjectKind::kStoneGiant, {10, 12, 30}, kFixed},
    {ObjectKind::kHelicopter, {5, 7, 12}, kFixed}, // capped at 12
    {ObjectKind::kBallDropper, {5, 7, 12}, kFixed},
    {ObjectKind::kAlienShip, {4, 6, 24}, kFixed}, // no cap
    {ObjectKind::kCatapult, {30, 32, 50}, kFixed},
    {ObjectKind::kToughRunner, {17, 19, 37}, kFixed},
    {ObjectKind::kWall, {15, 17, 35}, kFixed},
    {ObjectKind::kDinosaur, {19, 21, 39}, kFixed},
    {ObjectKind::kPirate, {10, 12, 30}, kFixed},
    {ObjectKind::kShieldRunner, {6, 8, 26}, kFixed},
    {ObjectKind::kGunner, {6, 8, 26}, kFixed},
    {ObjectKind::kGrowingShield, {6, 8, 26}, kFixed},
    {ObjectKind::kMagnet, {10, 10, 10}, 1},
    {ObjectKind::kCloud, {3, 5, 23}, kFixed},
    {ObjectKind::kTank, {17, 19, 37}, kFixed},
};

TEST_F(EnemyTest, HitPointsAndScoresFollowTheLevelWithTheKindsCaps) {
    for (const LevelRow& row : kLevelRows) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("kind " + std::to_string(row.kind) + " level " + std::to_string(kLevels[i]));
            Enemy* enemy = spawn(row.kind, 0, kLevels[i], {300, 400});
            // A kind the factory does not know comes back as null, so the test has to stop here
            // before the enemy is read.
            ASSERT_NE(enemy, nullptr);
            EXPECT_EQ(enemy->hitPoints, row.hitPoints[i]);
            // The bar measures from the kind's own start, overrides included.
            EXPECT_EQ(enemy->maxHitPoints, row.hitPoints[i]);
            EXPECT_EQ(enemy->scoreValue, row.score == kFixed ? kLevelScores[i] : row.score);
        }
    }
    // The caps that the levels above do not reach.
    EXPECT_EQ(spawn(ObjectKind::kCatapult, 0, 380, {300, 400})->hitPoints, 60);
    EXPECT_EQ(spawn(ObjectKind::kSquare, 0, 380, {300, 400})->hitPoints, 50);
    // With q = 30 the giant would reach 10 + 60 = 70 and is held at 60 as well.
    EXPECT_EQ(spawn(ObjectKind::kStoneGiant, 0, 19 * 30, {300, 400})->hitPoints, 60);
}

struct KindRow {
    int kind;
    // This is a reference because a type_info cannot be copied; the object it refers to lives as
    // long as the program.
    const std::type_info& type;
    // A share of 0.5 makes the box narrower than the picture, and the wall's 2.0 makes it twice as
    // wide, so it reaches beyond the picture on both sides.
    float widthShare; // of the scaled content width, for the hit box
    int category;
    bool bar;
};

const KindRow kKindRows[] = {
    {ObjectKind::kTower, typeid(Tower), 1.0f, 4, false},
    {ObjectKind::kDice, typeid(Dice), 1.0f, 4, true},
    {ObjectKind::kCapWearer, typeid(RunningEnemy), 0.5f, 4, true},
    {ObjectKind::kDemon, typeid(RunningEnemy), 0.5f, 4, true},
    {ObjectKind::kBall, typeid(BallEnemy), 1.0f, 4, false},
    {ObjectKind::kSquare, typeid(SquareEnemy), 1.0f, 4, true},
    {ObjectKind::kStoneGiant, typeid(StoneGiant), 1.0f, 4, true},
    {ObjectKind::kHelicopter, typeid(AirforceEnemy), 0.5f, 4, true},
    {ObjectKind::kBallDropper, typeid(AirforceEnemy), 0.5f, 4, true},
    {ObjectKind::kAlienShip, typeid(AirforceEnemy), 0.5f, 4, true},
    {ObjectKind::kCatapult, typeid(CatapultEnemy), 1.0f, 4, true},
    {ObjectKind::kToughRunner, typeid(RunningEnemy), 0.5f, 4, true},
    {ObjectKind::kWall, typeid(Wall), 2.0f, 16, true},
    {ObjectKind::kDinosaur, typeid(Dinosarus), 1.0f, 4, true},
    {ObjectKind::kPirate, typeid(Pirate), 0.5f, 4, true},
    {ObjectKind::kShieldRunner, typeid(RunningEnemy), 0.5f, 4, true},
    {ObjectKind::kGunner, typeid(RunningEnemy), 0.5f, 4, true},
    {ObjectKind::kGrowingShield, typeid(RunningEnemy), 0.5f, 4, true},
    {ObjectKind::kMagnet, typeid(MagnetEnemy), 1.0f, 4, false},
    {ObjectKind::kCloud, typeid(CloudEnemy), 0.5f, 4, true},
    {ObjectKind::kTank, typeid(RunningEnemy), 1.0f, 4, true},
};

TEST_F(EnemyTest, EveryKindOfTheTableIsMadeMovesAndLeavesPlayWithItsShapeWhenKilled) {
    scene->launchProjectiles = false;
    for (const KindRow& row : kKindRows) {
        SCOPED_TRACE("kind " + std::to_string(row.kind));
        Enemy* enemy = spawn(row.kind, 0, 0, {300, 400});
        ASSERT_NE(enemy, nullptr);
        // typeid on the dereferenced pointer gives the class the factory really made, not Enemy,
        // because Enemy has virtual methods. It would throw on a null pointer, which the assertion
        // above rules out.
        EXPECT_EQ(typeid(*enemy), row.type);
        EXPECT_EQ(enemy->objectType, row.kind);
        EXPECT_EQ(enemy->objectState, GameObject::kStateInPlay);
        EXPECT_EQ(enemy->hpBar != nullptr, row.bar);

        const engine::Size size = enemy->getContentSize();
        ASSERT_NE(enemy->shape, nullptr);
        EXPECT_EQ(enemy->shape->categoryBits, row.category);
        EXPECT_EQ(enemy->shape->collisionType, row.category);
        // The mask 27 is 1 + 2 + 8 + 16 and the wall's 6 is 2 + 4. Walls and other enemies
        // therefore accept each other's category, while neither accepts its own.
        EXPECT_EQ(enemy->shape->maskBits, row.category == 16 ? 6 : 27);
        // For a picture 100 wide the right edge of the box lies at 325 with a share of 0.5, at 350
        // with 1 and at 400 with 2. The probes stand one unit to either side of it.
        const _point rightEdgeInside{300 + size.width * row.widthShare / 2 - 1, 400};
        const _point rightEdgeOutside{300 + size.width * row.widthShare / 2 + 1, 400};
        EXPECT_TRUE(enemy->shape->isCollisionWithPoint(&rightEdgeInside));
        EXPECT_FALSE(enemy->shape->isCollisionWithPoint(&rightEdgeOutside));

        // At 200 a second, half a second carries the enemy 100 units, from 300 to 400.
        walk(enemy, 300, 900, 200);
        harness.advance(0.5f);
        EXPECT_NEAR(enemy->getPositionX(), 400, 10);

        kill(enemy);
        // The shape must be off as soon as the enemy is killed, so that it cannot collide any
        // more. Leaving the scene may take longer, hence the wait of up to 120 steps after this
        // check.
        EXPECT_FALSE(enemy->shape->active);
        ASSERT_TRUE(harness.stepUntil([&] { return !scene->contains(enemy); }, 120));
    }
    // One removal for each row: no enemy was left behind, and none was removed twice.
    EXPECT_EQ(scene->removedKinds.size(), std::size(kKindRows));
}

TEST_F(EnemyTest, KindsWithoutAClassAreNotMade) {
    // These numbers lie below, between and above the kinds of the table. The factory answers each
    // of them with null, so a caller has to check the result before using it.
    for (int kind : {-1, 0, 1, 6, 7, 8, 9, 10, 11, 15, 30})
        EXPECT_EQ(MyObjectFactory::getObject(kind, 0, 0, scene), nullptr) << kind;
}

// Which kinds tell the scene that they left play, and with which value: a boss wave waits for
// its kinds whichever way they go.
struct ReportRow {
    int kind;
    // Being killed and walking off are separate columns because they can differ: the wall and the
    // magnet report only when they walk off.
    int onKill;    // -1 no report, 0 false, 1 true
    int onWalkOff; // the end of the path
};

// The tower is the only kind that reports true. The dice, the square and the cloud report in
// neither case.
constexpr ReportRow kReportRows[] = {
    {ObjectKind::kTower, 1, 1},        {ObjectKind::kDice, -1, -1},     {ObjectKind::kCapWearer, 0, 0},
    {ObjectKind::kDemon, 0, 0},        {ObjectKind::kBall, 0, 0},       {ObjectKind::kSquare, -1, -1},
    {ObjectKind::kStoneGiant, 0, 0},   {ObjectKind::kHelicopter, 0, 0}, {ObjectKind::kBallDropper, 0, 0},
    {ObjectKind::kAlienShip, 0, 0},    {ObjectKind::kCatapult, 0, 0},   {ObjectKind::kToughRunner, 0, 0},
    {ObjectKind::kWall, -1, 0},        {ObjectKind::kDinosaur, 0, 0},   {ObjectKind::kPirate, 0, 0},
    {ObjectKind::kShieldRunner, 0, 0}, {ObjectKind::kGunner, 0, 0},     {ObjectKind::kGrowingShield, 0, 0},
    {ObjectKind::kMagnet, -1, 0},      {ObjectKind::kCloud, -1, -1},    {ObjectKind::kTank, 0, 0},
};

TEST_F(EnemyTest, KindsReportLeavingPlayOnceWhenKilledAndWhenWalkingOff) {
    scene->launchProjectiles = false;
    // Turns a table value into the whole list of reports: -1 gives an empty list, 0 gives one
    // false and 1 gives one true. Comparing whole lists also catches a kind that reports twice.
    auto expected = [](int value) { return value < 0 ? std::vector<bool>{} : std::vector<bool>{value == 1}; };
    for (const ReportRow& row : kReportRows) {
        SCOPED_TRACE("kind " + std::to_string(row.kind));
        Enemy* killed = spawn(row.kind, 0, 0, {300, 400});
        // Cleared after the spawn and right before the kill, so that the list holds only what
        // leaving play adds.
        scene->reports.clear();
        kill(killed);
        ASSERT_TRUE(harness.stepUntil([&] { return !scene->contains(killed); }, 120));
        EXPECT_EQ(scene->reports, expected(row.onKill)) << "killed";

        // The second way out needs a fresh enemy, as the first one is gone. Its path of 100 units
        // at 600 a second takes about 0.17 s, well within the 120 steps.
        Enemy* walker = spawn(row.kind, 0, 0, {1000, 400});
        walk(walker, 1000, 1100, 600);
        scene->reports.clear();
        ASSERT_TRUE(harness.stepUntil([&] { return !scene->contains(walker); }, 120));
        EXPECT_EQ(scene->reports, expected(row.onWalkOff)) << "walked off";
    }
}

TEST_F(EnemyTest, FallingBossesLandOnTheGroundLine) {
    for (int kind : {ObjectKind::kSquare, ObjectKind::kWall, ObjectKind::kDinosaur, ObjectKind::kTower}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Enemy* enemy = spawn(kind, 0, 0, {284, 0});
        // The ground line depends on the height of the kind's picture, which is known only once
        // the enemy is made. That is why it is spawned at height 0 and lifted afterwards.
        const float ground = enemy->getContentSize().height / 2 + Playfield::kGroundY;
        enemy->setPositionY(ground + 640); // a window height above, as the spawner drops it
        enemy->fallingToGround();
        harness.advance(0.2f);
        EXPECT_LT(enemy->getPositionY(), ground + 640);
        EXPECT_GT(enemy->getPositionY(), ground);
        harness.advance(2.0f);
        // The comparison is exact on purpose: an enemy must end on the line itself, not a fraction
        // of a frame's fall above or below it.
        EXPECT_EQ(enemy->getPositionY(), ground);
        // The collision shape has to come down with the picture, or hits would be tested where the
        // enemy no longer is.
        EXPECT_EQ(enemy->shape->getShapeY(), ground);
        harness.advance(0.5f);
        EXPECT_EQ(enemy->getPositionY(), ground); // it stays down
    }
}

TEST_F(EnemyTest, TheFallRunsOnTripledTimeForTheKindsAnimation) {
    // The dinosaur's hatching clock counts the fall's time: the dropped egg hatches well before
    // the one that stood on the ground from the start.
    Enemy* dropped = spawn(ObjectKind::kDinosaur, 0, 0, {284, 0});
    dropped->setPositionY(dropped->getContentSize().height / 2 + Playfield::kGroundY + 640);
    dropped->fallingToGround();
    Enemy* standing = spawn(ObjectKind::kDinosaur, 0, 0, {700, 366});
    // Five seconds are too short for the 7 s of the standing egg. A fall of t seconds counts as 3t
    // and so adds 2t to the clock: the dropped egg has hatched by now if its fall took at least 1
    // s.
    harness.advance(5.0f);
    // Hatched: the walking dinosaur's picture has replaced the egg's.
    EXPECT_NE(dropped->getContentSize(), standing->getContentSize());
    EXPECT_TRUE(shows(standing, "egg1.png"));
}

TEST_F(EnemyTest, HealthBarsShowTheShareOfHitPointsLeftAndAKindWithoutABarIsUntouched) {
    Enemy* shielded = spawn(ObjectKind::kShieldRunner, 0, 0, {300, 400});
    shielded->hitPoints -= 1;
    // Lowering the hit points does not move the bar by itself; it follows only this call. With 5
    // of 6 left it shows 500 / 6, about 83.3 percent.
    shielded->updateHpBar(shielded->hitPoints);
    EXPECT_NEAR(shielded->hpBar->getPercentage(), 500.0f / 6.0f, 0.01f);

    // An enemy made this way has not been set up as a kind and has no bar, so the update must cope
    // with a null one.
    Enemy* bare = Enemy::create();
    bare->updateHpBar(3); // no bar: nothing to set
    Enemy* giant = spawn(ObjectKind::kStoneGiant, 0, 0, {300, 400});
    // With a maximum of 0 the share would be a division by zero, so the update has to leave the
    // bar at its 100 percent.
    giant->maxHitPoints = 0;
    giant->updateHpBar(0); // no share of nothing: the bar stays
    EXPECT_EQ(giant->hpBar->getPercentage(), 100.0f);
}

TEST_F(EnemyTest, DestroyWithoutAnExplosionAnimationRetiresAtOnceAndOnlyOnce) {
    // Counts the calls and then passes them on to Enemy, so that the enemy still retires as usual
    // while it is being watched.
    struct Counting : Enemy {
        void onDestroy() override {
            ++calls;
            Enemy::onDestroy();
        }
        int calls = 0;
    };
    // Enemy::create() would make a plain Enemy, so the counting one is built by hand.
    // autorelease() hands its first reference to the engine's pool, and the test must not delete
    // it.
    auto* enemy = new Counting();
    enemy->autorelease();
    enemy->destroy();
    EXPECT_EQ(enemy->calls, 1);
    EXPECT_EQ(enemy->objectState, GameObject::kStateFinished);
    // A later animation step must not run the destruction again on an enemy that is already
    // finished.
    enemy->animationUpdate(1.0f);
    EXPECT_EQ(enemy->calls, 1);
}

TEST_F(EnemyTest, AHeldEnemyStandsStillUntilReleased) {
    Enemy* enemy = spawn(ObjectKind::kStoneGiant, 0, 0, {300, 400});
    walk(enemy, 300, 900, 100);
    harness.advance(0.5f);
    const float x = enemy->getPositionX();
    // Set by hand here in place of a real wall; while it is true the enemy's movement does not
    // advance.
    enemy->stoppedByWall = true;
    harness.advance(0.5f);
    EXPECT_EQ(enemy->getPositionX(), x);
    enemy->stoppedByWall = false;
    harness.advance(0.5f);
    // The walk goes on from where it stopped: 0.5 s at 100 a second gives 50 more units. If the
    // held time were made up, the enemy would be 100 units further.
    EXPECT_NEAR(enemy->getPositionX(), x + 50, 3);
}

} // namespace
