// The demonstration's launch and lifecycle.
#include "DemoApplication.h"

#include "DemoScene.h"
#include "EnemyDemoScene.h"
#include "app/GameResources.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/View.h"
#include "objects/Playfield.h"

namespace desktop {

// Starts the demonstration on the view the director already has, or on a new window, and picks the
// scene by sceneName. The design size and the search paths are set before a scene is created,
// because the scenes measure the window and load pictures while they are built. The other two
// methods stop and restart the director's animation.
bool DemoApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = director->getOpenGLView();
    if (!view) {
        view = engine::View::create(kWindowName);
        if (!view) return false;
        director->setOpenGLView(view);
    }
    const engine::Size frame = view->getFrameSize();
    // The width is fixed and the height follows the frame's shape: 1136 across on a 1920 by 1080
    // frame gives 639.
    view->setDesignResolutionSize(Playfield::kDesignWidth,
                                  Playfield::kDesignWidth * frame.height / frame.width,
                                  engine::ResolutionPolicy::SHOW_ALL);
    GameResources::useSearchPaths();
    if (sceneName == "enemies")
        director->runWithScene(EnemyDemoScene::create());
    else
        director->runWithScene(DemoScene::create());
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    engine::debugLog("demo: background");
    engine::Director::getInstance()->stopAnimation();
}

void DemoApplication::applicationWillEnterForeground() {
    engine::debugLog("demo: foreground");
    engine::Director::getInstance()->startAnimation();
}

} // namespace desktop
