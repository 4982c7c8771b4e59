// The game's key and pad bindings, chosen from what the director shows.
#include "DesktopControls.h"

#include "engine/Director.h"
#include "engine/View.h"
#include "gameplay/GameSence.h"
#include "gameplay/HowToPlayScene.h"
#include "sdl/SdlBackend.h"

namespace desktop {

using engine::InputAction;
using engine::InputBindings;

InputBindings DesktopControls::bindingsFor(const engine::Director& director) {
    InputBindings bindings = InputBindings::standard();
    const engine::View* view = director.getOpenGLView();
    auto* run = dynamic_cast<GameSence*>(director.getRunningScene());
    if (!view || !run) return bindings;
    const engine::Size design = director.getWinSize();
    auto touchAt = [view](const engine::Vec2& designPoint) {
        return InputAction::touchAt(view->convertDesignPointToFrame(designPoint));
    };
    // Under a dialog the tap lands on its backdrop, which takes it: harmless.
    // P and Start toggle: over the pause dialog they are the back key, which resumes.
    const bool pausedByDialog = run->dialogLayer && !run->runOver;
    const InputAction pause = pausedByDialog ? InputAction::key(engine::EventKeyboard::KeyCode::KEY_BACK)
                                             : touchAt(pausePoint(design));
    bindings.keys[SDLK_p] = pause;
    bindings.pad[SDL_CONTROLLER_BUTTON_START] = pause;
    auto* tutorial = dynamic_cast<HowToPlayScene*>(run);
    if (tutorial && tutorial->step == HowToPlayScene::kStepBounce && !run->dialogLayer) {
        // "Tap anywhere to continue": every key and pad button but back is a tap.
        const InputAction tap = touchAt({design.width / 2, design.height / 2});
        for (SDL_Keycode key = SDLK_a; key <= SDLK_z; ++key) bindings.keys[key] = tap;
        for (SDL_Keycode key : {SDLK_SPACE, SDLK_RETURN, SDLK_KP_ENTER, SDLK_TAB, SDLK_LEFT, SDLK_RIGHT,
                                SDLK_UP, SDLK_DOWN, SDLK_RCTRL, SDLK_LCTRL})
            bindings.keys[key] = tap;
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
            if (button != SDL_CONTROLLER_BUTTON_B) bindings.pad[button] = tap;
        bindings.pad[InputBindings::kRightTrigger] = tap;
        return bindings;
    }
    // Paused over the bullet coming back, the tutorial waits for the jump that the pad makes.
    const bool waitsForJump = tutorial && tutorial->step == HowToPlayScene::kStepAvoid;
    // Its last step asks for Play: the keys are the menu's, to reach and press the button.
    const bool asksForPlay = tutorial && tutorial->step == HowToPlayScene::kStepPlay;
    if ((!run->running && !waitsForJump) || run->dialogLayer || asksForPlay) return bindings;

    // In play the menus' keys would move a focus that nothing presses.
    for (SDL_Keycode key : {SDLK_TAB, SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN}) bindings.keys.erase(key);
    for (int button : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                       SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN})
        bindings.pad.erase(button);
    const InputAction jump = touchAt(jumpPoint(design));
    const InputAction fire = touchAt(firePoint(design));
    for (SDL_Keycode key : {SDLK_SPACE, SDLK_w, SDLK_UP}) bindings.keys[key] = jump;
    for (SDL_Keycode key : {SDLK_j, SDLK_RETURN, SDLK_KP_ENTER, SDLK_RCTRL}) bindings.keys[key] = fire;
    bindings.pad[SDL_CONTROLLER_BUTTON_A] = jump;
    bindings.pad[SDL_CONTROLLER_BUTTON_X] = fire;
    bindings.pad[InputBindings::kRightTrigger] = fire;
    return bindings;
}

void DesktopControls::install(engine::SdlBackend& backend) {
    // The mapper is given a function instead of a finished table, so what it gets follows the
    // scene shown when it asks.
    backend.inputMapper().setBindingSource([] { return bindingsFor(*engine::Director::getInstance()); });
}

const char* DesktopControls::help() {
    return "controls (keyboard / gamepad):\n"
           "  Space, W, Up / A                       jump (a touch on the left half)\n"
           "  J, Enter, Right Ctrl / X, right trigger fire (a touch on the right half); held: auto-fire\n"
           "  P / Start                              the pause button; again: resume\n"
           "  Escape, Backspace / B                  back\n"
           "  in menus and dialogs: Tab, arrows / d-pad move the focus, Enter / A press it\n"
           "  the mouse (left button) is a finger; a pad may be plugged in or out at any time\n";
}

} // namespace desktop
