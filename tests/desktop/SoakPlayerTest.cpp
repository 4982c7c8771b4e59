// The soak's player and its verdict: a bot that plays passes, a bot whose touches do not reach
// the game for 40 s of game time fails.
#include <gmock/gmock.h>

#include "bot/AutoplayBot.h"
#include "bot/SoakFigures.h"
#include "bot/SoakPlayer.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "gameplay/GameplayTestSupport.h"

namespace {

using desktop::SoakFigures;

class SoakPlayerTest : public gameplay_test::GameplayTest {
protected:
    // A minute of a run (and of what follows it) played through the soak's player.
    SoakFigures soak(unsigned long long holdFrom = 0, unsigned long long holdFrames = 0) {
        desktop::AutoplayBot bot(harness.backend(), 3);
        desktop::SoakPlayer player(bot, 3);
        if (holdFrames > 0) player.holdBackTouches(holdFrom, holdFrames);
        engine::Director* director = engine::Director::getInstance();
        director->setBackend(&player);
        startRun();
        for (unsigned long long frame = 0; frame < SoakFigures::kFramesPerMinute; ++frame) bot.stepFrame();
        SoakFigures figures;
        figures.frames = player.getFrame();
        figures.runs = player.getRuns();
        figures.deaths = player.getDeaths();
        figures.longestUntouchedFrames = player.getLongestUntouched();
        director->setBackend(&harness.backend());
        harness.runScene(engine::Scene::create());
        return figures;
    }
};

TEST_F(SoakPlayerTest, ABotThatPlaysPassesAndOneHeldBackFor40SecondsFails) {
    const SoakFigures playing = soak();
    EXPECT_GE(playing.frames, SoakFigures::kFramesPerMinute); // and the frame the run was entered by
    EXPECT_GE(playing.runs, 1);
    EXPECT_LT(playing.longestUntouchedFrames, 5u * 60u) << "the bot touches the game every few seconds";
    EXPECT_EQ(playing.failure(), "");

    const SoakFigures held = soak(600, 40 * 60);
    EXPECT_GE(held.longestUntouchedFrames, 40u * 60u);
    EXPECT_THAT(held.failure(), testing::HasSubstr("with no touch of the bot reaching the game"));
    EXPECT_THAT(held.line(), testing::HasSubstr(" longest_untouched_s=4"));
}

} // namespace
