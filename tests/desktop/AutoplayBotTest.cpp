// The bot plays whole runs headless: a seed plays one run exactly, and the bot jumps over the
// bullets it fires for as long as it plays.
#include <gmock/gmock.h>

#include "AutoplayBot.h"
#include "engine/Director.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/RunStateHash.h"

namespace {

struct BotRun {
    uint64_t state = 0;
    bool runOver = false;
    int jumps = 0;
    int shots = 0;
};

class AutoplayBotTest : public gameplay_test::GameplayTest {
protected:
    BotRun play(uint64_t seed, int frames) {
        desktop::AutoplayBot bot(harness.backend(), seed);
        engine::Director* director = engine::Director::getInstance();
        director->setBackend(&bot);
        GameSence* scene = GameSence::create(_GameData{});
        director->replaceScene(scene);
        for (int frame = 0; frame < frames && !scene->runOver; ++frame) bot.stepFrame();
        BotRun run{hashRunState(*scene), scene->runOver, bot.getJumps(), bot.getShots()};
        director->setBackend(&harness.backend());
        return run;
    }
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
    const BotRun run = play(3, 3 * 3600);
    EXPECT_FALSE(run.runOver) << "hit after " << run.shots << " shots";
    // It kept firing all along (a volley of two or three shots per jump), so every jump counted.
    EXPECT_GT(run.shots, 300);
    EXPECT_GT(run.jumps, 120);
    EXPECT_EQ(shotsFired(), run.shots) << "every tap on the right half fired";
}

} // namespace
