// SDL events → engine input.
#include "sdl/SdlInputMapper.h"

#include <algorithm>

namespace engine {

void SdlInputMapper::setWindowSize(int width, int height) {
    _width = width;
    _height = height;
}

void SdlInputMapper::reset() {
    _mouseDown = false;
    _fingers.clear();
}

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

int SdlInputMapper::touchIdFor(SDL_FingerID finger) {
    if (auto it = _fingers.find(finger); it != _fingers.end()) return it->second;
    // The lowest free id above the mouse's 0, so ids stay small and are reused.
    int id = 1;
    while (
        std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& entry) { return entry.second == id; }))
        ++id;
    _fingers.emplace(finger, id);
    return id;
}

void SdlInputMapper::goBackground(std::vector<InputEvent>& out) {
    if (_background) return;
    _background = true;
    // The director cancels the touches that were down; nothing of them comes later.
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
        const Vec2 at(event.tfinger.x * static_cast<float>(_width),
                      event.tfinger.y * static_cast<float>(_height));
        const SDL_FingerID finger = event.tfinger.fingerId;
        const bool known = _fingers.count(finger) != 0;
        if (event.type == SDL_FINGERDOWN) {
            if (known) break;
            out.emplace_back(TouchBeganInput{touchIdFor(finger), at});
        } else if (event.type == SDL_FINGERMOTION) {
            if (known) out.emplace_back(TouchMovedInput{_fingers[finger], at});
        } else if (known) {
            out.emplace_back(TouchEndedInput{_fingers[finger], at});
            _fingers.erase(finger);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.type == SDL_KEYDOWN && event.key.repeat) break;
        const EventKeyboard::KeyCode code = keyCodeFor(event.key.keysym.sym);
        if (code == EventKeyboard::KeyCode::KEY_NONE) break;
        if (event.type == SDL_KEYDOWN) {
            out.emplace_back(KeyPressedInput{code});
        } else {
            out.emplace_back(KeyReleasedInput{code});
        }
        break;
    }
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
