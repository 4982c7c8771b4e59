// Shared by the action tests: an interval action that records the progress it is given.
#pragma once

#include <vector>

#include "engine/Action.h"

namespace actiontest {

// Appends every t it is updated with to a log; counts its destruction when asked to.
class Recorder : public engine::ActionInterval {
public:
    static Recorder* create(float duration, std::vector<float>* log, int* destroyed = nullptr) {
        auto* recorder = new Recorder();
        recorder->initWithDuration(duration);
        recorder->_log = log;
        recorder->_destroyed = destroyed;
        recorder->autorelease();
        return recorder;
    }
    ~Recorder() override {
        if (_destroyed) ++*_destroyed;
    }
    void update(float time) override {
        if (_log) _log->push_back(time);
    }
    Recorder* clone() const override { return create(_duration, _log); }

private:
    std::vector<float>* _log = nullptr;
    int* _destroyed = nullptr;
};

// Steps a started action until it is done; the number of steps taken, or -1 past `limit`.
inline int stepsUntilDone(engine::Action* action, float dt, int limit = 100000) {
    for (int steps = 1; steps <= limit; ++steps) {
        action->step(dt);
        if (action->isDone()) return steps;
    }
    return -1;
}

} // namespace actiontest
