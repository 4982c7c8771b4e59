// The combat rules: what bullets do to enemies, walls and projectiles, what projectiles do to
// enemies, scoring, and what the player meets ends the run.
#include <string>

#include "GameplayTestSupport.h"
#include "collision/RectShape.h"
#include "gameplay/BossWaves.h"
#include "objects/Bullet.h"
#include "objects/ObjectKinds.h"
#include "objects/Player.h"
#include "objects/enemies/BulletEnemy.h"
#include "objects/enemies/RunningEnemy.h"
#include "platform/Achievements.h"

namespace {

// Most tests here call the scene's contact handlers directly with the two shapes, so a hit is
// resolved without running a frame. Only the tests about overlaps, returning bullets and the end
// of the run step the harness and let the resolver find the contacts.
class GameSenceCombat : public gameplay_test::GameplayTest {
protected:
    // A player bullet in play (not moving), listed by the scene.
    static Bullet* bulletIn(GameSence* scene) {
        Bullet* bullet = Bullet::create();
        bullet->initBullet(Bullet::kNormalKind);
        // The handlers take shapes, not objects, so a bullet must have been through initCollision
        // before a test can pass bullet->shape on.
        bullet->initCollision(scene->resolver);
        scene->bulletLayer->addChild(bullet);
        scene->bullets.pushBack(bullet);
        return bullet;
    }

    // An enemy projectile in play (not moving), listed by the scene.
    static BulletEnemy* projectileIn(GameSence* scene, int kind) {
        BulletEnemy* projectile = BulletEnemy::create();
        projectile->initBulletEnemy(kind, 0, 0, scene);
        projectile->initCollision(scene->resolver);
        scene->enemyLayer->addChild(projectile);
        // Projectiles go into the same list as enemies. A test that wants the boss must therefore
        // call newest() before it makes a projectile, or it gets the projectile back.
        scene->gameObjects.pushBack(projectile);
        return projectile;
    }

    // The newest listed object, kept alive for the test.
    GameObject* newest(GameSence* scene) {
        // A wave may list two objects; this gives the last one added. The list must not be empty.
        GameObject* object = scene->gameObjects.back();
        kept.pushBack(object);
        return object;
    }

    // Compares only the end of the path, so the folder a sound lies in does not matter to the
    // count.
    int soundsOf(const std::string& file) const {
        int count = 0;
        for (const engine::AudioCall& call : audio->calls("playEffect"))
            if (call.path.ends_with(file)) ++count;
        return count;
    }

    // Tests go on reading an object's state after a hit has finished it, when the scene may
    // already have dropped it from its layer and list.
    engine::Vector<GameObject*> kept;
};

// Fights the waves in order within a single run, so the score adds up from row to row and each
// check works on differences.
TEST_F(GameSenceCombat, EachBossAsItFirstComesTakesItsHitsAndScores) {
    struct Row {
        int kind;
        // How many entries createBoss adds to gameObjects. The other columns describe only the
        // last of them.
        int objects;
        // Hit points as created. Most rows need one bullet more than this: the demon's 8 take 9.
        // The wall is the exception that falls on exactly its 15th, and the ball goes by its size
        // instead.
        int hitPoints;
        int hitsToKill; // 0: bullets never kill it
        // From wave 2 on this is ten times the wave number, as in 70 for wave 7, except for the
        // tower, whose 1 is only checked as its scoreValue because bullets never kill it.
        int score;
    };
    // Row i at wave i: level i, so q = 0 and r = i.
    const Row rows[kBossWaveCount] = {
        {ObjectKind::kDemon, 1, 8, 9, 0},
        {ObjectKind::kBall, 2, 1, 7, 1}, // six shrinks from 1.0 leave it a float's width below 0.4
        {ObjectKind::kSquare, 1, 10, 11, 20},
        {ObjectKind::kStoneGiant, 2, 10, 11, 30},
        {ObjectKind::kCloud, 2, 3, 4, 40},
        {ObjectKind::kToughRunner, 2, 17, 18, 50},
        {ObjectKind::kHelicopter, 1, 5, 6, 60},
        {ObjectKind::kCatapult, 2, 30, 31, 70},
        {ObjectKind::kWall, 2, 15, 15, 80},
        {ObjectKind::kDinosaur, 1, 19, 20, 90},
        {ObjectKind::kPirate, 2, 10, 11, 100},
        {ObjectKind::kShieldRunner, 1, 6, 7, 110},
        {ObjectKind::kGunner, 1, 6, 7, 120},
        {ObjectKind::kGrowingShield, 1, 6, 7, 130},
        {ObjectKind::kBallDropper, 1, 5, 6, 140},
        {ObjectKind::kAlienShip, 2, 4, 5, 150},
        {ObjectKind::kTower, 2, 1, 0, 1},
        {ObjectKind::kTank, 1, 17, 18, 170},
        {ObjectKind::kCapWearer, 1, 5, 6, 180},
    };
    GameSence* scene = startQuietRun();
    for (int wave = 0; wave < kBossWaveCount; ++wave) {
        const Row& row = rows[wave];
        SCOPED_TRACE("wave " + std::to_string(wave));
        // No frame runs in this loop, so objects of earlier waves may still be listed; only the
        // growth of the list tells what this wave added.
        const std::size_t before = scene->gameObjects.size();
        scene->createBoss(wave);
        // Stops the test at once on a mismatch, because newest() below relies on the wave having
        // added something.
        ASSERT_EQ(scene->gameObjects.size() - before, static_cast<std::size_t>(row.objects));
        auto* boss = static_cast<Enemy*>(newest(scene));
        EXPECT_EQ(boss->objectType, row.kind);
        EXPECT_EQ(boss->hitPoints, row.hitPoints);
        EXPECT_EQ(boss->scoreValue, row.score);

        const int scoreBefore = scene->score.getNumber();
        int hits = 0;
        // The limit of 100 is what ends the loop for the tower, which stays in play throughout.
        // The hardest of the others, the catapult, needs 31.
        while (boss->objectState == GameObject::kStateInPlay && hits < 100) {
            // Between hits: the shield down, and a cap wearer back from its turn-over.
            boss->shieldUp = false;
            boss->setActive(true);
            // A bullet is spent by its hit, so every round needs a new one.
            Bullet* bullet = bulletIn(scene);
            // Walls have a handler of their own, and it takes the wall's shape first, where
            // BulletVsEnemy takes the bullet's first.
            if (row.kind == ObjectKind::kWall)
                scene->WallVsBullet(boss->shape, bullet->shape);
            else
                scene->BulletVsEnemy(bullet->shape, boss->shape);
            EXPECT_EQ(bullet->objectState, GameObject::kStateFinished) << "every hit bursts the bullet";
            ++hits;
        }
        if (row.hitsToKill == 0) {
            EXPECT_EQ(boss->objectState, GameObject::kStateInPlay);
            EXPECT_EQ(scene->score.getNumber(), scoreBefore);
        } else {
            // The killing hit is included, since the loop looks at the state again only after
            // counting.
            EXPECT_EQ(hits, row.hitsToKill);
            EXPECT_FALSE(boss->shape->active);
            EXPECT_EQ(scene->score.getNumber() - scoreBefore, row.score);
        }
    }
    // The label has to follow the whole sum. The rows add 1 for the ball, 1190 for waves 2 to 15,
    // and 170 and 180 for the last two waves: 1541.
    EXPECT_EQ(scene->scoreLabel->getString(), std::to_string(scene->score.getNumber()));
    EXPECT_EQ(scene->plainKills, 0) << "only plain enemies count";
}

TEST_F(GameSenceCombat, ABulletOverlappingTwoEnemiesHurtsOnlyTheFirst) {
    GameSence* scene = startQuietRun();
    scene->fireBullet();
    harness.step(1);
    // Taken after one frame of flight, so the enemies are put where the bullet really is and not
    // where it was fired from.
    const engine::Vec2 at = scene->bullets.at(0)->getPosition();
    RunningEnemy* enemies[2];
    for (RunningEnemy*& enemy : enemies) {
        // makePlainEnemy gives the enemy its shape but leaves adding it to the layer and the list
        // to the caller. The loop variable is a reference to the pointer, which is how the array
        // gets filled.
        enemy = scene->makePlainEnemy(0);
        enemy->setPosition(at);
        scene->enemyLayer->addChild(enemy);
        scene->gameObjects.pushBack(enemy);
        kept.pushBack(enemy);
    }
    // The first frame files the new shapes while the bullet is still short of them; the second
    // finds both overlaps.
    harness.step(2);
    // Adds up two comparisons, so either enemy may be the one that dies, but not both.
    const int killed = (enemies[0]->objectState != GameObject::kStateInPlay) +
                       (enemies[1]->objectState != GameObject::kStateInPlay);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(scene->plainKills, 1);
    EXPECT_EQ(scene->score.getNumber(), 1);
    EXPECT_EQ(scene->scoreLabel->getString(), "1");
    EXPECT_EQ(soundsOf("object-destroy-1.wav"), 1);
}

TEST_F(GameSenceCombat, AShieldTurnsTheBulletBackUnhurt) {
    GameSence* scene = startQuietRun();
    // Wave 11 brings the shield runner with 6 hit points, the same row as in the table above, but
    // here its shield is left up.
    scene->createBoss(11);
    auto* runner = static_cast<Enemy*>(newest(scene));
    ASSERT_TRUE(runner->shieldUp);
    Bullet* bullet = bulletIn(scene);
    scene->BulletVsEnemy(bullet->shape, runner->shape);
    // A raised shield is the case in which a hit does not burst the bullet: it is marked as
    // bounced and stays in play.
    EXPECT_TRUE(bullet->bounced);
    EXPECT_EQ(bullet->objectState, GameObject::kStateInPlay);
    EXPECT_EQ(runner->hitPoints, 6);
}

TEST_F(GameSenceCombat, AWallWithTwoHitPointsTurnsKindZeroThenDiesAndScoresOnce) {
    GameSence* scene = startQuietRun();
    scene->createBoss(8);
    auto* wall = static_cast<Enemy*>(newest(scene));
    // Cut down from 15 so that the first bullet leaves the wall standing and the second brings it
    // down.
    wall->hitPoints = 2;
    Bullet* first = bulletIn(scene);
    scene->WallVsBullet(wall->shape, first->shape);
    EXPECT_EQ(first->objectState, GameObject::kStateFinished);
    // After this hit the wall carries the runner's kind although it still stands and still stops
    // bullets, so objectType alone does not tell that an enemy is a wall.
    EXPECT_EQ(wall->objectType, ObjectKind::kRunner);
    EXPECT_TRUE(wall->shape->active);
    EXPECT_EQ(scene->score.getNumber(), 0);

    // Two bullets reach it in the same pass: both burst, the wall dies and scores once.
    Bullet* second = bulletIn(scene);
    Bullet* third = bulletIn(scene);
    scene->WallVsBullet(wall->shape, second->shape);
    // The wall is already dead when this call comes. The handler must still burst the bullet, but
    // it must not pay a second time: the score below is 80, not 160.
    scene->WallVsBullet(wall->shape, third->shape);
    EXPECT_EQ(second->objectState, GameObject::kStateFinished);
    EXPECT_EQ(third->objectState, GameObject::kStateFinished);
    EXPECT_FALSE(wall->shape->active);
    EXPECT_EQ(scene->score.getNumber(), 80);
}

TEST_F(GameSenceCombat, WallsStopEachEnemyOnceUntilTheyFall) {
    GameSence* scene = startQuietRun();
    scene->createBoss(8);
    auto* wall = static_cast<Enemy*>(newest(scene));
    RunningEnemy* enemy = scene->makePlainEnemy(0);
    scene->gameObjects.pushBack(enemy);
    scene->enemyLayer->addChild(enemy);
    scene->WallVsEnemy(wall->shape, enemy->shape);
    EXPECT_TRUE(enemy->stoppedByWall);
    // Being stopped uses up the enemy's one stop: this flag is cleared in the same contact that
    // sets stoppedByWall.
    EXPECT_FALSE(enemy->stoppableByWall);
    // Lets the stopped runners go again but does not give the stop back, so the second contact
    // with the same wall leaves the enemy running.
    scene->wakeUpAllRunningEnemy();
    scene->WallVsEnemy(wall->shape, enemy->shape);
    EXPECT_FALSE(enemy->stoppedByWall) << "stopped once only";
}

TEST_F(GameSenceCombat, ProjectilesKillLeapersWearCloudsDownAndPassOthers) {
    GameSence* scene = startQuietRun();
    RunningEnemy* leaper = RunningEnemy::create();
    leaper->initRunningEnemy(ObjectKind::kLeaper, 0, 0, scene);
    leaper->initCollision(scene->resolver);
    scene->enemyLayer->addChild(leaper);
    scene->gameObjects.pushBack(leaper);
    BulletEnemy* ball = projectileIn(scene, ObjectKind::kProjectileBall);
    // A leaper dies of a single projectile, which is used up too, and the kill pays 1 point.
    scene->BulletEnemyVsEnemy(ball->shape, leaper->shape);
    EXPECT_FALSE(ball->shape->active);
    EXPECT_FALSE(leaper->shape->active);
    EXPECT_EQ(scene->score.getNumber(), 1);

    // The clouds of wave 4, as a stopping wave would hold spawning: the last hit frees it.
    scene->createBoss(4);
    auto* cloud = static_cast<Enemy*>(newest(scene));
    scene->bossWaveActive = true;
    // The hit points go 2, 1, 0 and the cloud dies on reaching 0, so bossWaveActive holds for two
    // hits and falls with the third. Bullets need a fourth hit for the same cloud.
    for (int hit = 1; hit <= 3; ++hit) {
        BulletEnemy* thunder = projectileIn(scene, ObjectKind::kProjectileThunder);
        scene->BulletEnemyVsEnemy(thunder->shape, cloud->shape);
        EXPECT_FALSE(thunder->shape->active);
        EXPECT_EQ(cloud->hitPoints, 3 - hit);
        EXPECT_EQ(scene->bossWaveActive, hit < 3);
    }
    EXPECT_FALSE(cloud->shape->active);
    // The leaper's 1 point plus the 40 of wave 4; the earlier score carries over within the run.
    EXPECT_EQ(scene->score.getNumber(), 1 + 40);

    scene->createBoss(3);
    auto* giant = static_cast<Enemy*>(newest(scene));
    BulletEnemy* passing = projectileIn(scene, ObjectKind::kProjectileStone);
    // A stone giant is neither a leaper nor a cloud, so the contact is ignored on both sides: the
    // stone stays active and the giant keeps its 10 hit points.
    scene->BulletEnemyVsEnemy(passing->shape, giant->shape);
    EXPECT_TRUE(passing->shape->active);
    EXPECT_EQ(giant->hitPoints, 10);
}

TEST_F(GameSenceCombat, ShotProjectilesEndWithoutPointsAndAThunderIsKnockedAway) {
    GameSence* scene = startQuietRun();
    BulletEnemy* hook = projectileIn(scene, ObjectKind::kProjectileHook);
    Bullet* bullet = bulletIn(scene);
    scene->BulletEnemyVsBullet(hook->shape, bullet->shape);
    EXPECT_EQ(bullet->objectState, GameObject::kStateFinished);
    EXPECT_FALSE(hook->shape->active);
    EXPECT_EQ(scene->score.getNumber(), 0);

    BulletEnemy* thunder = projectileIn(scene, ObjectKind::kProjectileThunder);
    // The bullet is made inside the call because only the thunder's state matters here. Unlike the
    // hook, the thunder is not finished by the shot.
    scene->BulletEnemyVsBullet(thunder->shape, bulletIn(scene)->shape);
    EXPECT_EQ(thunder->objectState, GameObject::kStateInPlay) << "it flies off instead";
}

TEST_F(GameSenceCombat, TwoContactsWithThePlayerInOneFrameEndTheRunOnce) {
    GameSence* scene = startQuietRun();
    RunningEnemy* enemy = scene->makePlainEnemy(0);
    enemy->setPosition(scene->player->getPosition());
    scene->enemyLayer->addChild(enemy);
    scene->gameObjects.pushBack(enemy);
    BulletEnemy* stone = projectileIn(scene, ObjectKind::kProjectileStone);
    stone->setPosition(scene->player->getPosition());
    harness.step(1);
    EXPECT_TRUE(scene->runOver);
    // Enemy and stone both touch the player in this frame, and the test leaves open which one is
    // handled first, so it asks only for some cause.
    EXPECT_NE(scene->getRunEndCause(), 0);
    // Neither object was moved away, so these frames would play the death sound again if a run
    // that is over still reacted to contacts.
    harness.step(10);
    EXPECT_EQ(soundsOf("die-effect.wav"), 1);
}

TEST_F(GameSenceCombat, MeetingAKindEarnsItsAchievement) {
    struct Case {
        int kind;
        int achievement;
    };
    // A result of -1 means that meeting the kind earns nothing. The bare 30 checks that a number
    // given without a named kind gets the same answer.
    for (const Case& c :
         {Case{ObjectKind::kBall, Achievement::kMetBall}, Case{ObjectKind::kTower, Achievement::kMetTower},
          Case{ObjectKind::kTank, Achievement::kMetTank}, Case{ObjectKind::kCloud, Achievement::kMetCloud},
          Case{ObjectKind::kRunner, -1}, Case{ObjectKind::kMagnet, -1}, Case{30, -1}})
        EXPECT_EQ(GameSence::achievementOfKind(c.kind), c.achievement) << "kind " << c.kind;
}

TEST_F(GameSenceCombat, AReturningBulletEndsTheRunOnceAndStopsSpawning) {
    GameSence* scene = startQuietRun();
    harness.tap(kRight);
    // Out to the edges and back to the middle: about 1.8 s; standing still, the player is hit.
    ASSERT_TRUE(harness.stepUntil([&] { return scene->runOver; }, 240));
    EXPECT_EQ(scene->getRunEndCause(), GameSence::kEndedByBullet);
    EXPECT_EQ(scene->player->actionState, Player::kDead);
    // Read after the run has ended. Finding the same value half a second later shows that the
    // spawn clock stands still.
    const float spawnTimer = scene->spawnTimer;
    // Both bullets overlap the player for several frames: the run ends once.
    harness.advance(0.5f);
    int deaths = 0;
    for (const engine::AudioCall& call : audio->calls("playEffect"))
        if (call.path.ends_with("die-effect.wav")) ++deaths;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(scene->spawnTimer, spawnTimer);
    EXPECT_EQ(scene->getRunEndCause(), GameSence::kEndedByBullet);
}

TEST_F(GameSenceCombat, JumpingOverTheReturningBulletsKeepsTheRunGoing) {
    GameSence* scene = startQuietRun();
    harness.tap(kRight);
    // The bullets would reach a standing player at about 1.8 s, so a jump at 1.55 s has the player
    // in the air when they pass.
    harness.advance(1.55f);
    harness.tap(kLeft);
    // This brings the total to 3.05 s, beyond the roughly 2.74 s a bullet flies before it is
    // removed at the far edge, so the list must be empty by now.
    harness.advance(1.5f);
    EXPECT_TRUE(scene->bullets.empty());
    EXPECT_FALSE(scene->runOver);
    EXPECT_EQ(scene->getRunEndCause(), 0);
}

} // namespace
