// Sequences, spawns and repeats: children are stepped (not just updated), with the time left
// over by a finishing child carried on within the same step.
#include "engine/ActionsComposite.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ActionFeed.h"
#include "engine/Log.h"

namespace engine {

using detail::feedAction;
using detail::HoldAction;

namespace {

// Keeps the order of the remaining actions, so the composites can use their children without null
// checks.
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept;
    for (FiniteTimeAction* action : actions) {
        if (action) kept.push_back(action);
    }
    return kept;
}

// Clones every child; empty when one of them cannot be cloned.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions) {
        auto* copy = dynamic_cast<FiniteTimeAction*>(action->clone());
        // An empty list can stand for failure because a composite is not created without children.
        // Copies made so far are not released here, as this function took no reference to them.
        if (!copy) return {};
        copies.push_back(copy);
    }
    return copies;
}

// Reverses each child but leaves their order alone; Sequence turns the order around itself. One
// child without a reverse makes the whole result empty.
std::vector<FiniteTimeAction*> reverseAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : actions) {
        auto* back = dynamic_cast<FiniteTimeAction*>(action->reverse());
        if (!back) return {};
        reversed.push_back(back);
    }
    return reversed;
}

// Time to give a composite driven through update(t): from what it has had up to t of the
// whole. It only moves forward.
float seekDelta(double& elapsed, float duration, float time) {
    // With a duration of 2, 0.5 s already given and time 0.5, the goal is 1 s and the result 0.5.
    // Times above 1 count as 1, and a time that goes back, as a bouncing ease can produce, gives
    // 0.
    const double goal = static_cast<double>(std::clamp(time, 0.0f, 1.0f)) * duration;
    if (goal <= elapsed) return 0.0f;
    const auto delta = static_cast<float>(goal - elapsed);
    // Storing the goal, not the sum of rounded float deltas, keeps rounding errors from piling up.
    elapsed = goal;
    return delta;
}

} // namespace

// Composites

void CompositeInterval::step(float dt) {
    if (_done) return;
    // A callback in a child may release this composite, and members are still written after the
    // child returns.
    HoldAction hold(this);
    // The first step counts as zero whatever dt is, so the children begin at their start state and
    // the frame in which the action was added costs no time.
    const float counted = _firstTick ? 0.0f : std::max(dt, 0.0f);
    _firstTick = false;
    _elapsed += counted;
    advance(counted);
}

void CompositeInterval::update(float time) {
    if (_done) return;
    HoldAction hold(this);
    // Time given through update is already counted from the start, so a later step must not be
    // swallowed as the first tick.
    _firstTick = false;
    advance(seekDelta(_elapsed, _duration, time));
    // Rounding must not leave the last child short of its end when the whole is at 1.
    if (time >= 1.0f && !_done) finish();
}

// Sequence

Sequence* Sequence::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept = withoutNulls(actions);
    if (kept.empty()) {
        debugLog("Sequence: created without actions");
        return nullptr;
    }
    auto* sequence = new Sequence();
    float duration = 0.0f;
    for (FiniteTimeAction* action : kept) {
        // One reference is taken per list position, so an action listed twice is also released
        // twice by the destructor.
        action->retain();
        duration += action->getDuration();
    }
    sequence->_actions = std::move(kept);
    sequence->initWithDuration(duration);
    sequence->autorelease();
    return sequence;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : _actions) action->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _index = 0;
    _childFresh = true;
    // The other children are started when their turn comes, so that a MoveBy, say, reads the
    // position its predecessor left behind. Index 0 exists because creation refuses an empty list.
    _actions[0]->startWithTarget(target);
}

void Sequence::advance(float time) {
    FiniteTimeAction* current = _actions[_index];
    float left = feedAction(current, time, _childFresh);
    _childFresh = false;
    // Zero counts as finished too, so the next child starts in the same step and a run of instant
    // actions does not cost a frame each. If a child has 0.1 s to go and gets 0.3, the remaining
    // 0.2 goes to the next one.
    while (left >= 0.0f) {
        current->stop();
        // Past the last child the index equals the size, which stop checks before using it. The
        // unused time becomes the overrun, for a parent composite to pass on.
        if (++_index >= _actions.size()) {
            _index = _actions.size();
            _done = true;
            _overrun = left;
            return;
        }
        current = _actions[_index];
        current->startWithTarget(_target);
        left = feedAction(current, left, true);
    }
}

void Sequence::finish() {
    // Each pass offers more than the whole duration, so one normally ends all the remaining
    // children. The guard keeps a child that does not finish from hanging the loop.
    for (std::size_t guard = 0; !_done && guard <= _actions.size(); ++guard) advance(_duration + 1.0f);
}

void Sequence::stop() {
    // Finished children were stopped in advance and later ones have not been started, so just the
    // current one needs it.
    if (!_done && _index < _actions.size()) _actions[_index]->stop();
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies = cloneAll(_actions);
    return copies.empty() ? nullptr : createWithActions(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed = reverseAll(_actions);
    if (reversed.empty()) return nullptr;
    // A then B becomes reversed B then reversed A.
    std::reverse(reversed.begin(), reversed.end());
    return createWithActions(reversed);
}

// Spawn

Spawn* Spawn::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept = withoutNulls(actions);
    if (kept.empty()) {
        debugLog("Spawn: created without actions");
        return nullptr;
    }
    auto* spawn = new Spawn();
    float duration = 0.0f;
    for (FiniteTimeAction* action : kept) {
        action->retain();
        // The children run side by side, so the longest one sets the duration.
        duration = std::max(duration, action->getDuration());
    }
    spawn->_actions = std::move(kept);
    // Runs parallel to _actions, with one flag per child.
    spawn->_finished.assign(spawn->_actions.size(), false);
    spawn->initWithDuration(duration);
    spawn->autorelease();
    return spawn;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : _actions) action->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fresh = true;
    _finished.assign(_actions.size(), false);
    // All children are started before any is stepped, so they read the target in the same state.
    for (FiniteTimeAction* action : _actions) action->startWithTarget(target);
}

void Spawn::advance(float time) {
    const bool fresh = _fresh;
    _fresh = false;
    bool allDone = true;
    float smallestLeft = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        // A finished child has already been stopped and must not be fed or stopped again.
        if (_finished[i]) continue;
        const float left = feedAction(_actions[i], time, fresh);
        if (left < 0.0f) {
            allDone = false;
            continue;
        }
        _actions[i]->stop();
        _finished[i] = true;
        // The child that ends last leaves the least time. Fed 2.5 s at once, children of 1 s and 2
        // s leave 1.5 and 0.5, and the spawn is over with 0.5 left.
        smallestLeft = std::min(smallestLeft, left);
    }
    if (allDone) {
        _done = true;
        // Infinity means that no child finished in this call, so all the time is left over.
        _overrun = std::isinf(smallestLeft) ? time : smallestLeft;
    }
}

void Spawn::finish() {
    // One pass is enough, since the same time goes to each child that is still running.
    advance(_duration + 1.0f);
}

void Spawn::stop() {
    if (!_done) {
        for (std::size_t i = 0; i < _actions.size(); ++i) {
            if (!_finished[i]) _actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies = cloneAll(_actions);
    return copies.empty() ? nullptr : createWithActions(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed = reverseAll(_actions);
    return reversed.empty() ? nullptr : createWithActions(reversed);
}

// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        debugLog("Repeat: created without an action");
        return nullptr;
    }
    auto* repeat = new Repeat();
    action->retain();
    repeat->_inner = action;
    repeat->_times = times;
    // Zero repeats give a zero duration; advance then ends at once without touching the inner
    // action.
    repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat() {
    _inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _count = 0;
    _fresh = true;
    // With zero repeats the inner action is not started, and stop makes the same test so as not to
    // stop it either.
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::advance(float time) {
    if (_times == 0) {
        _done = true;
        _overrun = time;
        return;
    }
    float left = feedAction(_inner, time, _fresh);
    _fresh = false;
    // The same inner object is restarted for each run. With runs of 0.5 s and three repeats, 1.2 s
    // completes two runs and leaves the third 0.2 s in. An inner action without duration still
    // ends the loop, because each run is counted.
    while (left >= 0.0f) {
        _inner->stop();
        if (++_count >= _times) {
            _done = true;
            _overrun = left;
            return;
        }
        _inner->startWithTarget(_target);
        left = feedAction(_inner, left, true);
    }
}

void Repeat::finish() {
    // Each pass offers more than one inner duration and so should complete at least one run; the
    // guard bounds the loop if it does not.
    for (unsigned guard = 0; !_done && guard <= _times; ++guard) advance(_inner->getDuration() + 1.0f);
}

void Repeat::stop() {
    if (!_done && _times > 0) _inner->stop();
    ActionInterval::stop();
}

Repeat* Repeat::clone() const {
    auto* copy = dynamic_cast<FiniteTimeAction*>(_inner->clone());
    return copy ? Repeat::create(copy, _times) : nullptr;
}

Repeat* Repeat::reverse() const {
    auto* back = dynamic_cast<FiniteTimeAction*>(_inner->reverse());
    return back ? Repeat::create(back, _times) : nullptr;
}

// RepeatForever

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        debugLog("RepeatForever: created without an action");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    action->retain();
    repeat->_inner = action;
    // The duration is that of a single run; step does not use it to end the action.
    repeat->initWithDuration(action->getDuration());
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever() {
    _inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fresh = true;
    _inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    // There is no test of _done here and nothing sets it, so the action goes on until it is
    // stopped or removed.
    HoldAction hold(this);
    const float counted = _firstTick ? 0.0f : std::max(dt, 0.0f);
    _firstTick = false;
    _elapsed += counted;
    float left = feedAction(_inner, counted, _fresh);
    _fresh = false;
    while (left >= 0.0f) {
        _inner->stop();
        _inner->startWithTarget(_target);
        // Needed for the break below: the restarted run has not had its start tick, and the next
        // step must give it.
        _fresh = true;
        // An action that takes no time would never use up the leftover: one run per step.
        if (_inner->getDuration() <= 0.0f) break;
        // With runs of 0.4 s, a step of 1 s leaves 0.6, then 0.2, which the third run uses up.
        // Comparing with the earlier value proves that the loop gets on.
        const float before = left;
        left = feedAction(_inner, left, true);
        _fresh = false;
        // A run that ended without using any time would repeat without end, so it is started again
        // and left for the next step.
        if (left >= before) {
            _inner->stop();
            _inner->startWithTarget(_target);
            _fresh = true;
            break;
        }
    }
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const {
    auto* copy = dynamic_cast<FiniteTimeAction*>(_inner->clone());
    return copy ? RepeatForever::create(copy) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    auto* back = dynamic_cast<FiniteTimeAction*>(_inner->reverse());
    return back ? RepeatForever::create(back) : nullptr;
}

} // namespace engine
