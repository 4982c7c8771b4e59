// A player that plays by itself: a backend in front of the real one that looks at the run before
// every frame, as a person looks at the screen, and answers with a person's touches (a tap on
// the left half jumps, one on the right half fires). It sees only what is on screen: where the
// player, the bullets, the enemies and the projectiles are and how they moved since the last
// frame. The clock is fixed and every frame lasts kFrameTime, so a seed plays one run exactly.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/FixedStep.h"
#include "engine/ForwardingBackend.h"

class GameObject;
class GameSence;
class HomeScene;
class ResultScene;
namespace engine {
class Node;
class Scene;
} // namespace engine

namespace desktop {

class AutoplayBot : public engine::ForwardingBackend {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    // The run's clock starts at kClockBase + seed: the game seeds its random choices from the
    // clock, so every seed meets another run.
    static constexpr double kClockBase = 1700000000.0;

    // Fixes the clock. Install the bot as the director's backend before the first scene is made.
    AutoplayBot(engine::Backend& inner, uint64_t seed);
    ~AutoplayBot() override;

    // One frame: the game's tick runs, the clock with it (its input poll
    // asks the bot for its touches). The runner's drivers step the frames themselves.
    void stepFrame();
    // The frames that asked for input.
    unsigned long long getFrame() const { return _frame; }
    // The frame that first saw the run, after the splash and the home menu; 0 until then.
    unsigned long long getRunStartFrame() const { return _runStartFrame; }
    // Taps made so far.
    int getJumps() const { return _jumps; }
    int getShots() const { return _shots; }

    // Live input is dropped (only closing the window gets through); the bot's touches take its
    // place.
    void pollInput(std::vector<engine::InputEvent>& events) override;

private:
    // Something that can hit the player, predicted frame by frame.
    struct Threat {
        float x, y, halfWidth, halfHeight, vx, vy;
        // A bullet on its way out turns back at this x; NaN for anything else.
        float turnX;
        bool isBullet;
    };
    // The height a threat takes up as it crosses the player's column.
    struct Box {
        float minY, maxY;
    };
    struct Touch {
        int id;
        engine::Vec2 location;
    };

    // On the home menu the bot presses Play, as a person would.
    void pressPlay(const HomeScene& home, std::vector<engine::InputEvent>& events);
    // A daily gift dialog over the screen: the bot closes it. False when there is none.
    bool closeGiftDialog(std::vector<engine::InputEvent>& events);
    void look(const GameSence& scene);
    void decide(const GameSence& scene, std::vector<engine::InputEvent>& events);
    // For every frame of the horizon, the heights at which threats cross the player's column.
    void predictCrossings();
    // The first frame (1-based) at which the player, jumping `jumpAt` frames from now (never when
    // negative), meets a threat; kHorizon + 1 when none.
    int firstHit(int jumpAt) const { return firstHit(jumpAt, _crossings); }
    int firstHit(int jumpAt, const std::vector<std::vector<Box>>& crossings) const;
    bool shouldJump() const;
    // Whether staying or some jump soon keeps the player clear of every enemy and projectile
    // predicted.
    bool canClearWhatComes() const;
    bool wantsToFire(const GameSence& scene);
    // Whether the two bullets of a shot now come back at a moment the player can jump over them
    // together with what already comes.
    bool fireIsSafe(const GameSence& scene) const;
    // Whether a bullet leaving startX in `direction` (-1 left) at lineY meets something before
    // its edge that bursts it.
    static bool stopsOnItsWayOut(const GameSence& scene, float startX, float direction, float lineY);
    // Hits that something still takes before it stops no more bullets (a tower never does).
    static int hitsToStop(const GameObject& object);
    void tap(const engine::Vec2& designPoint, std::vector<engine::InputEvent>& events);
    // A tap on the right half: a shot.
    void fire(std::vector<engine::InputEvent>& events);
    uint64_t nextRandom();
    // Lets go of what the last look kept.
    void forgetSeen();
    unsigned long long idleBreak();

    static constexpr int kHorizon = 150;

    engine::FixedStep _step;
    uint64_t _random;
    unsigned long long _frame = 0;
    unsigned long long _runStartFrame = 0;
    int _jumps = 0;
    int _shots = 0;
    int _nextTouchId = 0;
    unsigned long long _nextIdleShot = 0;
    unsigned long long _lastShot = 0;
    int _volley = 0; // shots of the current volley
    // Last frame's positions, to see how things move.
    std::unordered_map<const void*, engine::Vec2> _seen;
    std::vector<Threat> _threats;
    // Per frame of the horizon: the height bands crossing the player's column.
    std::vector<std::vector<Box>> _crossings;
    // The same, of the enemies and their projectiles only.
    std::vector<std::vector<Box>> _enemyCrossings;
    // The player's rise above the ground, frame by frame after a jump; its box and the ground.
    std::vector<float> _jumpRise;
    float _groundY = 0.0f;
    float _playerHalfWidth = 0.0f;
    float _playerHalfHeight = 0.0f;
    float _playerX = 0.0f;
    bool _onGround = true;
    std::vector<Touch> _down; // tapped this frame, released on the next
};

} // namespace desktop
