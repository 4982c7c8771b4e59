// The director's display statistics: the frame rate and what a frame costs the main thread
// (its updates and its drawing, from the first tick of the frame to its present), drawn in the
// bottom-left corner above everything else. A view only: it reads the steady clock, never the
// game's clock, and nothing of a run depends on it. Figures are averages over half a second.
#pragma once

#include <chrono>
#include <string>

#include "engine/Node.h"

namespace engine {

class Label;
class LayerColor;

class DisplayStats : public Node {
public:
    static DisplayStats* create();

    // Called by the director: a frame's first tick starts, and the frame has been presented.
    void frameBegan();
    void frameDrawn();

    // The figures shown now: 0 until the first half second is over.
    double framesPerSecond() const { return _fps; }
    double frameMilliseconds() const { return _frameMs; }
    // The text shown, e.g. "60.0 fps\n2.31 ms a frame".
    const std::string& text() const;

    bool init() override;

private:
    using Clock = std::chrono::steady_clock;
    static constexpr double kWindowSeconds = 0.5;

    void refresh();

    Label* _label = nullptr;
    LayerColor* _plate = nullptr;
    bool _inFrame = false;
    Clock::time_point _frameStart;
    Clock::time_point _windowStart;
    bool _windowStarted = false;
    int _windowFrames = 0;
    double _windowCost = 0.0;
    double _fps = 0.0;
    double _frameMs = 0.0;
};

} // namespace engine
