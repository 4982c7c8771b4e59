// A player that plays by itself: a backend in front of the real one that looks at the run before
// every frame, as a person looks at the screen, and answers with a person's touches (a tap on
// the left half jumps, one on the right half fires). It sees only what is on screen: where the
// player, the bullets, the enemies and the projectiles are and how they moved since the last
// frame. The clock is fixed and every frame lasts kFrameTime, so a seed plays one run exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ThreatForecast.h"
#include "engine/FixedStep.h"
#include "engine/ForwardingBackend.h"

class GameObject;
class GameSence;
class HomeScene;
class ResultScene;
class RunningEnemy;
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
    // What touched the player when it was last hit, as a player saw it ("runner", "stone",
    // "own-bullet", ...; empty while it was never hit), and that thing's x then.
    const std::string& getKiller() const { return _killer; }
    float getKillerX() const { return _killerX; }
    // Looks for what touches the player of a run that is over (the bot's own look comes a frame
    // later, which an off-screen run never plays).
    void noteKiller(const GameSence& scene);

    // One run: the player buys `gems` gems at the first death offer, and after a hit the bot
    // revives with them (the offer's gems button) while they pay the price; with 0 it never
    // revives. (The soak's player buys its own.)
    void setRevivalGems(int gems) { _revivalGems = gems; }
    int getRevivalGems() const { return _revivalGems; }
    // Whether the bot takes a revival by gems for the hit the run shows now.
    bool revives(const GameSence& scene) const;
    int getRevivals() const { return _revivals; }

    // Live input is dropped (only closing the window gets through); the bot's touches take its
    // place.
    void pollInput(std::vector<engine::InputEvent>& events) override;

private:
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
    // A cycling shield as last seen: whether it was up, and the frame its cycle started once a
    // change was seen.
    struct ShieldSeen {
        bool up = false;
        bool cycleKnown = false;
        long long cycleStart = 0;
    };
    // Where a cycling shield is in its cycle (ThreatForecast::Body::shieldPhase), from how it
    // looks now and looked before; notes how it looks now in `shields`.
    int shieldPhase(const RunningEnemy& enemy, std::unordered_map<const void*, ShieldSeen>& shields) const;
    // The forecast of what is on screen now, with the two bullets of a shot fired now or not.
    ThreatForecast::Choice forecast(const GameSence& scene, bool withShot);
    // The plan again with less room around everything, step by step, while it is not clear.
    ThreatForecast::Choice withLessRoom(const ThreatForecast::Choice& plan);
    // With alien ships in play (reached only by climbing on hops): a shot at every chance while
    // there is a drop in the bullets' line on either side, which the shot's two bullets meet on
    // their way out; none while there is not. None: no ships.
    enum class Climb { None, Fire, Hold };
    Climb climbing(const GameSence& scene) const;
    // Whether a shot now meets something at the bullets' height.
    bool hasTargetInLine(const GameSence& scene) const;
    // Whether an enemy sits above the bullets' line but within reach of a shot fired mid-jump.
    bool hasTargetInReachOfJump(const GameSence& scene) const;
    static const char* killerName(const GameObject& object, bool projectile);
    bool wantsToFire(const GameSence& scene);
    // Whether a shot now keeps the returning bullets in bursts that one jump clears with room to
    // spare, or (mid-jump) flies back over a standing player's head.
    bool shotKeepsRoom() const;
    // Hits that something still takes before it stops no more bullets (a tower never does).
    static int hitsToStop(const GameObject& object);
    void tap(const engine::Vec2& designPoint, std::vector<engine::InputEvent>& events);
    // A tap on the right half: a shot.
    void fire(std::vector<engine::InputEvent>& events);
    uint64_t nextRandom();
    // Lets go of what the last look kept.
    void forgetSeen();
    unsigned long long idleBreak();

    // With gems given: the gems button of the death offer once it has settled.
    void reviveWithGems(const GameSence& scene, std::vector<engine::InputEvent>& events);
    // Taps the middle of a button; false while it is still moving in.
    bool tapNode(const engine::Node& node, std::vector<engine::InputEvent>& events);

    engine::FixedStep _step;
    int _revivals = 0;
    int _revivalGems = 0;
    bool _gemsGiven = false;
    // Whether the run was over at the last look (a revival is the way back from it).
    bool _wasOver = false;
    uint64_t _random;
    unsigned long long _frame = 0;
    unsigned long long _runStartFrame = 0;
    int _jumps = 0;
    int _shots = 0;
    int _nextTouchId = 0;
    unsigned long long _nextIdleShot = 0;
    unsigned long long _lastShot = 0;
    int _volley = 0; // shots of the current volley
    // The frames of the latest shots fired from the ground, and the shots of the current jump.
    std::vector<unsigned long long> _groundShots;
    int _jumpShots = 0;
    // The wave number last seen (-1 before the first look) and the end of the hold of fire its
    // warning began.
    int _waveSeen = -1;
    unsigned long long _warningHoldUntil = 0;
    // Last frame's positions and motion (per frame), to see how things move.
    std::unordered_map<const void*, engine::Vec2> _seen;
    std::unordered_map<const void*, engine::Vec2> _seenMotion;
    std::unordered_map<const void*, ShieldSeen> _shields;
    // What is on screen as the forecast steps it.
    std::vector<ThreatForecast::Body> _bodies;
    std::unique_ptr<ThreatForecast> _forecast;
    ThreatForecast::PlayerState _playerState;
    // What no jump clears comes within the horizon (from the last forecast without a shot).
    bool _cornered = false;
    float _lastPlayerY = 0.0f;
    // The player's rise above the ground, frame by frame after a jump; its box and the ground.
    std::vector<float> _jumpRise;
    float _groundY = 0.0f;
    float _playerHalfWidth = 0.0f;
    float _playerHalfHeight = 0.0f;
    float _playerX = 0.0f;
    float _playerY = 0.0f;
    int _framesInAir = 0;
    std::string _killer;
    float _killerX = 0.0f;
    bool _onGround = true;
    std::vector<Touch> _down; // tapped this frame, released on the next
};

} // namespace desktop
