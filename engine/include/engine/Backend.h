// The backend contract: every operation a platform backend provides to the engine. The
// headless backend and the SDL one both implement all of it. Audio is not here.
#pragma once

#include <string>
#include <vector>

#include "engine/InputEvent.h"
#include "engine/Types.h"

namespace engine {

class Image;
class Renderer;
class View;

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* getName() const = 0;

    // Opens the window (or its stand-in) with this title and size in pixels. A zero size
    // asks for the backend's default. False, with a log line, when no window can be made.
    virtual bool createWindow(const std::string& title, const Size& frameSize) = 0;
    // The window's size in pixels (zero before createWindow).
    virtual Size getFrameSize() const = 0;
    // Appends the input that arrived since the last call, in order.
    virtual void pollInput(std::vector<InputEvent>& events) = 0;

    // Drawing one frame: beginFrame clears and returns the renderer the scene tree is
    // visited with (design space, mapped to the window by the view's viewport); endFrame
    // presents it.
    virtual Renderer& beginFrame(const View& view) = 0;
    virtual void endFrame() = 0;
    // The last frame presented, at the window's size. False when there is none.
    virtual bool captureFrame(Image& image) = 0;

    // Monotonic seconds, for pacing the frame loop.
    virtual double getTime() const = 0;
    // Blocks until `seconds` have passed (a real backend sleeps; a driven one need not).
    virtual void sleepFor(double seconds) = 0;

    // Closes the window; later frames draw nothing.
    virtual void quit() = 0;
};

} // namespace engine
