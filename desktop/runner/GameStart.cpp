// The game's start and end on the desktop.
#include "GameStart.h"

#include "app/AppMain.h"
#include "app/GameApplication.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "persistence/DataEncrypt.h"

namespace desktop {

// Runs the start-up hook first, as it makes the application fetched next, then sets the GL
// attributes before handing it over; null when there is no GameApplication.
GameApplication* startGameApplication() {
    vornel_android_app_init(nullptr);
    auto* app = dynamic_cast<GameApplication*>(engine::Application::getInstance());
    if (!app) {
        engine::debugLog("vornel: the start-up hook made no game application");
        return nullptr;
    }
    app->initGLContextAttrs();
    return app;
}

void endGame() {
    // Saves are flushed first, before the web client and the sound are taken down.
    DataEncrypt::flushSaves();
    engine::HttpClient::destroyInstance();
    engine::AudioEngine::destroyInstance();
}

} // namespace desktop
