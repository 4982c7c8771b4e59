// The headless backend: recorded drawing, injected input, simulated time.
#include "headless/HeadlessBackend.h"

#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {

void HeadlessRenderer::drawTexturedQuad(const TexturedQuad&, const AffineTransform&) {
    ++_quads;
}

void HeadlessRenderer::drawSolidRect(const Rect&, const Color4B&, const AffineTransform&) {
    ++_rects;
}

void HeadlessRenderer::drawTriangles(const Vec2*, std::size_t count, const Color4B&, const AffineTransform&) {
    _triangles += count / 3;
}

void HeadlessRenderer::nodeVisited(const Node& node, const AffineTransform& nodeToWorld) {
    _visits.push_back({&node, nodeToWorld});
}

void HeadlessRenderer::clear() {
    _visits.clear();
    _quads = _rects = _triangles = 0;
}

bool HeadlessBackend::createWindow(const std::string& title, const Size& frameSize) {
    _title = title;
    _frameSize =
        frameSize.width > 0.0f && frameSize.height > 0.0f ? frameSize : Size(kDefaultWidth, kDefaultHeight);
    _quit = false;
    return true;
}

void HeadlessBackend::pollInput(std::vector<InputEvent>& events) {
    events.insert(events.end(), _pending.begin(), _pending.end());
    _pending.clear();
}

Renderer& HeadlessBackend::beginFrame(const View&) {
    _renderer.clear();
    return _renderer;
}

void HeadlessBackend::endFrame() {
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
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255; // opaque black
    image.initWithRawData(w, h, std::move(pixels));
    return true;
}

void HeadlessBackend::sleepFor(double seconds) {
    if (seconds > 0.0) _time += seconds;
}

} // namespace engine
