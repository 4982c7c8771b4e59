// What SDL events mean to the engine: the mouse as touch 0, each finger as a touch of its
// own, Escape, Backspace and the Android back key as the back key (6), focus lost or the
// window minimised as going to the background (once) and the way back as the foreground.
#pragma once

#include <map>
#include <vector>

#include <SDL.h>

#include "engine/InputEvent.h"

namespace engine {

class SdlInputMapper {
public:
    // Touch locations are window pixels; finger events carry fractions of the window.
    void setWindowSize(int width, int height);
    // Appends what the event means (often nothing).
    void map(const SDL_Event& event, std::vector<InputEvent>& out);
    // Forgets held buttons and fingers.
    void reset();

    static EventKeyboard::KeyCode keyCodeFor(SDL_Keycode key);

private:
    int touchIdFor(SDL_FingerID finger);
    void goBackground(std::vector<InputEvent>& out);
    void goForeground(std::vector<InputEvent>& out);

    int _width = 0;
    int _height = 0;
    bool _mouseDown = false;
    std::map<SDL_FingerID, int> _fingers;
    bool _background = false;
};

} // namespace engine
