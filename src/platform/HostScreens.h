// The host's own screens, which a phone draws over the game when a menu asks for them: the game
// service's leaderboard and achievements, and the pages the host opens (the store's rating page,
// the social page, the publisher's page). On a phone the host shows them and nothing is
// installed here; the desktop installs screens that show in the game's window what a phone would.
#pragma once

#include <string>

class HostScreens {
public:
    enum class Page { Rating, SocialPage, Store };

    virtual ~HostScreens() = default;
    virtual void showLeaderboard() = 0;
    virtual void showAchievements() = 0;
    // `detail`: the social page's identifier; empty for the others.
    virtual void showPage(Page page, const std::string& detail) = 0;
};
