// The director: the running scene and scene changes, the frame step, the design resolution
// through its view, the notification node, and the scheduler, action manager and event
// dispatcher every node uses. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/InputEvent.h"
#include "engine/Types.h"

namespace engine {

class ActionManager;
class Backend;
class DisplayStats;
class EventDispatcher;
class Node;
class Scene;
class Scheduler;
class View;

class Director {
public:
    static Director* getInstance();
    // Ends the scenes, clears the scheduler, actions, listeners, notification node, view and
    // backend, and drains the autorelease pool: a fresh director for the next test or run.
    static void reset();

    // Not owned; the desktop runner or the test harness chooses it.
    void setBackend(Backend* backend) { _backend = backend; }
    Backend* getBackend() const { return _backend; }
    void setOpenGLView(View* view); // retained
    View* getOpenGLView() const { return _view; }

    // Scene changes take effect in the next frame step, after actions and before drawing:
    // the old scene gets onExitTransitionDidStart, onExit, cleanup and is released; then
    // the new one gets onEnter and onEnterTransitionDidFinish.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Pushed scenes wait, entered-but-exited, beneath the new one.
    void pushScene(Scene* scene);
    // Back to the scene beneath; with none, the same as end().
    void popScene();
    // At the next frame step: the scenes exit and are cleaned up, and the view ends.
    void end();
    bool isEnded() const { return _ended; }
    Scene* getRunningScene() const { return _runningScene; }
    std::size_t getSceneCount() const { return _sceneStack.size(); }

    // Paused: no scheduler or action steps (events, drawing and the main-thread queue go on).
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    // A stopped frame loop does nothing at all (the application is in the background).
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    void setAnimationInterval(float seconds) { _animationInterval = seconds; }
    float getAnimationInterval() const { return _animationInterval; }

    // A frame of dt seconds: input from the backend (touches, keys) dispatched, then the
    // scheduler, then the actions, then a pending scene change, then drawing, then the
    // autorelease pool is cleared.
    void mainLoop(float dt);
    // The same, drawing only when `draw` (a tick of the fixed step that is not the display
    // frame's last).
    void mainLoop(float dt, bool draw);
    // Draws the scene as it stands, with nothing updated (a display frame that held no tick).
    void drawOnly();
    // A frame timed by the clock (dt since the previous frame, at most 0.25 s).
    void mainLoop();
    // Frames paced by the animation interval until the director ends or the window closes.
    void run();
    float getDeltaTime() const { return _deltaTime; }
    unsigned long long getTotalFrames() const { return _totalFrames; }

    // Drawn above every scene and kept across scene changes. It is not entered (it is in
    // no scene): actions for it go to the action manager unpaused. Retained.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return _notificationNode; }

    // Overlays are drawn above the notification node, in the order added, and take no input:
    // views over the frame (the display statistics, a host's card) that no scene owns. Retained
    // until removed or the director ends.
    void addOverlay(Node* node);
    void removeOverlay(Node* node);
    // The frame rate and a frame's cost in the bottom-left corner (DisplayStats), as an overlay.
    void setDisplayStats(bool show);
    bool isDisplayStats() const { return _displayStats != nullptr; }
    DisplayStats* getDisplayStats() const { return _displayStats; }

    // Design sizes: the window size is the design size; visible size and origin come from
    // the view's policy. Without a view, zero.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Design units per window pixel are 1 / view scale; textures are one point per pixel.
    float getContentScaleFactor() const { return 1.0f; }
    // Window pixels (y down) → design point (y up).
    Vec2 convertToGL(const Vec2& framePoint) const;

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // Input that a backend (or a test) hands over directly; normally collected by mainLoop.
    void handleInput(const InputEvent& input);

    // Runs once right after the next frame has been drawn and presented (also when that
    // frame draws nothing for want of a backend or a view). Screen captures use it.
    void runAfterNextDraw(std::function<void()> callback);

private:
    Director();
    ~Director();
    void setNextScene();
    void purge();
    void drawScene();

    Backend* _backend = nullptr;
    View* _view = nullptr;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    Scene* _runningScene = nullptr;  // retained (also in the stack)
    Scene* _nextScene = nullptr;     // retained
    std::vector<Scene*> _sceneStack; // retained
    bool _sendCleanupToScene = false;
    Node* _notificationNode = nullptr;
    std::vector<Node*> _overlays;          // retained
    DisplayStats* _displayStats = nullptr; // one of the overlays
    bool _paused = false;
    bool _animating = true;
    bool _ended = false;
    bool _purgePending = false;
    float _animationInterval = 1.0f / 60.0f;
    float _deltaTime = 0.0f;
    double _lastFrameTime = -1.0;
    unsigned long long _totalFrames = 0;
    std::vector<std::function<void()>> _afterDraw;
};

} // namespace engine
