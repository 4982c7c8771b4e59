// SDL events → engine input: touches, held keys and pad buttons, pads coming and going.
#include "sdl/SdlInputMapper.h"

#include <algorithm>
#include <iterator>

#include "engine/Log.h"

namespace engine {

// Turns SDL events into the engine's input events, appended to the caller's list. Events enter at
// map(): mouse and finger events become touches there, while keys, pad buttons and triggers go
// through the bindings to press() and release(). What is down is remembered in _mouseDown,
// _fingers and _held, and an end is sent only for a start recorded there. Losing focus clears
// these records, so late releases fall silent. The window size must be set before finger events
// arrive, as it scales their positions.
void SdlInputMapper::setWindowSize(int width, int height) {
    _width = width;
    _height = height;
}

SdlInputMapper::SdlInputMapper() = default;

SdlInputMapper::~SdlInputMapper() {
    closeControllers();
}

// Forgets what is down without sending any end events, so a caller that needs the touches closed
// must tell the engine itself, as goBackground() does with FocusLostInput. Open controllers stay
// open.
void SdlInputMapper::reset() {
    _mouseDown = false;
    _fingers.clear();
    _held.clear();
}

// Each listed key gets its code from keyCodeFor(), so the list and that switch go together: a key
// added only here would be bound to KEY_NONE, and one added only there would stay unbound.
InputBindings InputBindings::standard() {
    InputBindings bindings;
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK, SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE,
                            SDLK_TAB, SDLK_PAUSE, SDLK_MENU, SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN})
        bindings.keys[key] = InputAction::key(SdlInputMapper::keyCodeFor(key));
    using K = EventKeyboard::KeyCode;
    // Buttons missing from this table, and both triggers, do nothing under the standard bindings,
    // because padButton() finds no entry for them.
    bindings.pad = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, InputAction::key(K::KEY_LEFT_ARROW)},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, InputAction::key(K::KEY_RIGHT_ARROW)},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, InputAction::key(K::KEY_UP_ARROW)},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, InputAction::key(K::KEY_DOWN_ARROW)},
        {SDL_CONTROLLER_BUTTON_A, InputAction::key(K::KEY_ENTER)},
        {SDL_CONTROLLER_BUTTON_B, InputAction::key(K::KEY_BACK)},
    };
    return bindings;
}

// Several keys may share a code. They are still held separately by SDL key, so Escape and
// Backspace pressed together send two KEY_BACK presses and later two releases.
EventKeyboard::KeyCode SdlInputMapper::keyCodeFor(SDL_Keycode key) {
    using K = EventKeyboard::KeyCode;
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return K::KEY_BACK;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return K::KEY_ENTER;
    case SDLK_SPACE:
        return K::KEY_SPACE;
    case SDLK_TAB:
        return K::KEY_TAB;
    case SDLK_PAUSE:
        return K::KEY_PAUSE;
    case SDLK_MENU:
        return K::KEY_MENU;
    case SDLK_LEFT:
        return K::KEY_LEFT_ARROW;
    case SDLK_RIGHT:
        return K::KEY_RIGHT_ARROW;
    case SDLK_UP:
        return K::KEY_UP_ARROW;
    case SDLK_DOWN:
        return K::KEY_DOWN_ARROW;
    default:
        return K::KEY_NONE;
    }
}

int SdlInputMapper::freeTouchId() const {
    // The lowest id above the mouse's 0 that no finger and no held key uses, so ids stay
    // small and are reused.
    auto used = [this](int id) {
        // Held keys that are not touches carry id -1, which can't match since the search starts at
        // 1. With ids 1 and 2 in use, a new touch gets 3; once 1 ends, the next touch gets 1
        // again.
        return std::any_of(_fingers.begin(), _fingers.end(),
                           [id](const auto& e) { return e.second == id; }) ||
               std::any_of(_held.begin(), _held.end(),
                           [id](const auto& e) { return e.second.touchId == id; });
    };
    int id = 1;
    while (used(id)) ++id;
    return id;
}

int SdlInputMapper::touchIdFor(SDL_FingerID finger) {
    if (auto it = _fingers.find(finger); it != _fingers.end()) return it->second;
    const int id = freeTouchId();
    _fingers.emplace(finger, id);
    return id;
}

// Asked anew at each press and returned by value, so a change in the source's answer applies from
// the next press on.
InputBindings SdlInputMapper::currentBindings() const {
    return _bindingSource ? _bindingSource() : InputBindings::standard();
}

// Records the action under its source so that release() can undo exactly this one. A source
// already held is ignored, which makes repeated downs harmless, such as a trigger reporting
// further movement while pulled.
void SdlInputMapper::press(const Source& source, const InputAction& action, std::vector<InputEvent>& out) {
    // Nothing is pressed in the background: the director would not see it come up again.
    if (_background || action.kind == InputAction::Kind::None || _held.count(source)) return;
    Held held{action, -1};
    if (action.kind == InputAction::Kind::Touch) {
        held.touchId = freeTouchId();
        out.emplace_back(TouchBeganInput{held.touchId, action.location});
    } else {
        out.emplace_back(KeyPressedInput{action.code});
    }
    _held.emplace(source, held);
}

// Ends what press() recorded, not what the bindings say now, so a key rebound while held still
// releases its old code or touch. A source that isn't held sends nothing.
void SdlInputMapper::release(const Source& source, std::vector<InputEvent>& out) {
    auto it = _held.find(source);
    if (it == _held.end()) return;
    // Copied before the erase, which destroys the map's entry.
    const Held held = it->second;
    _held.erase(it);
    // A bound touch never moves: it ends at the location where it began, with the same id.
    if (held.action.kind == InputAction::Kind::Touch)
        out.emplace_back(TouchEndedInput{held.touchId, held.action.location});
    else
        out.emplace_back(KeyReleasedInput{held.action.code});
}

void SdlInputMapper::padButton(SDL_JoystickID pad, int button, bool down, std::vector<InputEvent>& out) {
    const Source source{pad, button};
    if (!down) {
        release(source, out);
        return;
    }
    // The local copy must outlive the lookup, since the iterator points into it.
    const InputBindings bindings = currentBindings();
    if (auto it = bindings.pad.find(button); it != bindings.pad.end()) press(source, it->second, out);
}

// Takes a device index, which is valid only for the moment, and stores the pad under its instance
// id, which later button and removal events carry.
void SdlInputMapper::padAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // SDL reports the pads present at start-up as added too, and may report one twice.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || _controllers.count(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        debugLog("SdlInputMapper: pad %d could not be opened: %s", deviceIndex, SDL_GetError());
        return;
    }
    _controllers.emplace(id, controller);
    debugLog("SdlInputMapper: pad \"%s\" connected", SDL_GameControllerName(controller));
}

void SdlInputMapper::padRemoved(SDL_JoystickID pad, std::vector<InputEvent>& out) {
    for (auto it = _held.begin(); it != _held.end();) {
        // Taken before release(), which erases the current entry and would leave the iterator
        // invalid.
        auto next = std::next(it);
        if (it->first.first == pad) release(it->first, out);
        it = next;
    }
    if (auto it = _controllers.find(pad); it != _controllers.end()) {
        debugLog("SdlInputMapper: pad \"%s\" disconnected", SDL_GameControllerName(it->second));
        SDL_GameControllerClose(it->second);
        _controllers.erase(it);
    }
}

// Must run before the game controller subsystem is shut down. Clearing the map makes a second
// call, such as the destructor's, do nothing.
void SdlInputMapper::closeControllers() {
    for (auto& [id, controller] : _controllers) SDL_GameControllerClose(controller);
    _controllers.clear();
}

// Minimizing a window can report both a minimize and a focus loss; the flag lets only the first
// send FocusLostInput.
void SdlInputMapper::goBackground(std::vector<InputEvent>& out) {
    if (_background) return;
    _background = true;
    // The director cancels the touches that were down; nothing of them comes later, and the
    // keys and pad buttons held now come up to nothing.
    reset();
    out.emplace_back(FocusLostInput{});
}

void SdlInputMapper::goForeground(std::vector<InputEvent>& out) {
    if (!_background) return;
    _background = false;
    out.emplace_back(FocusGainedInput{});
}

void SdlInputMapper::map(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as mouse events; the finger events carry them.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || _mouseDown)
            break;
        // The mouse is a single touch with id 0, made by the left button alone. Motion without the
        // button down is dropped, as touches have no hover.
        _mouseDown = true;
        out.emplace_back(
            TouchBeganInput{0, Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y))});
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
        out.emplace_back(
            TouchMovedInput{0, Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))});
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseDown)
            break;
        _mouseDown = false;
        out.emplace_back(
            TouchEndedInput{0, Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y))});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Mouse clicks may come back as touches too; the mouse events carry those.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // SDL gives finger positions as fractions of the window, so x = 0.5 in a window 1136 wide
        // becomes 568.
        const Vec2 at(event.tfinger.x * static_cast<float>(_width),
                      event.tfinger.y * static_cast<float>(_height));
        const SDL_FingerID finger = event.tfinger.fingerId;
        // Motion and lifting count only for a finger whose start was seen. A finger still down
        // when reset() ran is therefore ignored until it touches again.
        const bool known = _fingers.count(finger) != 0;
        if (event.type == SDL_FINGERDOWN) {
            if (known) break;
            out.emplace_back(TouchBeganInput{touchIdFor(finger), at});
        } else if (event.type == SDL_FINGERMOTION) {
            if (known) out.emplace_back(TouchMovedInput{_fingers[finger], at});
        } else if (known) {
            out.emplace_back(TouchEndedInput{_fingers[finger], at});
            // Frees the id for the next touch, so it must come after the end event that reads it.
            _fingers.erase(finger);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const Source source{kKeyboard, event.key.keysym.sym};
        if (event.type == SDL_KEYUP) {
            release(source, out);
        } else if (!event.key.repeat) {
            // Auto-repeat never gets here, so a held key is pressed once.
            const InputBindings bindings = currentBindings();
            if (auto it = bindings.keys.find(event.key.keysym.sym); it != bindings.keys.end()) {
                // A copy, so the Shift change leaves the binding alone. The changed code is what
                // press() stores, so Shift+Tab releases as KEY_BACK_TAB even if Shift is let go
                // first.
                InputAction action = it->second;
                if (action.kind == InputAction::Kind::Key && action.code == EventKeyboard::KeyCode::KEY_TAB &&
                    (event.key.keysym.mod & KMOD_SHIFT) != 0)
                    action.code = EventKeyboard::KeyCode::KEY_BACK_TAB;
                press(source, action, out);
            }
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        padButton(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, out);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        // Triggers are axes in SDL; here they become button numbers that share the pad bindings.
        // Other axes give -1 and are skipped. A trigger presses from 16383 and releases below
        // 8191; a value between, say 12000, keeps the current state.
        const int trigger = event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? InputBindings::kLeftTrigger
                            : event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT
                                ? InputBindings::kRightTrigger
                                : -1;
        if (trigger < 0) break;
        // Apart, so that a trigger resting near the middle does not flicker.
        if (event.caxis.value >= SDL_JOYSTICK_AXIS_MAX / 2)
            padButton(event.caxis.which, trigger, true, out);
        else if (event.caxis.value < SDL_JOYSTICK_AXIS_MAX / 4)
            padButton(event.caxis.which, trigger, false, out);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For an added pad this field is a device index, but for a removed one it is the instance
        // id, hence the different parameters of the two methods.
        padAdded(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        padRemoved(event.cdevice.which, out);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            goBackground(out);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            goForeground(out);
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        goBackground(out);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        goForeground(out);
        break;
    case SDL_QUIT:
        out.emplace_back(QuitInput{});
        break;
    default:
        break;
    }
}

} // namespace engine
