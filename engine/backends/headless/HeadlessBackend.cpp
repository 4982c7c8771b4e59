// The headless backend: recorded drawing, injected input, simulated time.
#include "headless/HeadlessBackend.h"

#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {

// Takes the place of a window and a GPU: draw calls only feed counters and lists, which
// beginFrame() wipes, so a frame's record can be read until the next one begins. Injected events
// wait until pollInput() hands them over, and the clock moves only through sleepFor().
void HeadlessRenderer::drawTexturedQuad(const TexturedQuad&, const AffineTransform&) {
    ++_quads;
}

void HeadlessRenderer::drawSolidRect(const Rect& rect, const Color4B& color,
                                     const AffineTransform& nodeToWorld) {
    _solidRects.push_back({nodeToWorld.apply(rect), color});
}

void HeadlessRenderer::drawTriangles(const Vec2*, std::size_t count, const Color4B&, const AffineTransform&) {
    // Three vertices make a triangle and a remainder is ignored: 7 vertices count as 2.
    _triangles += count / 3;
}

void HeadlessRenderer::drawSegments(const Vec2*, std::size_t count, float, const Color4B&,
                                    const AffineTransform&) {
    // Points come in pairs, so 6 points are 3 separate segments.
    _segments += count / 2;
}

void HeadlessRenderer::beginStencil(bool, float) {
    ++_stencilClips;
    // The first counter only grows during a frame; this one falls again in endClip() and is
    // signed, so a surplus end shows as a negative number.
    ++_openStencils;
}

void HeadlessRenderer::beginClippedContent() {}

void HeadlessRenderer::endClip() {
    --_openStencils;
}

void HeadlessRenderer::nodeVisited(const Node& node, const AffineTransform& nodeToWorld) {
    _visits.push_back({&node, nodeToWorld});
}

void HeadlessRenderer::pushClipRect(const Rect& rect, const AffineTransform& nodeToWorld) {
    _clipRects.push_back(nodeToWorld.apply(rect));
    ++_openClipRects;
}

void HeadlessRenderer::popClipRect() {
    --_openClipRects;
}

void HeadlessRenderer::addCommand(const CustomCommand& command) {
    ++_commands;
    // Run during the call, so no reference to the command is kept.
    command.execute();
}

void HeadlessRenderer::clear() {
    _visits.clear();
    _solidRects.clear();
    _clipRects.clear();
    _quads = _triangles = _segments = _stencilClips = _commands = 0;
    _openStencils = _openClipRects = 0;
}

bool HeadlessBackend::createWindow(const std::string& title, const Size& frameSize) {
    _title = title;
    // Both sides must be positive: a request for 0 by 640 gets the whole default size, not just a
    // default width.
    _frameSize =
        frameSize.width > 0.0f && frameSize.height > 0.0f ? frameSize : Size(kDefaultWidth, kDefaultHeight);
    _quit = false;
    return true;
}

void HeadlessBackend::pollInput(std::vector<InputEvent>& events) {
    // Appended in the order injected, after anything the caller's list already holds.
    events.insert(events.end(), _pending.begin(), _pending.end());
    _pending.clear();
}

Renderer& HeadlessBackend::beginFrame(const View&) {
    _renderer.clear();
    return _renderer;
}

void HeadlessBackend::endFrame() {
    // Frames ended after quit() are not counted.
    if (!_quit) ++_presented;
}

bool HeadlessBackend::captureFrame(Image& image) {
    if (_presented == 0) {
        debugLog("HeadlessBackend: no frame to capture yet");
        return false;
    }
    const int w = static_cast<int>(_frameSize.width);
    const int h = static_cast<int>(_frameSize.height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    // The buffer starts as zeros, so only the alpha bytes at 3, 7, 11 and so on need setting.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255; // opaque black
    image.initWithRawData(w, h, std::move(pixels));
    return true;
}

void HeadlessBackend::sleepFor(double seconds) {
    // Zero and negative waits are ignored, so time never runs backwards.
    if (seconds > 0.0) _time += seconds;
}

} // namespace engine
