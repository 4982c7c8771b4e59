// Actions: something done to a node over time. Run by the action manager each frame, or
// stepped by hand by their owner (startWithTarget, then step(dt) until isDone()).
#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by dt seconds of the action's own time.
    virtual void step(float dt) = 0;
    // Applies progress `time` in [0, 1] (for instant actions, 1).
    virtual void update(float time) = 0;
    virtual bool isDone() const;
    // A copy that has not been started; actions are started once per run.
    virtual Action* clone() const = 0;
    virtual Action* reverse() const;

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    Node* _target = nullptr;         // not retained: the node owns its running actions
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a duration; instant actions have duration 0.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

protected:
    float _duration = 0.0f;
};

// The base for interval actions of one's own: override startWithTarget (call the base)
// and update(t); step() turns elapsed time into t, and the last step lands exactly on 1.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return _elapsed; }
    // Time past the end in the step that finished it: sequences carry it into the next action.
    float getOverrun() const { return _overrun; }

protected:
    float _elapsed = 0.0f;
    float _overrun = 0.0f;
    bool _firstTick = true;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

protected:
    bool _done = false;
};

} // namespace engine
