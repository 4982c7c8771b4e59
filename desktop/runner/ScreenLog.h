// One line on standard error whenever what a window shows changes: the scene, and the dialog on
// top of it ("vornel: screen run over, dialog video-offer"). For a person or a script following a
// play in a window (the display walk of the tests reads it); it only reads the scene tree.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace desktop {

class ScreenLog {
public:
    // "loading", "home", "tutorial step N" (0 to 4), "run" (the run in play), "run over" (the player hit),
    // "result", or "other".
    static std::string screenName(engine::Scene* scene);
    // The dialog on top of the scene, "" when none.
    static std::string dialogName(engine::Scene* scene);
    // From now on, after every frame drawn, logs the director's screen when it is not the one
    // logged last.
    static void start();

private:
    static void note();
};

} // namespace desktop
