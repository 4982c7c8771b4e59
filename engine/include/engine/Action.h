// Actions: something done to a node over time. Run by the action manager each frame, or
// stepped by hand by their owner (startWithTarget, then step(dt) until isDone()).
//
// Timing, the same for both ways of running: startWithTarget() records the start state; the
// first step() after it is the start tick, which applies t = 0 and counts no time, whatever
// dt it is given; every later step counts its dt. So a 1.0 s action stepped at dt 0.25 shows
// t = 0, 0.25, 0.5, 0.75, 1 and is done after the fifth step. Run by the manager, an action
// added during frame n (before the manager's update) has its start tick in frame n and is
// done in frame n + 4: exactly 1.0 s of frame time later. Instant actions run in their first
// step. Composites (sequences, repeats) carry the time left over by a child that finishes
// inside a step into the next child in the same step, so their boundaries are exact.
#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    // Called once the action is done (by the manager, or by a composite for its children).
    // Actions removed before they are done are released without stop().
    virtual void stop();
    // Advances by dt seconds of the action's own time.
    virtual void step(float dt) = 0;
    // Applies progress `time`, normally in [0, 1] (for instant actions, 1). Eases may pass
    // values outside it (overshoot); property actions extrapolate, composites clamp.
    virtual void update(float time) = 0;
    virtual bool isDone() const;
    // An autoreleased copy that has not been started; actions are started once per run.
    virtual Action* clone() const = 0;
    // An autoreleased action that undoes this one, or nullptr where there is none.
    virtual Action* reverse() const;

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    Node* _target = nullptr; // not retained by the action (the manager retains running targets)
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a duration; instant actions have duration 0.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    // Time past the end in the step that finished it (for an instant action, all of that
    // step's time): composites carry it into the next action.
    float getOverrun() const { return _overrun; }

protected:
    float _duration = 0.0f;
    float _overrun = 0.0f;
};

// The base for interval actions of one's own: override startWithTarget (call the base)
// and update(t); step() turns elapsed time into t, and the last step lands exactly on 1.
class ActionInterval : public FiniteTimeAction {
public:
    // A negative duration counts as 0. Always true; the result is for create() patterns.
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }
    float getElapsed() const { return static_cast<float>(_elapsed); }

    // Whether `elapsed` seconds complete `duration`, allowing for the rounding of summed
    // float frame times (a relative 1e-6), so that the finishing frame is the expected one.
    static bool reachesEnd(double elapsed, float duration);

protected:
    double _elapsed = 0.0; // summed in double: a long run of frame times stays exact enough
    bool _firstTick = true;
    bool _done = false;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    // Runs update(1) once; later steps do nothing until the action is started again.
    void step(float dt) override;
    bool isDone() const override { return _done; }

protected:
    bool _done = false;
};

} // namespace engine
