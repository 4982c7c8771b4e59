// A custom render command: a function a node queues from its draw() to run at that point
// of the frame's drawing, after everything queued before it has been drawn.
#pragma once

#include <functional>

namespace engine {

class CustomCommand {
public:
    // `globalZOrder` is kept for the caller; commands run in the order they are queued.
    void init(float globalZOrder) { _globalZOrder = globalZOrder; }
    float getGlobalZOrder() const { return _globalZOrder; }

    std::function<void()> func;

    void execute() const {
        if (func) func();
    }

private:
    float _globalZOrder = 0.0f;
};

} // namespace engine
