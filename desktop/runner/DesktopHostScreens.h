// The host's screens in the game's window on the desktop, where a phone's host would draw its
// own: the leaderboard is the game's high-score table (the reference service's best scores),
// the achievements a card of what this installation has unlocked (the desktop host's record,
// GameServices.properties in the writable folder), and the pages a card saying what a phone
// would open. Each is a dialog of the running scene ("dialog:host-<what>"), closed as the
// scene's other popups are; the same in a window and off screen, so a run plays the same.
#pragma once

#include <string>
#include <vector>

#include "platform/HostScreens.h"

namespace desktop {

class DesktopHostScreens : public HostScreens {
public:
    // Installs itself for its lifetime.
    DesktopHostScreens();
    ~DesktopHostScreens() override;
    DesktopHostScreens(const DesktopHostScreens&) = delete;
    DesktopHostScreens& operator=(const DesktopHostScreens&) = delete;

    void showLeaderboard() override;
    void showAchievements() override;
    void showPage(Page page, const std::string& detail) override;

    // The achievements card's lines for the record's text (a Java properties file): unlocked
    // ones by what earns them, counted ones with their steps. A line per achievement known.
    static std::vector<std::string> achievementLines(const std::string& record, bool vietnamese);
};

} // namespace desktop
