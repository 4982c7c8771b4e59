// The end of a run, revival and pause: what stops the run's frame and what starts it again.
#include "gameplay/GameSence.h"

#include "engine/AudioEngine.h"
#include "engine/Log.h"
#include "objects/GameController.h"
#include "objects/Player.h"

void GameSence::endRunBy(int32_t cause) {
    if (!runOver) runEndCause = cause;
    handerEndGame();
}

void GameSence::handerEndGame() {
    if (runOver) return;
    runOver = true;
    engine::debugLog("GameSence: the run is over");
    if (player) player->die();
    engine::AudioEngine::getInstance()->stopAllEffects();
    playEffect("die-effect.wav", false);
}

void GameSence::pauseGame() {
    running = false;
}

void GameSence::resumeGame() {
    running = true;
}

void GameSence::pauseButtonHandler(engine::Ref* sender) {
    (void)sender;
    // Until the pause dialog (and its backdrop, which takes the touches) exists, the button
    // itself resumes, and touches and the pad are off while the run stands still.
    if (running)
        pauseGame();
    else
        resumeGame();
    touchesEnabled = running;
    if (controller) controller->setEnableGameControll(running);
}

void GameSence::onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) {
    (void)event;
    if (keyCode == engine::EventKeyboard::KeyCode::KEY_BACK) pauseButtonHandler(nullptr);
}
