// The director: scene changes, the frame step, the notification node and the engine's
// per-frame services.
#include "engine/Director.h"

#include <algorithm>

#include "engine/ActionManager.h"
#include "engine/Application.h"
#include "engine/Backend.h"
#include "engine/Clock.h"
#include "engine/DisplayStats.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/View.h"

namespace engine {

// Runs the engine's frames and owns the scene stack, the services and the nodes drawn over the
// scene. Scene calls only record what comes next; the switch happens once per frame, after input
// and updates and before drawing. Ending works the same way: a flag is raised and the frame step
// tears everything down at a point where no update is running. A scene is held once by the stack
// and once more as the next or running scene.
Director* Director::getInstance() {
    // Never destroyed: nodes released during exit still reach its services.
    static Director* director = new Director();
    return director;
}

// The thread that first asks for the director becomes the main thread. The references from new
// belong to the director and are the ones reset() gives up.
Director::Director() {
    MainThreadQueue::markMainThread();
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    _eventDispatcher = new EventDispatcher();
}

Director::~Director() = default;

// Tears down first, then swaps the services, and sets the flags last because purge() leaves _ended
// true. The backend pointer is only forgotten, not deleted.
void Director::reset() {
    Director* d = getInstance();
    d->purge();
    safeRelease(d->_view);
    d->_backend = nullptr;
    // Fresh services: nothing scheduled, no actions, no listeners, nothing paused.
    Scheduler* oldScheduler = d->_scheduler;
    ActionManager* oldActions = d->_actionManager;
    EventDispatcher* oldDispatcher = d->_eventDispatcher;
    // The new services are in place before the old ones are released: the old action manager lets
    // go of its nodes as it dies, and code run by their destruction must find live services here.
    d->_scheduler = new Scheduler();
    d->_actionManager = new ActionManager();
    d->_eventDispatcher = new EventDispatcher();
    oldActions->release();
    oldScheduler->release();
    oldDispatcher->release();
    AutoreleasePool::current().clear();
    d->_ended = false;
    d->_purgePending = false;
    d->_paused = false;
    d->_animating = true;
    d->_animationInterval = 1.0f / 60.0f;
    d->_deltaTime = 0.0f;
    // Negative means that no frame has been timed yet, so the next one uses the nominal interval.
    d->_lastFrameTime = -1.0;
    d->_totalFrames = 0;
    d->_afterDraw.clear();
}

void Director::setOpenGLView(View* view) {
    if (view == _view) return;
    // Retained before the old view is released, the usual order for swapping references.
    safeRetain(view);
    safeRelease(_view);
    _view = view;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        debugLog("Director::runWithScene: null scene");
        return;
    }
    if (_runningScene || _nextScene || !_sceneStack.empty()) {
        debugLog("Director::runWithScene: a scene runs already; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        debugLog("Director::replaceScene: null scene");
        return;
    }
    if (_sceneStack.empty()) {
        pushScene(scene);
        return;
    }
    // Only the running scene is cleaned up when it goes; a scene pushed this frame (not yet
    // entered) is replaced without touching the one that waits beneath it.
    if (_sceneStack.back() == _runningScene) _sendCleanupToScene = true;
    // Two references are taken, for the stack slot and for _nextScene. The replaced scene loses
    // its slot but stays alive through _runningScene until the switch, if it was running.
    scene->retain();
    _sceneStack.back()->release();
    _sceneStack.back() = scene;
    scene->retain();
    safeRelease(_nextScene);
    _nextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        debugLog("Director::pushScene: null scene");
        return;
    }
    // The covered scene will come back, so it only exits and keeps its actions and schedules;
    // cleanup is for scenes that leave for good.
    _sendCleanupToScene = false;
    scene->retain();
    _sceneStack.push_back(scene);
    scene->retain();
    safeRelease(_nextScene);
    _nextScene = scene;
}

void Director::popScene() {
    if (_sceneStack.empty()) return;
    _sceneStack.back()->release();
    _sceneStack.pop_back();
    // Popping the last scene ends the director. The scene still counts as running, so purge()
    // makes it exit and cleans it up.
    if (_sceneStack.empty()) {
        end();
        return;
    }
    _sendCleanupToScene = true;
    Scene* next = _sceneStack.back();
    next->retain();
    safeRelease(_nextScene);
    _nextScene = next;
}

void Director::end() {
    // Only a request, so it may be called from a callback in the middle of a frame, and calling it
    // twice does no harm.
    _purgePending = true;
}

void Director::pause() {
    _paused = true;
}
void Director::resume() {
    _paused = false;
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    // Cleared before any callback runs, so a scene change asked for in onExit or onEnter is kept
    // for the next frame.
    _nextScene = nullptr;
    // Happens when a scene is pushed and popped within one frame: the running scene is next again,
    // so it neither exits nor enters and only the extra reference goes.
    if (next == _runningScene) {
        next->release();
        return;
    }
    if (Scene* old = _runningScene) {
        _runningScene = nullptr;
        // The old scene exits completely before the new one enters, so the two are never active
        // together.
        old->onExitTransitionDidStart();
        old->onExit();
        if (_sendCleanupToScene) old->cleanup();
        old->release();
    }
    _runningScene = next; // takes the reference _nextScene held
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

// Each member is emptied before its nodes are cleaned up or released, so callbacks that reach the
// director meanwhile do not find nodes on their way out. The autorelease pool is cleared last, to
// free what the teardown put there.
void Director::purge() {
    Scene* old = _runningScene;
    if (old) {
        _runningScene = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    safeRelease(_nextScene);
    // Pushed scenes beneath have exited already; the running one is in the stack too.
    std::vector<Scene*> stack;
    stack.swap(_sceneStack);
    for (Scene* scene : stack) {
        if (!scene) continue;
        // The running scene was cleaned up above, so it is skipped here and loses only its stack
        // reference; the one it held as running goes after the loop.
        if (scene != old) scene->cleanup();
        scene->release();
    }
    safeRelease(old);
    if (Node* notification = _notificationNode) {
        _notificationNode = nullptr;
        notification->cleanup();
        notification->release();
    }
    std::vector<Node*> overlays;
    overlays.swap(_overlays);
    _displayStats = nullptr;
    for (Node* overlay : overlays) {
        overlay->cleanup();
        overlay->release();
    }
    if (_view) _view->end();
    if (_backend) _backend->quit();
    _purgePending = false;
    _ended = true;
    AutoreleasePool::current().clear();
}

void Director::mainLoop(float dt) {
    mainLoop(dt, true);
}

void Director::drawOnly() {
    // Repaints without polling input, advancing time or switching scenes.
    if (_ended || _purgePending || !_animating) return;
    drawScene();
    AutoreleasePool::current().clear();
}

void Director::mainLoop(float dt, bool draw) {
    if (_ended) return;
    if (_purgePending) {
        purge();
        return;
    }
    if (!_animating) return;
    if (_displayStats) _displayStats->frameBegan();
    // A negative step counts as zero, so time never runs backwards for the scheduler and the
    // actions.
    _deltaTime = std::max(dt, 0.0f);
    ++_totalFrames;

    if (_backend) {
        std::vector<InputEvent> events;
        _backend->pollInput(events);
        for (const InputEvent& input : events) handleInput(input);
    }

    if (!_paused) {
        _scheduler->update(_deltaTime);
        // Actions follow the scheduler's time scale, read after its update so that a change made
        // there applies at once: a step of 0.016 at scale 0.5 advances actions by 0.008.
        _actionManager->update(_deltaTime * _scheduler->getTimeScale());
    } else {
        // Work queued for the main thread still runs while the game is paused.
        MainThreadQueue::instance().drain();
    }

    // Checked again because input or an update may have called end(); this frame then neither
    // switches scenes nor draws.
    if (_purgePending) {
        purge();
        return;
    }
    // No update is walking its lists at this point, so nodes can go. The new scene is drawn in
    // this same frame but gets its first update in the next.
    if (_nextScene) setNextScene();
    if (draw) drawScene();
    AutoreleasePool::current().clear();
}

void Director::mainLoop() {
    const double now = Clock::now();
    float dt = _animationInterval;
    // The clamp absorbs clock jumps: a 3 second stall advances the game by 0.25, and a system
    // clock set back gives 0.
    if (_lastFrameTime >= 0.0) dt = static_cast<float>(std::clamp(now - _lastFrameTime, 0.0, 0.25));
    _lastFrameTime = now;
    mainLoop(dt);
}

void Director::run() {
    if (!_backend) {
        debugLog("Director::run: no backend");
        return;
    }
    while (!_ended) {
        // A closed window becomes an ordinary end(), which the mainLoop() call below carries out
        // in the same pass.
        if (_view && _view->isEnded() && !_purgePending) end();
        const double start = _backend->getTime();
        mainLoop();
        const double spent = _backend->getTime() - start;
        // Sleeps only for what is left of the interval: at 1/60 s, a frame that took 5 ms waits
        // about 11.7 ms. A late frame does not wait.
        if (spent < _animationInterval) _backend->sleepFor(_animationInterval - spent);
    }
}

void Director::drawScene() {
    // Without a backend or a view nothing is drawn, but the after-draw callbacks below still run.
    // The visiting order puts the notification node after the scene and the overlays last.
    if (_backend && _view) {
        Renderer& renderer = _backend->beginFrame(*_view);
        if (_runningScene) _runningScene->visit(renderer, AffineTransform::IDENTITY);
        if (_notificationNode) _notificationNode->visit(renderer, AffineTransform::IDENTITY);
        for (Node* overlay : _overlays) overlay->visit(renderer, AffineTransform::IDENTITY);
        _backend->endFrame();
    }
    if (_displayStats) _displayStats->frameDrawn();
    // Callbacks queued by these callbacks wait for the next frame.
    std::vector<std::function<void()>> afterDraw;
    afterDraw.swap(_afterDraw);
    for (auto& callback : afterDraw) callback();
}

void Director::runAfterNextDraw(std::function<void()> callback) {
    // Empty functions are refused here, since calling one after the draw would throw.
    if (callback) _afterDraw.push_back(std::move(callback));
}

void Director::setNotificationNode(Node* node) {
    if (node == _notificationNode) return;
    safeRetain(node);
    // Not cleaned up: its actions (a toast's sequence) go on while something holds it.
    safeRelease(_notificationNode);
    _notificationNode = node;
}

void Director::addOverlay(Node* node) {
    // A node is listed once at most, so a single removeOverlay() undoes any number of adds.
    if (!node || std::find(_overlays.begin(), _overlays.end(), node) != _overlays.end()) return;
    node->retain();
    _overlays.push_back(node);
}

void Director::removeOverlay(Node* node) {
    const auto at = std::find(_overlays.begin(), _overlays.end(), node);
    if (at == _overlays.end()) return;
    _overlays.erase(at);
    // The stats pointer holds no reference of its own, so it must be cleared before the release
    // below can free the node.
    if (node == _displayStats) _displayStats = nullptr;
    node->cleanup();
    node->release();
}

void Director::setDisplayStats(bool show) {
    if (show == isDisplayStats()) return;
    if (!show) {
        removeOverlay(_displayStats);
        return;
    }
    _displayStats = DisplayStats::create();
    addOverlay(_displayStats);
}

Size Director::getWinSize() const {
    return _view ? _view->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return _view ? _view->getVisibleOrigin() : Vec2::ZERO;
}

Vec2 Director::convertToGL(const Vec2& framePoint) const {
    // Without a view there is no mapping, and the point comes back unchanged.
    return _view ? _view->convertFramePointToDesign(framePoint) : framePoint;
}

void Director::handleInput(const InputEvent& input) {
    // The branch is picked at compile time for each input type; a type without a branch is
    // ignored. Touches go through the view, which maps them to design points, while keys go
    // straight to the dispatcher.
    std::visit(
        [this](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, TouchBeganInput>) {
                if (_view) _view->handleTouchBegan(e.id, e.location);
            } else if constexpr (std::is_same_v<T, TouchMovedInput>) {
                if (_view) _view->handleTouchMoved(e.id, e.location);
            } else if constexpr (std::is_same_v<T, TouchEndedInput>) {
                if (_view) _view->handleTouchEnded(e.id, e.location);
            } else if constexpr (std::is_same_v<T, TouchCancelledInput>) {
                if (_view) _view->handleTouchCancelled(e.id, e.location);
            } else if constexpr (std::is_same_v<T, KeyPressedInput>) {
                // The event lives on the stack, so a listener must not keep its address after the
                // dispatch.
                EventKeyboard event(e.code, true);
                _eventDispatcher->dispatchEvent(&event);
            } else if constexpr (std::is_same_v<T, KeyReleasedInput>) {
                EventKeyboard event(e.code, false);
                _eventDispatcher->dispatchEvent(&event);
            } else if constexpr (std::is_same_v<T, FocusLostInput>) {
                // Touches are cancelled before the application hears of the change, so no finger
                // is still down when it goes to the background.
                if (_view) _view->cancelAllTouches();
                if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
            } else if constexpr (std::is_same_v<T, FocusGainedInput>) {
                if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
            } else if constexpr (std::is_same_v<T, QuitInput>) {
                end();
            }
        },
        input);
}

} // namespace engine
