// The application object: the launch sequence (services, view, design resolution, search
// paths, first scene) and what happens when the application goes to the background and back.
#pragma once

#include <string>

#include "engine/Application.h"
#include "engine/View.h"
#include "platform/ReviewPrompt.h"
#include "ui/Language.h"

namespace engine {
class Scene;
}

class GameApplication : public engine::Application, public ReviewPromptListener {
public:
    static constexpr const char* kWindowName = "VornelReborn";

    GameApplication() = default;
    ~GameApplication() override = default;

    // The rendering-context attributes: 8 bits each for red, green, blue and alpha, depth 24,
    // stencil 8. Called before the view exists.
    virtual void initGLContextAttrs();
    // The launch sequence, in order: language code, the login forwarder (the host's login
    // dialog answers the account client), analytics (initialised, session started), social
    // SDK, review-prompt texts, rewarded video, the view "VornelReborn" if there is none, the
    // design resolution, the search paths, "loadingscene.plist", the first scene.
    bool applicationDidFinishLaunching() override;
    // Stops the analytics session, the frame loop and the background music.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop and the background music; the analytics session stays stopped.
    void applicationWillEnterForeground() override;

    // Width 1136, height 1136 × fh ÷ fw for a frame of fw × fh pixels.
    static engine::Size designSizeForFrame(const engine::Size& frameSize);

    // The review prompt's listener; the application never registers itself, so these stay
    // empty.
    void onDisplayAlert() override {}
    void onDeclineToRate() override {}
    void onRemindLater() override {}
    void onRate() override {}

    // Set at launch from the engine's current language code; empty before.
    std::string languageCode;

protected:
    // The scene the launch runs first.
    virtual engine::Scene* createFirstScene();
};
