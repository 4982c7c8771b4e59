// The bot plays whole runs headless: a seed plays one run exactly, and the bot jumps over the
// bullets it fires for as long as it plays.
#include <gmock/gmock.h>

#include <functional>

#include "bot/AutoplayBot.h"
#include "bot/SoakPlayer.h"
#include "collision/RectShape.h"
#include "engine/ActionsInterval.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/RunStateHash.h"
#include "objects/ObjectKinds.h"
#include "objects/Player.h"
#include "objects/Playfield.h"
#include "objects/enemies/BulletEnemy.h"
#include "scenes/DailyReward.h"

namespace {

struct BotRun {
    uint64_t state = 0;
    bool runOver = false;
    int jumps = 0;
    int shots = 0;
};

class AutoplayBotTest : public gameplay_test::GameplayTest {
protected:
    // `before(scene, frame)` runs before every frame.
    BotRun play(uint64_t seed, int frames, const std::function<void(GameSence&, int)>& before = {}) {
        desktop::AutoplayBot bot(harness.backend(), seed);
        engine::Director* director = engine::Director::getInstance();
        director->setBackend(&bot);
        GameSence* scene = GameSence::create(_GameData{});
        director->replaceScene(scene);
        for (int frame = 0; frame < frames && !scene->runOver; ++frame) {
            if (before) before(*scene, frame);
            bot.stepFrame();
        }
        BotRun run{hashRunState(*scene), scene->runOver, bot.getJumps(), bot.getShots()};
        endCause = scene->getRunEndCause();
        director->setBackend(&harness.backend());
        // The next run starts from an empty stage, not from this run's last frame.
        harness.runScene(engine::Scene::create());
        return run;
    }

    // A projectile flying in at the player's height from the right edge, 400 units a second.
    static void throwProjectile(GameSence& scene) {
        BulletEnemy* stone = BulletEnemy::create();
        stone->initBulletEnemy(ObjectKind::kProjectileStone, 1, 0, &scene);
        // Where a standing player's middle is.
        stone->setPosition(1100.0f, Playfield::kGroundY + scene.player->getContentSize().height / 2);
        stone->initCollision(scene.resolver);
        stone->pushAction(engine::MoveBy::create(3.0f, {-1200.0f, 0.0f}));
        scene.enemyLayer->addChild(stone);
        scene.gameObjects.pushBack(stone);
    }

    // No plain enemies: the spawner waits as during a boss wave.
    static void holdSpawning(GameSence& scene, int) { scene.bossWaveActive = true; }

    int32_t endCause = 0;
};

TEST_F(AutoplayBotTest, ASeedPlaysTheSameRunEveryTime) {
    for (uint64_t seed : {1u, 2u, 77u}) {
        const BotRun first = play(seed, 900);
        const BotRun second = play(seed, 900);
        EXPECT_EQ(first.state, second.state) << "seed " << seed;
        EXPECT_EQ(first.shots, second.shots) << "seed " << seed;
        EXPECT_EQ(first.jumps, second.jumps) << "seed " << seed;
    }
}

TEST_F(AutoplayBotTest, JumpsOverItsReturningBulletsForMinutes) {
    const BotRun run = play(3, 3 * 3600, holdSpawning);
    EXPECT_FALSE(run.runOver) << "hit after " << run.shots << " shots";
    // It kept firing all along (a volley of two or three shots per jump), so every jump counted.
    EXPECT_GT(run.shots, 300);
    EXPECT_GT(run.jumps, 120);
    EXPECT_EQ(shotsFired(), run.shots) << "every tap on the right half fired";
}

TEST_F(AutoplayBotTest, JumpsOverALowProjectileThatWouldHitAStandingPlayer) {
    // Thrown at the start, when it is the only thing to jump over (the bot holds its fire until
    // the stone has passed), and later among the bot's own returning volleys.
    for (int thrownAt : {0, 200}) {
        auto thrower = [thrownAt](GameSence& scene, int frame) {
            holdSpawning(scene, frame);
            if (frame == thrownAt) throwProjectile(scene);
        };
        const BotRun played = play(1, thrownAt + 200, thrower);
        EXPECT_FALSE(played.runOver) << "thrown at frame " << thrownAt;
        EXPECT_GT(played.jumps, 0);
    }

    // The same stone against a player who does nothing.
    GameSence* scene = startQuietRun();
    harness.advance(200 * kDt);
    throwProjectile(*scene);
    ASSERT_TRUE(harness.stepUntil([&] { return scene->runOver; }, 240));
    EXPECT_EQ(scene->getRunEndCause(), GameSence::kEndedByProjectile);
}

TEST_F(AutoplayBotTest, ShootsDownTheBallsItCannotJumpOver) {
    // Two full-size balls roll in from both sides, too tall to jump: the bullets that meet them
    // do not come back, so the bot may fire at them until they are gone.
    int ballsLeft = -1;
    auto balls = [&ballsLeft](GameSence& scene, int frame) {
        holdSpawning(scene, frame);
        if (frame == 0) scene.createBoss(1);
        ballsLeft = 0;
        for (GameObject* object : scene.gameObjects)
            if (object->objectType == ObjectKind::kBall && object->objectState == GameObject::kStateInPlay)
                ++ballsLeft;
    };
    for (uint64_t seed : {1u, 2u, 3u}) {
        const BotRun run = play(seed, 600, balls);
        EXPECT_FALSE(run.runOver) << "seed " << seed << ", ended by " << endCause;
        EXPECT_EQ(ballsLeft, 0) << "seed " << seed;
    }
}

TEST_F(AutoplayBotTest, RevivesWithTheGemsItIsGivenWhileTheyPay) {
    // Two gems: the first revival costs one, the second two. Every hit here is the run's own
    // (the player is struck), so what the bot does is only its answer to the offer.
    struct Case {
        int given;
        int revivals;
        int gemsLeft;
    };
    // The bot buys its gems as the store would answer, from outside the run.
    desktop::SoakPlayer::installPurchases();
    for (const Case& expected : {Case{0, 0, 0}, Case{2, 1, 1}, Case{3, 2, 0}}) {
        DailyReward* wallet = DailyReward::system();
        wallet->decreaseTotalGifs(wallet->getTotalGifs());
        desktop::AutoplayBot bot(harness.backend(), 4);
        bot.setRevivalGems(expected.given);
        engine::Director* director = engine::Director::getInstance();
        director->setBackend(&bot);
        GameSence* scene = GameSence::create(_GameData{});
        director->replaceScene(scene);
        int hits = 0;
        for (int frame = 0; frame < 3000; ++frame) {
            holdSpawning(*scene, frame);
            if (!scene->runOver && scene->running && frame % 300 == 299) {
                scene->handerEndGame();
                ++hits;
            }
            bot.stepFrame();
            // A hit the bot does not revive from stays over: the offers then wait for a person.
            if (scene->runOver && !bot.revives(*scene) && frame % 300 > 200) break;
        }
        EXPECT_TRUE(scene->runOver) << expected.given << " gems";
        EXPECT_FALSE(bot.revives(*scene)) << expected.given << " gems";
        EXPECT_EQ(bot.getRevivals(), expected.revivals) << expected.given << " gems";
        EXPECT_EQ(hits, expected.revivals + 1) << expected.given << " gems";
        EXPECT_EQ(wallet->getTotalGifs(), expected.gemsLeft) << expected.given << " gems";
        director->setBackend(&harness.backend());
        harness.runScene(engine::Scene::create());
    }
}

} // namespace
