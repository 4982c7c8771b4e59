// A backend that passes every operation to another one: the base for backends that sit in
// front of the real one (input recording and replay) and change only a few operations.
#pragma once

#include "engine/Backend.h"

namespace engine {

class ForwardingBackend : public Backend {
public:
    explicit ForwardingBackend(Backend& inner) : _inner(inner) {}

    const char* getName() const override { return _inner.getName(); }
    bool createWindow(const std::string& title, const Size& frameSize) override {
        return _inner.createWindow(title, frameSize);
    }
    Size getFrameSize() const override { return _inner.getFrameSize(); }
    void pollInput(std::vector<InputEvent>& events) override { _inner.pollInput(events); }
    Renderer& beginFrame(const View& view) override { return _inner.beginFrame(view); }
    void endFrame() override { _inner.endFrame(); }
    bool captureFrame(Image& image) override { return _inner.captureFrame(image); }
    double getTime() const override { return _inner.getTime(); }
    void sleepFor(double seconds) override { _inner.sleepFor(seconds); }
    void quit() override { _inner.quit(); }

protected:
    Backend& _inner;
};

} // namespace engine
