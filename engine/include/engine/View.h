// The view: the window's frame size in pixels, the design resolution and its policy, and
// the mapping from window pixels (y down) to design points (y up). It turns window touches
// into the touches listeners see.
#pragma once

#include <map>
#include <string>

#include "engine/InputEvent.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Touch;

enum class ResolutionPolicy {
    // The whole design area is visible and keeps its aspect; bars where the aspects differ.
    SHOW_ALL,
    // The design area fills the window and keeps its aspect; the overflow is cut.
    NO_BORDER,
    // Stretched to the window.
    EXACT_FIT,
    FIXED_HEIGHT,
    FIXED_WIDTH,
};

// Rendering-context attributes, in bits, asked for before the view exists.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class View : public Ref {
public:
    // Opens a window through the director's backend (its default size when zero).
    static View* create(const std::string& viewName, const Size& frameSize = Size::ZERO);
    // A view of this size without a window, for tests and tools.
    static View* createWithFrameSize(const std::string& viewName, const Size& frameSize);
    ~View() override;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return _viewName; }
    const Size& getFrameSize() const { return _frameSize; }
    // A resized window; the design resolution is recomputed.
    void setFrameSize(const Size& frameSize);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // Window pixels per design unit.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // The part of the window the design area is drawn into, in pixels from the bottom-left.
    const Rect& getViewPortRect() const { return _viewPort; }
    // The part of the design area that is visible; the whole of it under SHOW_ALL.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Window pixels from the top-left → design point. A point on a bar lies outside the
    // design area.
    Vec2 convertFramePointToDesign(const Vec2& framePoint) const;
    Vec2 convertDesignPointToFrame(const Vec2& designPoint) const;

    // Turns window touches into touch events for the director's dispatcher. A began for an
    // id that is down, or a move or end for one that is not, is dropped.
    void handleTouchBegan(int id, const Vec2& framePoint);
    void handleTouchMoved(int id, const Vec2& framePoint);
    void handleTouchEnded(int id, const Vec2& framePoint);
    void handleTouchCancelled(int id, const Vec2& framePoint);
    // Ends every touch that is down (as cancelled), e.g. when the window loses focus.
    void cancelAllTouches();
    std::size_t getActiveTouchCount() const { return _touches.size(); }

    // Set when the application is to quit; the frame loop stops.
    void end() { _ended = true; }
    bool isEnded() const { return _ended; }

private:
    View(std::string viewName, const Size& frameSize);
    void updateDesignResolution();
    void dispatchTouch(int phase, int id, const Vec2& framePoint);

    std::string _viewName;
    Size _frameSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    Rect _viewPort;
    std::map<int, Touch*> _touches; // retained
    bool _ended = false;
};

} // namespace engine
