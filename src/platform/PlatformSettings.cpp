// The game service's identifiers for this build.
#include "platform/PlatformSettings.h"

// Defines the achievement identifier tables, which are read by position, so moving an entry
// changes which achievement a number reaches.
const std::array<const char*, 20> PlatformSettings::unlockAchievements = {
    "vornel.unlock.00", "vornel.unlock.01", "vornel.unlock.02", "vornel.unlock.03", "vornel.unlock.04",
    "vornel.unlock.05", "vornel.unlock.06", "vornel.unlock.07", "vornel.unlock.08", "vornel.unlock.09",
    "vornel.unlock.10", "vornel.unlock.11", "vornel.unlock.12", "vornel.unlock.13", "vornel.unlock.14",
    "vornel.unlock.15", "vornel.unlock.16", "vornel.unlock.17", "vornel.unlock.18", nullptr,
};

const std::array<const char*, 3> PlatformSettings::incrementAchievementsKind0 = {
    "vornel.play.10",
    "vornel.play.50",
    "vornel.play.100",
};

// The lengths are fixed in the header's types: a longer list does not compile, a shorter one ends
// in nulls.
const std::array<const char*, 2> PlatformSettings::incrementAchievementsKind1 = {
    "vornel.gift.7",
    "vornel.gift.30",
};
