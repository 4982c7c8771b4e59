// The soak's player: a backend in front of the bot that keeps it going run after run for as long
// as the soak lasts. It answers what is on screen between two stretches of play, as a person
// would after a moment of reading: after a death it revives (with gems it is given, or a video
// when one is offered) or gives up; on the result board it plays again or goes home (where the
// bot presses Play); now and then it pauses and resumes. Its first run is a tour of all of that,
// over within the first minute: a pause at once, a hit, a gem revival, a hit, "No", the home
// menu, so that every picture and font of a run is in by then and what comes after is the
// steady state. Like the bot, it reaches the game with touches only.
//
// It also watches: the longest stretch of game time in which no touch of the bot's or its own
// reached the game, and the runs, deaths, revivals and pauses, for the soak's verdict.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ForwardingBackend.h"

class GameSence;
class ResultScene;
namespace engine {
class Node;
class Scene;
} // namespace engine

namespace desktop {

class AutoplayBot;

class SoakPlayer : public engine::ForwardingBackend {
public:
    // The gems the player buys before a gem revival arrive as outside events of this kind (a
    // store's answer), so that a recording of the soak replays: installPurchases() makes them
    // land in the wallet, in a soak and in its replay alike.
    static constexpr const char* kPurchaseKind = "purchase";
    static void installPurchases();

    // `bot` is the backend behind the player (its touches pass through it).
    SoakPlayer(AutoplayBot& bot, uint64_t seed);

    void pollInput(std::vector<engine::InputEvent>& events) override;

    int getRuns() const { return _runs; }
    int getDeaths() const { return _deaths; }
    int getRevivals() const { return _revivals; }
    int getPauses() const { return _pauses; }
    unsigned long long getFrame() const { return _frame; }
    // The frame at which the first run's tour ended; 0 while it goes on.
    unsigned long long getTourEndFrame() const { return _tourEndFrame; }
    // The longest run of frames in which no touch reached the game, up to now.
    unsigned long long getLongestUntouched() const;

    // Touches made in frames [from, from + frames) never reach the game (a stuck player, for
    // the soak's own check).
    void holdBackTouches(unsigned long long from, unsigned long long frames) {
        _holdFrom = from;
        _holdUntil = from + frames;
    }

private:
    struct Touch {
        int id;
        engine::Vec2 location;
    };
    // The steps of the first run's tour, in order.
    enum class Tour { Pause, Revive, GiveUp, Home, Done };

    // Whether the bot plays this frame (false while the tour lets the player be hit or a tap of
    // the player's own takes the frame).
    bool run(GameSence& scene, std::vector<engine::InputEvent>& events);
    bool offer(GameSence& scene, std::vector<engine::InputEvent>& events);
    void result(const ResultScene& board, std::vector<engine::InputEvent>& events);
    // Taps the middle of a button; false while it is still moving in.
    bool tapNode(const engine::Node& node, std::vector<engine::InputEvent>& events);
    void tap(const engine::Vec2& designPoint, std::vector<engine::InputEvent>& events);
    // Frames from now, in [low, high].
    unsigned long long delay(int low, int high);
    uint64_t nextRandom();
    // Drops touches held back, and notes the frame when one gets through.
    void pass(std::vector<engine::InputEvent>& events, std::size_t first);

    AutoplayBot& _bot;
    uint64_t _random;
    unsigned long long _frame = 0;
    Tour _tour = Tour::Pause;
    unsigned long long _tourEndFrame = 0;
    int _runs = 0;
    int _deaths = 0;
    int _revivals = 0;
    int _pauses = 0;
    // The scene of the run being played and whether its player was down at the last look.
    const void* _scene = nullptr;
    bool _over = false;
    bool _paused = false;
    // The frame at which the player answers what is on screen (a dialog, the board) or pauses next.
    unsigned long long _actAt = 0;
    unsigned long long _pauseAt = 0;
    int _nextTouchId = 0;
    std::vector<Touch> _down; // tapped this frame, released on the next
    // Touch ids whose beginning was held back: their end is too.
    std::vector<int> _heldIds;
    unsigned long long _holdFrom = 0, _holdUntil = 0;
    unsigned long long _lastTouchFrame = 0;
    unsigned long long _longestUntouched = 0;
};

} // namespace desktop
