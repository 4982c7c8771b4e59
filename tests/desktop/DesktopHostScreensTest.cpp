// The desktop's achievements card read from the host's record: what is unlocked by what earns
// it, the counted ones with their steps, and a record that is missing or damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/DesktopHostScreens.h"

namespace {

using Lines = std::vector<std::string>;

struct Case {
    const char* name;
    std::string record;
    Lines lines;
};

TEST(DesktopHostScreens, TheAchievementsCardShowsWhatTheHostsRecordHolds) {
    const Case cases[] = {
        {"no record yet", "", {"Met 0 of 19", "Runs played: 0 of 10 / 50 / 100", "Daily gifts: 0 of 7 / 30"}},
        {"as the host writes it",
         "#desktop game service\n#Tue Jan 02 10:00:00 UTC 2024\nunlocked.vornel.unlock.18=true\n"
         "unlocked.vornel.unlock.00=true\nsteps.vornel.play.10=12\nsteps.vornel.play.50=12\n"
         "steps.vornel.play.100=12\nsteps.vornel.gift.7=3\nsteps.vornel.gift.30=3\nscore.000=900\n",
         {"Met 2 of 19: the ball, the demon", "Runs played: 12 of 10 / 50 / 100",
          "Daily gifts: 3 of 7 / 30"}},
        {"damaged lines are passed over",
         std::string(
             "unlocked.vornel.unlock.03 = true\r\nno separator\n=\n\xff\xfe\nsteps.vornel.gift.30:  5\n"),
         {"Met 1 of 19: the cloud", "Runs played: 0 of 10 / 50 / 100", "Daily gifts: 5 of 7 / 30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(desktop::DesktopHostScreens::achievementLines(c.record, false), c.lines);
    }
    EXPECT_EQ(desktop::DesktopHostScreens::achievementLines("", true)[0], "Đã gặp 0 trên 19");
}

} // namespace
