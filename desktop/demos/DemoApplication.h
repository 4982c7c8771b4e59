// The engine's own demonstration (`vornel --demo`): the launch a game does
// (view named as the game's window, design width 1136 with the show-all policy, the
// resource search paths), then the demonstration scene, or the enemy showcase
// (`vornel --demo enemies`).
#pragma once

#include <string>
#include <utility>

#include "engine/Application.h"

namespace desktop {

class DemoApplication : public engine::Application {
public:
    static constexpr const char* kWindowName = "VornelReborn";

    explicit DemoApplication(std::string scene = {}) : sceneName(std::move(scene)) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Empty: the engine's demonstration; "enemies": the enemy showcase.
    std::string sceneName;
};

} // namespace desktop
