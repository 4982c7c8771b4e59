// The headless backend: no window and no GPU. The caller drives frames with a chosen frame
// time and injects input as events; drawing records what was drawn instead of painting it,
// and a capture is a blank picture of the frame size.
#pragma once

#include <string>
#include <vector>

#include "engine/AffineTransform.h"
#include "engine/Backend.h"
#include "engine/Renderer.h"

namespace engine {

class Node;

// Records the nodes visited and the primitives emitted in the last frame.
class HeadlessRenderer : public Renderer {
public:
    struct Visit {
        const Node* node;
        AffineTransform nodeToWorld;
    };

    void drawTexturedQuad(const TexturedQuad& quad, const AffineTransform& nodeToWorld) override;
    void drawSolidRect(const Rect& rect, const Color4B& color, const AffineTransform& nodeToWorld) override;
    void drawTriangles(const Vec2* vertices, std::size_t count, const Color4B& color,
                       const AffineTransform& nodeToWorld) override;
    void nodeVisited(const Node& node, const AffineTransform& nodeToWorld) override;

    void clear();
    // Visible nodes in drawing order (back to front). Valid until the next frame.
    const std::vector<Visit>& getVisits() const { return _visits; }
    std::size_t getQuadCount() const { return _quads; }
    std::size_t getRectCount() const { return _rects; }
    std::size_t getTriangleCount() const { return _triangles; }

private:
    std::vector<Visit> _visits;
    std::size_t _quads = 0;
    std::size_t _rects = 0;
    std::size_t _triangles = 0;
};

class HeadlessBackend : public Backend {
public:
    // The window size a zero-sized request gets.
    static constexpr float kDefaultWidth = 1136.0f;
    static constexpr float kDefaultHeight = 640.0f;

    const char* getName() const override { return "headless"; }
    bool createWindow(const std::string& title, const Size& frameSize) override;
    Size getFrameSize() const override { return _frameSize; }
    void pollInput(std::vector<InputEvent>& events) override;
    Renderer& beginFrame(const View& view) override;
    void endFrame() override;
    bool captureFrame(Image& image) override;
    // Simulated time: starts at 0 and moves only by sleepFor.
    double getTime() const override { return _time; }
    void sleepFor(double seconds) override;
    void quit() override { _quit = true; }

    // Queues input for the next frame's poll.
    void inject(const InputEvent& event) { _pending.push_back(event); }
    const std::string& getTitle() const { return _title; }
    bool isQuit() const { return _quit; }
    unsigned long long getPresentedFrames() const { return _presented; }
    const HeadlessRenderer& getRenderer() const { return _renderer; }

private:
    std::string _title;
    Size _frameSize;
    std::vector<InputEvent> _pending;
    HeadlessRenderer _renderer;
    double _time = 0.0;
    unsigned long long _presented = 0;
    bool _quit = false;
};

} // namespace engine
