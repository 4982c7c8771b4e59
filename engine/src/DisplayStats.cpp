// The display statistics' measuring and their corner.
#include "engine/DisplayStats.h"

#include <cstdio>

#include "FontMap.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"

namespace engine {

namespace {

constexpr float kFontSize = 18.0f;
constexpr float kMargin = 6.0f;

} // namespace

DisplayStats* DisplayStats::create() {
    auto* stats = new DisplayStats();
    // A failed object is deleted before it reaches autorelease, so the pool never holds a dangling
    // pointer.
    if (!stats->init()) {
        delete stats;
        return nullptr;
    }
    stats->autorelease();
    return stats;
}

bool DisplayStats::init() {
    if (!Node::init()) return false;
    // A dark plate under the text, so it reads over any screen.
    _plate = LayerColor::create(Color4B(0, 0, 0, 160));
    addChild(_plate);
    _label = Label::createWithTTF("", FontMap::kFallbackFont, kFontSize);
    _label->setAnchorPoint({0.0f, 0.0f});
    _label->setPosition(kMargin, kMargin);
    addChild(_label);
    // Fills in the starting figures and sizes the plate, which would otherwise wait for the first
    // full window.
    refresh();
    return true;
}

const std::string& DisplayStats::text() const {
    return _label->getString();
}

void DisplayStats::frameBegan() {
    // Several ticks may make one drawn frame: its cost runs from the first.
    if (_inFrame) return;
    _inFrame = true;
    _frameStart = Clock::now();
}

void DisplayStats::frameDrawn() {
    const Clock::time_point now = Clock::now();
    if (!_windowStarted) {
        _windowStarted = true;
        _windowStart = now;
    }
    // A frame drawn without frameBegan still counts but adds no cost, as _frameStart would be
    // stale.
    if (_inFrame) _windowCost += std::chrono::duration<double>(now - _frameStart).count();
    _inFrame = false;
    ++_windowFrames;
    const double window = std::chrono::duration<double>(now - _windowStart).count();
    if (window < kWindowSeconds) return;
    // For example, 30 frames over 0.5 s costing 0.15 s in all give 60 fps and 5 ms a frame.
    _fps = _windowFrames / window;
    _frameMs = _windowCost / _windowFrames * 1000.0;
    // The next window starts at this same instant, so no time is lost between windows.
    _windowStart = now;
    _windowFrames = 0;
    _windowCost = 0.0;
    refresh();
}

void DisplayStats::refresh() {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f fps\n%.2f ms a frame", _fps, _frameMs);
    _label->setString(text);
    // Read after setString, so the plate fits the new text: a 100 by 40 label gets a 112 by 52
    // plate.
    const Size size = _label->getContentSize();
    _plate->setContentSize({size.width + 2 * kMargin, size.height + 2 * kMargin});
}

} // namespace engine
