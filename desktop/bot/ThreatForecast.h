// What the bot expects the next two seconds to bring, and the jumps that keep the player clear
// of it. The things on screen are stepped frame by frame on copies: the player's own bullets on
// their known path (out to their near edge, back across to the far one), bursting where they
// meet something on the way or turning back at a raised shield, and enemies and projectiles on
// the motion they were seen to make, gone once they took their last hit. The player's height
// follows the jump's own arc, so every plan of jumps is checked against exactly where the
// player's box will be.
#pragma once

#include <climits>
#include <vector>

namespace desktop {

class ThreatForecast {
public:
    // Frames looked ahead: a shot fired now is back across the player within this, and what
    // walks in around that time is seen with it.
    static constexpr int kHorizon = 170;
    // A cycling shield: up while it fades out, away for a while, up again while it fades in.
    static constexpr int kShieldFadeFrames = 60;
    static constexpr int kShieldAwayFrames = 60;
    static constexpr int kShieldCycleFrames = 2 * kShieldFadeFrames + kShieldAwayFrames;
    static bool shieldUpAt(int phase) {
        const int at = phase % kShieldCycleFrames;
        return at < kShieldFadeFrames || at >= kShieldFadeFrames + kShieldAwayFrames;
    }

    // A wall stops bullets and freezes the enemies that walk into it, and never hurts the player.
    enum class Kind { OwnBullet, Enemy, Projectile, Wall };

    struct Body {
        Kind kind = Kind::Enemy;
        float x = 0.0f, y = 0.0f, halfWidth = 0.0f, halfHeight = 0.0f;
        // Units per frame; enemies and projectiles only (a bullet's speed is its own).
        float vx = 0.0f, vy = 0.0f, ay = 0.0f;
        // Own bullets: the direction they fly now (-1 left), whether they turned already (at the
        // near edge or at a shield), and their speed in units per frame.
        float direction = 0.0f;
        bool bounced = false;
        float speed = 0.0f;
        // Enemies and projectiles: bullets they still stop (INT_MAX: they never give way), and
        // whether a raised shield turns bullets back instead.
        int hits = 1;
        bool turnsBullets = false;
        // A shield that fades out, stays away and fades in again: frames into its cycle now (the
        // cycle starts as it begins to fade out), or -1 when the shield stays as it is.
        int shieldPhase = -1;
        // Seen at one height for the last frames (a walker, a level flier, a wall).
        bool steadyHeight = false;
        // An enemy that stops for good where it meets a wall.
        bool stopsAtWall = false;
        // Lowest height its middle comes down to (things fall as far as the ground).
        float floorY = -1e9f;
    };

    struct PlayerState {
        float x = 0.0f, halfWidth = 0.0f, halfHeight = 0.0f;
        float groundY = 0.0f;
        // Now: on the ground, or airborne at y with the vertical speed and acceleration of the
        // player's own update (units per second, per second squared).
        bool onGround = true;
        float y = 0.0f, velocityY = 0.0f, accelerationY = 0.0f;
    };

    // The rise above the ground after every frame of a jump started from the ground; the frame
    // length and the player's air time scale, as the player's update uses them.
    ThreatForecast(std::vector<float> jumpRise, float frameTime, float airTimeScale, float worldWidth);

    void clear(const PlayerState& player);
    void add(const Body& body);

    // Steps every body over the horizon and notes, per frame, the heights that cross the
    // player's column (with `margin` of room around every box; own bullets get `bulletMargin`).
    void run(float margin, float bulletMargin);

    // The best of the player's choices now: the frames it stays clear (kHorizon when it stays
    // clear throughout) and whether that way starts with a jump now. Staying put wins a tie.
    // With `enemiesOnly`, the player's own bullets are left out.
    struct Choice {
        int clearFrames = 0;
        bool jumpNow = false;
        // Whether a jump now also stays clear throughout.
        bool jumpNowClear = false;
        // Whether staying on the ground now stays clear throughout.
        bool stayClear = false;
    };
    Choice choose(bool enemiesOnly = false) const;

    // The frames (1-based) at which something crosses the player's column.
    bool crossesAt(int frame) const { return !_column[static_cast<std::size_t>(frame - 1)].empty(); }

private:
    struct Band {
        float minY, maxY;
        bool ownBullet;
    };
    // Whether the player's box at height `y` (its middle) meets a band of frame `frame`.
    bool hits(int frame, float y, bool enemiesOnly) const;

    std::vector<float> _jumpRise;
    float _frameTime;
    float _airTimeScale;
    float _worldWidth;
    PlayerState _player;
    std::vector<Body> _bodies;
    // Per frame 1..kHorizon: the bands crossing the player's column.
    std::vector<std::vector<Band>> _column;
};

} // namespace desktop
