// The spawner: plain enemies and their entries, boss waves and their warning, thrown enemies,
// and what a tower's end does to the field.
#include <gmock/gmock.h>

#include <algorithm>

#include "GameplayTestSupport.h"
#include "collision/RectShape.h"
#include "gameplay/BossWaves.h"
#include "objects/Bullet.h"
#include "objects/ObjectKinds.h"
#include "objects/Player.h"
#include "objects/enemies/RunningEnemy.h"

namespace {

// Drives the spawner by hand: a test sets wave and plainKills, or calls createEnemy, createBoss,
// sendPlainEnemy or throwEnemyFromFly directly, then steps the harness and reads the scene's
// gameObjects list and flags. startRun leaves timed spawning on, while startQuietRun sets
// bossWaveActive, which holds plain enemies back so that list sizes and positions can be checked
// exactly. An object that may leave the scene before it is read is retained first and released at
// the end.
class GameSenceSpawning : public gameplay_test::GameplayTest {
protected:
    // Must equal the width of the fixture's 1136 by 640 window, since the expected positions are
    // worked out from it.
    static constexpr float kW = 1136.0f;
    // The warning flashes for 0.6 s and pauses 0.3 s before the boss comes.
    static constexpr float kWarningSeconds = 0.9f;

    // Counts by objectType whatever the objectState, so an object leaves the count when the scene
    // drops it from the list.
    static int countOf(GameSence* scene, int kind) {
        return static_cast<int>(
            std::count_if(scene->gameObjects.begin(), scene->gameObjects.end(),
                          [kind](GameObject* object) { return object->objectType == kind; }));
    }

    // A kind-0 enemy standing still at `at`, shot there by a bullet of the player's.
    static void shootPlainEnemy(GameSence* scene, engine::Vec2 at) {
        RunningEnemy* enemy = scene->makePlainEnemy(0);
        enemy->setPosition(at);
        // Parented and listed by hand instead of through sendPlainEnemy, so no entry or walk is
        // started on it.
        scene->enemyLayer->addChild(enemy);
        scene->gameObjects.pushBack(enemy);
        Bullet* bullet = Bullet::create();
        bullet->initBullet(Bullet::kNormalKind);
        bullet->initCollision(scene->resolver);
        scene->bulletLayer->addChild(bullet);
        scene->bullets.pushBack(bullet);
        // The collision handler is called directly, so the hit needs neither an overlap nor a
        // frame: the bullet is never positioned, and plainKills has already changed when this
        // returns.
        scene->BulletVsEnemy(bullet->shape, enemy->shape);
    }

    // The warning is recognised by its draw order, so another sprite placed directly under the
    // scene at order 10 would be taken for it.
    static bool isWarning(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && node->getLocalZOrder() == 10;
    }
    static bool showsWarning(GameSence* scene) {
        const auto& children = scene->getChildren();
        return std::any_of(children.begin(), children.end(), isWarning);
    }
};

TEST_F(GameSenceSpawning, TenthPlainKillBringsTheFirstBossWaveOnTheNextTickWithNoPlainEnemy) {
    GameSence* scene = startRun();
    scene->plainKills = 9;
    shootPlainEnemy(scene, {100.0f, 500.0f});
    EXPECT_EQ(scene->plainKills, 10);
    // Taken after the shot and before the tick, so that a plain enemy added by createEnemy would
    // show as a larger list.
    const std::size_t listed = scene->gameObjects.size();

    scene->createEnemy();
    EXPECT_EQ(scene->wave, 1);
    // The count restarts as the wave begins, not when its boss falls.
    EXPECT_EQ(scene->plainKills, 0);
    EXPECT_TRUE(scene->bossWaveActive);
    EXPECT_EQ(scene->gameObjects.size(), listed) << "no plain enemy on the boss wave's tick";
    EXPECT_TRUE(showsWarning(scene));

    // Brackets the boss's arrival: nothing at 0.85 s, both balls at 0.95 s.
    harness.advance(kWarningSeconds - 0.05f);
    EXPECT_EQ(countOf(scene, ObjectKind::kBall), 0) << "the boss comes after the warning";
    harness.advance(0.1f);
    EXPECT_FALSE(showsWarning(scene));
    ASSERT_EQ(countOf(scene, ObjectKind::kBall), 2);
    std::vector<int> sides;
    for (GameObject* object : scene->gameObjects)
        if (object->objectType == ObjectKind::kBall) sides.push_back(object->side);
    // One ball for each side, in whichever order they were listed.
    EXPECT_THAT(sides, ::testing::UnorderedElementsAre(0, 1));

    // Plain enemies shot meanwhile count towards the next wave but do not end this one.
    shootPlainEnemy(scene, {100.0f, 500.0f});
    EXPECT_EQ(scene->plainKills, 1);
    EXPECT_TRUE(scene->bossWaveActive);
    const int plainBefore = countOf(scene, ObjectKind::kRunner);
    harness.advance(2.0f);
    // At most, not equal: enemies already listed may drop out during the two seconds, but none may
    // be added.
    EXPECT_LE(countOf(scene, ObjectKind::kRunner), plainBefore) << "plain spawning waits";
}

TEST_F(GameSenceSpawning, BossWavesByIndex) {
    // One wave: the boss kind and how many objects it sends, whether it sets bossWaveActive, and
    // the plain kind to watch for afterwards.
    struct Case {
        int wave;
        int kind;
        int objects;
        bool holdsPlainSpawning;
        int plainKind;
    };
    // The table has nineteen rows, so wave 19 uses row 0, the demon's. During wave 16 the plain
    // enemies come as leapers, because towers are standing.
    const Case cases[] = {
        {19, ObjectKind::kDemon, 1, true, ObjectKind::kRunner}, // the table starts again
        {2, ObjectKind::kSquare, 1, false, ObjectKind::kRunner},
        {4, ObjectKind::kCloud, 2, false, ObjectKind::kRunner},
        {8, ObjectKind::kWall, 2, false, ObjectKind::kRunner},
        {16, ObjectKind::kTower, 2, false, ObjectKind::kLeaper},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave));
        GameSence* scene = startRun();
        // With no collision on the player, enemies crossing the field cannot hit it and end the
        // run early.
        scene->player->destroyCollision();
        // createEnemy moves the wave on by one once the kills reach the threshold, so starting at
        // 18 gives wave 19.
        scene->wave = c.wave - 1;
        scene->plainKills = GameSence::kPlainKillsPerBossWave;
        scene->createEnemy();
        EXPECT_EQ(scene->wave, c.wave);
        EXPECT_EQ(scene->bossWaveActive, c.holdsPlainSpawning);
        harness.advance(kWarningSeconds + 0.05f);
        EXPECT_EQ(countOf(scene, c.kind), c.objects);
        // Waits up to 240 frames, 4 s at 60 a second. A wave that holds plain spawning has to run
        // the full wait without one appearing.
        const bool plainCame = harness.stepUntil([&] { return countOf(scene, c.plainKind) > 0; }, 240);
        EXPECT_EQ(plainCame, !c.holdsPlainSpawning);
    }
}

TEST_F(GameSenceSpawning, FallingBossesStartAWindowHeightAboveTheirGround) {
    GameSence* scene = startQuietRun();
    scene->createBoss(8);
    ASSERT_EQ(scene->gameObjects.size(), 2u);
    const float h = scene->winSize.height;
    for (GameObject* wall : scene->gameObjects) {
        const float ground = GameSence::groundYOf(wall);
        EXPECT_FLOAT_EQ(wall->getPositionY(), ground + h);
        // A quarter of the width in from either edge: 284 for side 0 and 852 for side 1.
        EXPECT_FLOAT_EQ(wall->getPositionX(), wall->side == 0 ? kW / 4 : kW - kW / 4);
    }
    // Compares exactly, so a fall that stops slightly above or below the ground never counts as
    // landed.
    auto landed = [&] {
        return std::all_of(scene->gameObjects.begin(), scene->gameObjects.end(), [](GameObject* wall) {
            return wall->getPositionY() == GameSence::groundYOf(wall);
        });
    };
    EXPECT_TRUE(harness.stepUntil(landed, 8 * 60));
}

TEST_F(GameSenceSpawning, LadderAndSkyEntriesLandWhereTheLadderStandsThenWalkOn) {
    struct Case {
        int side;
        bool fromSky;
        engine::Vec2 start; // before the first frame
        float entryX;
        float heading; // -1 to the left
    };
    // 100 units above the top of the 640-high window.
    const float skyY = 640.0f + 100.0f;
    const Case cases[] = {
        {1, false, {kW - 200.0f, 0.0f}, kW - 200.0f, -1.0f},
        {0, false, {200.0f, 0.0f}, 200.0f, 1.0f},
        {0, true, {200.0f - 50.0f - 20.0f, skyY}, 200.0f, 1.0f},
        {1, true, {kW - 200.0f + 50.0f + 20.0f, skyY}, kW - 200.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fromSky ? "sky" : "ladder") + " side " + std::to_string(c.side));
        GameSence* scene = startQuietRun();
        RunningEnemy* enemy = scene->makePlainEnemy(c.side);
        enemy->retain();
        // The last value is the sky drift. It moves a sky start further out, 200 - 50 - 20 = 130
        // on side 0, and leaves a ladder start at the entry point itself.
        scene->sendPlainEnemy(enemy, c.side, {0, true, c.fromSky, 20});
        EXPECT_EQ(enemy->getPosition(), c.start);
        const float ground = GameSence::groundYOf(enemy);
        // Down (or up) to the entry point in 3 s, then the walk from there, whose push replaces
        // the entry sequence while it runs.
        harness.advance(3.0f + kDt / 2);
        EXPECT_NEAR(enemy->getPositionX(), c.entryX, 0.5f);
        EXPECT_NEAR(enemy->getPositionY(), ground, 0.5f);
        harness.advance(0.5f);
        // Half a second at 200 units a second is 100 units; the tolerance is just under two
        // frames' walk of 3.3 units each.
        EXPECT_NEAR(enemy->getPositionX(), c.entryX + c.heading * 100.0f, 6.0f);
        EXPECT_FLOAT_EQ(enemy->getPositionY(), ground);
        EXPECT_EQ(enemy->objectState, GameObject::kStateInPlay);
        enemy->release();
    }
}

TEST_F(GameSenceSpawning, PlainWalkInCrossesFromItsEdgeAndWalkingOffIsNoKill) {
    GameSence* scene = startQuietRun();
    RunningEnemy* enemy = scene->makePlainEnemy(1);
    enemy->retain();
    // A default entry walks in from beyond the edge: side 1 starts at 1176, 40 units outside the
    // window.
    scene->sendPlainEnemy(enemy, 1, {});
    harness.step(1);
    EXPECT_NEAR(enemy->getPositionX(), 1176.0f - 200.0f * kDt, 0.5f);
    // 1216 units at 200 a second, through a player out of play.
    scene->player->destroyCollision();
    // The crossing takes 1216 / 200 = 6.08 s, so by 6.2 s the enemy has walked off at the far
    // side.
    harness.advance(6.2f);
    EXPECT_EQ(enemy->objectState, GameObject::kStateRemoved);
    EXPECT_EQ(scene->plainKills, 0);
    EXPECT_EQ(scene->score.getNumber(), 0);
    enemy->release();
}

TEST_F(GameSenceSpawning, ThrownEnemiesDropFromTheThrowerAndWalkToTheFarEdgeOfTheOtherHalf) {
    struct Case {
        int throwerKind;
        float throwerX;
        int thrownKind;
        float heading; // 0: stays where it landed
    };
    // A thrower at 800, right of the middle at 568, sends its enemy left and one at 300 sends it
    // right. The one at exactly 568 pins the tie, which goes right.
    const Case cases[] = {
        {ObjectKind::kHelicopter, 800.0f, ObjectKind::kRunner, -1.0f},
        {ObjectKind::kHelicopter, kW / 2, ObjectKind::kRunner, 1.0f},
        {ObjectKind::kBallDropper, 300.0f, ObjectKind::kBallFigure, 1.0f},
        {ObjectKind::kAlienShip, 800.0f, ObjectKind::kParachutist, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("thrower " + std::to_string(c.throwerKind) + " at " + std::to_string(c.throwerX));
        GameSence* scene = startQuietRun();
        scene->player->destroyCollision(); // out of play
        // A bare enemy with just a kind and a position, kept out of gameObjects so that the list
        // holds the thrown one alone.
        Enemy* thrower = Enemy::create();
        thrower->objectType = c.throwerKind;
        thrower->setPosition(c.throwerX, 500.0f);
        scene->throwEnemyFromFly(0, thrower);
        ASSERT_EQ(scene->gameObjects.size(), 1u);
        GameObject* thrown = scene->gameObjects.at(0);
        thrown->retain();
        EXPECT_EQ(thrown->objectType, c.thrownKind);
        EXPECT_EQ(thrown->getPosition(), engine::Vec2(c.throwerX, 500.0f));
        // Straight down at 200 a second, then a second's walk.
        const float ground = GameSence::groundYOf(thrown);
        // The fall time depends on the ground height of the thrown kind, so it is worked out per
        // case before the second of walking is added.
        harness.advance((500.0f - ground) / 200.0f + 1.0f);
        if (c.heading == 0.0f) {
            EXPECT_EQ(thrown->objectState, GameObject::kStateRemoved) << "its path ends on the ground";
        } else {
            EXPECT_FLOAT_EQ(thrown->getPositionY(), ground);
            EXPECT_NEAR(thrown->getPositionX(), c.throwerX + c.heading * 200.0f, 8.0f);
        }
        thrown->release();
    }
}

TEST_F(GameSenceSpawning, TowersEndingClearTheFieldAndFreeAStoppingWave) {
    GameSence* scene = startRun();
    scene->createBoss(16);
    EXPECT_TRUE(scene->bossClearsField);
    // Built just to read its kind; it is never sent or listed, so it does not count in the field.
    EXPECT_EQ(scene->makePlainEnemy(0)->objectType, ObjectKind::kLeaper);
    // A stopping wave began while the towers stand.
    scene->wave = 16;
    scene->plainKills = GameSence::kPlainKillsPerBossWave;
    // Starts wave 17, the tank's, which holds plain spawning until its boss is gone.
    scene->createEnemy();
    EXPECT_TRUE(scene->bossWaveActive);
    harness.advance(kWarningSeconds + 0.05f);
    ASSERT_EQ(countOf(scene, ObjectKind::kTank), 1);

    // The towers retire after 10 s and take everything with them, the tank too.
    scene->player->destroyCollision();
    ASSERT_TRUE(harness.stepUntil([&] { return scene->gameObjects.empty(); }, 11 * 60));
    EXPECT_FALSE(scene->bossClearsField);
    // The tank was cleared away rather than shot, and its hold on the spawner has to end all the
    // same, or no plain enemy would come again.
    EXPECT_FALSE(scene->bossWaveActive) << "plain spawning resumes";
    // Runners, not leapers, since bossClearsField is off again.
    EXPECT_TRUE(harness.stepUntil([&] { return countOf(scene, ObjectKind::kRunner) > 0; }, 240));
}

} // namespace
