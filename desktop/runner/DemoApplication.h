// The engine's own demonstration (`vornel --demo`): the launch a game does
// (view named as the game's window, design width 1136 with the show-all policy, the
// resource search paths), then the demonstration scene.
#pragma once

#include "engine/Application.h"

namespace desktop {

class DemoApplication : public engine::Application {
public:
    static constexpr const char* kWindowName = "VornelReborn";
    static constexpr float kDesignWidth = 1136.0f;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace desktop
