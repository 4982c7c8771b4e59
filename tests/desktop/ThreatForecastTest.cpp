// The bot's forecast on small fixtures: what a bullet meets decides whether it comes back
// across the player.
#include <gtest/gtest.h>

#include <vector>

#include "bot/ThreatForecast.h"

namespace {

using desktop::ThreatForecast;

constexpr float kPlayerX = 568.0f;
constexpr float kGroundY = 344.0f;

ThreatForecast makeForecast() {
    // A jump that rises a little every frame for half a second: its shape does not matter here.
    std::vector<float> rise;
    for (int frame = 1; frame <= 30; ++frame) rise.push_back(4.0f * static_cast<float>(frame));
    ThreatForecast forecast(rise, 1.0f / 60.0f, 3.0f, 1136.0f);
    ThreatForecast::PlayerState player;
    player.x = kPlayerX;
    player.halfWidth = 9.0f;
    player.halfHeight = 48.0f;
    player.groundY = kGroundY;
    player.y = kGroundY;
    forecast.clear(player);
    return forecast;
}

// The first frame at which something crosses the player's column, or 0.
int firstCrossing(const ThreatForecast& forecast) {
    for (int frame = 1; frame <= ThreatForecast::kHorizon; ++frame)
        if (forecast.crossesAt(frame)) return frame;
    return 0;
}

TEST(ThreatForecast, ABulletTurnsAtACyclingShieldOnlyWhileItIsUp) {
    // A bullet on its way out to the right meets a shielded walker about 25 frames from now: a
    // shield up then turns it back across the player, one away lets it burst on the walker.
    struct Case {
        int shieldPhase; // frames into the shield's cycle now
        bool comesBack;
    };
    const int fade = ThreatForecast::kShieldFadeFrames, away = ThreatForecast::kShieldAwayFrames;
    for (const Case& c : {Case{0, true}, Case{fade - 10, false}, Case{fade + away - 40, false},
                          Case{fade + away - 10, true}, Case{-1, false}}) {
        ThreatForecast forecast = makeForecast();
        ThreatForecast::Body bullet;
        bullet.kind = ThreatForecast::Kind::OwnBullet;
        bullet.x = 700.0f;
        bullet.y = kGroundY + 20.0f;
        bullet.halfWidth = 16.0f;
        bullet.halfHeight = 7.0f;
        bullet.direction = 1.0f;
        bullet.speed = 10.0f;
        forecast.add(bullet);
        ThreatForecast::Body walker;
        walker.x = 1000.0f;
        walker.y = kGroundY + 72.0f;
        walker.halfWidth = 40.0f;
        walker.halfHeight = 120.0f;
        walker.steadyHeight = true;
        walker.hits = 4;
        walker.shieldPhase = c.shieldPhase; // -1: a shield that stays as it is (here: none)
        forecast.add(walker);
        forecast.run(0.0f, 0.0f);
        const int crossing = firstCrossing(forecast);
        if (c.comesBack) {
            // Turned at about x 944, it is back over the player some 40 frames later.
            EXPECT_GT(crossing, 50) << "phase " << c.shieldPhase;
            EXPECT_LT(crossing, 80) << "phase " << c.shieldPhase;
        } else {
            EXPECT_EQ(crossing, 0) << "phase " << c.shieldPhase;
        }
    }
}

} // namespace
