// Naming what the director shows.
#include "runner/ScreenLog.h"

#include "app/HomeScene.h"
#include "app/LoadingScene.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "gameplay/GameSence.h"
#include "gameplay/HowToPlayScene.h"
#include "scenes/ResultScene.h"
#include "ui/DialogKit.h"

namespace desktop {

std::string ScreenLog::screenName(engine::Scene* scene) {
    // A null scene fails each cast and comes out as "other".
    if (dynamic_cast<LoadingScene*>(scene)) return "loading";
    if (dynamic_cast<HomeScene*>(scene)) return "home";
    if (auto* tutorial = dynamic_cast<HowToPlayScene*>(scene))
        return "tutorial step " + std::to_string(tutorial->step);
    if (auto* run = dynamic_cast<GameSence*>(scene)) return run->runOver ? "run over" : "run";
    if (dynamic_cast<ResultScene*>(scene)) return "result";
    return "other";
}

std::string ScreenLog::dialogName(engine::Scene* scene) {
    std::string name;
    int z = 0;
    if (scene)
        for (engine::Node* child : scene->getChildren()) {
            const std::string dialog = DialogKit::dialogName(child);
            // Only direct, visible children count. Among equal z orders the later child wins,
            // through >=; with dialogs at 5, 7 and 7 the third is named. The empty-name test lets
            // the first dialog in even when its z order is below 0.
            if (child->isVisible() && !dialog.empty() && (name.empty() || child->getLocalZOrder() >= z)) {
                name = dialog;
                z = child->getLocalZOrder();
            }
        }
    return name;
}

namespace {

std::string& lastLogged() {
    static std::string last;
    return last;
}

} // namespace

void ScreenLog::start() {
    // Forgetting the last line makes note() log the current screen at once, even if it was the one
    // logged before.
    lastLogged().clear();
    note();
}

// Each call queues the next one, also when no scene is running yet, so the watch goes on until
// there is something to name.
void ScreenLog::note() {
    engine::Director* director = engine::Director::getInstance();
    if (engine::Scene* scene = director->getRunningScene()) {
        const std::string dialog = dialogName(scene);
        const std::string now = screenName(scene) + (dialog.empty() ? "" : ", dialog " + dialog);
        if (now != lastLogged()) {
            lastLogged() = now;
            engine::debugLog("vornel: screen %s", now.c_str());
        }
    }
    // Queued from an after-draw callback: it runs after the next frame's drawing.
    director->runAfterNextDraw(&ScreenLog::note);
}

} // namespace desktop
