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

// Records the nodes visited and every operation emitted in the last frame. Custom commands
// run at once, in drawing order.
class HeadlessRenderer : public Renderer {
public:
    struct Visit {
        const Node* node;
        AffineTransform nodeToWorld;
    };
    // A solid rectangle as drawn: in design space, with its colour.
    struct SolidRect {
        Rect world;
        Color4B color;
    };

    void drawTexturedQuad(const TexturedQuad& quad, const AffineTransform& nodeToWorld) override;
    void drawSolidRect(const Rect& rect, const Color4B& color, const AffineTransform& nodeToWorld) override;
    void drawTriangles(const Vec2* vertices, std::size_t count, const Color4B& color,
                       const AffineTransform& nodeToWorld) override;
    void drawSegments(const Vec2* points, std::size_t count, float width, const Color4B& color,
                      const AffineTransform& nodeToWorld) override;
    void beginStencil(bool inverted, float alphaThreshold) override;
    void beginClippedContent() override;
    void endClip() override;
    void nodeVisited(const Node& node, const AffineTransform& nodeToWorld) override;
    void pushClipRect(const Rect& rect, const AffineTransform& nodeToWorld) override;
    void popClipRect() override;
    void addCommand(const CustomCommand& command) override;

    void clear();
    // Visible nodes in drawing order (back to front). Valid until the next frame.
    const std::vector<Visit>& getVisits() const { return _visits; }
    std::size_t getQuadCount() const { return _quads; }
    std::size_t getRectCount() const { return _solidRects.size(); }
    const std::vector<SolidRect>& getSolidRects() const { return _solidRects; }
    std::size_t getTriangleCount() const { return _triangles; }
    std::size_t getSegmentCount() const { return _segments; }
    // Stencil clips begun, and how many of them were left open (0 in a balanced frame).
    std::size_t getStencilClipCount() const { return _stencilClips; }
    int getOpenStencilClips() const { return _openStencils; }
    // Rectangle clips as pushed, each the axis-aligned box of its rectangle in design space.
    const std::vector<Rect>& getClipRects() const { return _clipRects; }
    int getOpenClipRects() const { return _openClipRects; }
    std::size_t getCommandCount() const { return _commands; }

private:
    std::vector<Visit> _visits;
    std::vector<SolidRect> _solidRects;
    std::vector<Rect> _clipRects;
    std::size_t _quads = 0;
    std::size_t _triangles = 0;
    std::size_t _segments = 0;
    std::size_t _stencilClips = 0;
    std::size_t _commands = 0;
    int _openStencils = 0;
    int _openClipRects = 0;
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
