// How composite actions hand time to a child, shared by sequences, spawns and repeats.
#pragma once

#include "engine/Action.h"

namespace engine::detail {

// Gives `time` seconds to `action`; a freshly started action gets its start tick first. The
// result is the time left over once the action is done after this (all of `time` when it
// needed none), or a negative value while it still runs.
inline float feedAction(FiniteTimeAction* action, float time, bool fresh) {
    bool consumed = false;
    if (fresh) action->step(0.0f);
    if (!action->isDone() && (!fresh || time > 0.0f)) {
        action->step(time);
        consumed = true;
    }
    if (!action->isDone()) return -1.0f;
    return consumed ? action->getOverrun() : time;
}

// Keeps an action alive through a call that may drop the owner's last reference to it
// (a callback that replaces the running action, say).
class HoldAction {
public:
    explicit HoldAction(Action* action) : _action(action) { _action->retain(); }
    ~HoldAction() { _action->release(); }
    HoldAction(const HoldAction&) = delete;
    HoldAction& operator=(const HoldAction&) = delete;

private:
    Action* _action;
};

} // namespace engine::detail
