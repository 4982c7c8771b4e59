// The public leaderboard: an HTML page that renders the table itself and refreshes from a JSON
// list of the same rows.
#pragma once

#include "Store.h"

#include <string>

namespace vornel::server {

// Text made safe for HTML element content and quoted attribute values.
std::string escapeHtml(const std::string& text);

class LeaderboardPage {
public:
    LeaderboardPage(Store& store, std::string defaultGame)
        : store_(store), defaultGame_(std::move(defaultGame)) {}

    // GET /?game=G → the page (rows already in it, so it reads without scripts too).
    std::string page(const std::string& game);
    // GET /api/leaderboard?game=G → [{"rank":1,"name":…,"score":…,"when":unix seconds}, …]
    std::string rows(const std::string& game);
    const std::string& defaultGame() const { return defaultGame_; }
    // Allows the page's own inline script and style and nothing from elsewhere.
    static std::string contentSecurityPolicy();

    static constexpr int kRows = 100;

private:
    Store& store_;
    std::string defaultGame_;
};

} // namespace vornel::server
