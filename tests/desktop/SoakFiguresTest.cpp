// The soak's verdict on its figures: a soak that plays too few runs an hour of game time fails.
#include <gmock/gmock.h>

#include "bot/SoakFigures.h"

namespace {

using desktop::SoakFigures;

TEST(SoakFigures, TooFewRunsAnHourFail) {
    const struct {
        int runs;
        unsigned long long frames;
        bool fails;
    } cases[] = {
        {0, 60 * SoakFigures::kFramesPerMinute, true},
        {2, 60 * SoakFigures::kFramesPerMinute, true}, // stuck behind a dialog
        {7, 60 * SoakFigures::kFramesPerMinute, true},
        {8, 60 * SoakFigures::kFramesPerMinute, false},
        {1, 5 * SoakFigures::kFramesPerMinute, false}, // 12 an hour
        {1, 10 * SoakFigures::kFramesPerMinute, true}, // 6 an hour
        {0, 0, true},
    };
    for (const auto& c : cases) {
        SoakFigures figures;
        figures.runs = c.runs;
        figures.frames = c.frames;
        EXPECT_EQ(!figures.failure().empty(), c.fails) << c.runs << " runs in " << c.frames << " frames";
        if (c.fails) {
            EXPECT_THAT(figures.failure(), testing::HasSubstr("runs per hour of game time"));
        }
    }
}

} // namespace
