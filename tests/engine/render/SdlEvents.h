// SDL events made by hand for the input mapper's tests, and the mapper's output as one line
// per input ("began 0 10,20", "key up 6", "background"), so that a table can state it.
#pragma once

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "sdl/SdlInputMapper.h"

namespace sdl_events {

// Positions are whole window pixels with y down, as SDL reports them. SDL tells mice apart by
// `which`, and sets it to SDL_TOUCH_MOUSEID on mouse events it makes from touches.
inline SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// The held-button state isn't filled in, so a drag needs a button event before it.
inline SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Unlike the mouse, SDL gives finger positions as fractions of the window: 0.5, 0.5 is its middle.
inline SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the keycode is filled in, not the scancode. A nonzero repeat marks the key-downs SDL sends
// while a key is held.
inline SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

inline SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// One line per input: "began 0 10,20", "key up 6", "background", ...
inline std::string describe(const engine::InputEvent& input) {
    // The branches are chosen at compile time for each input type. A type without a branch still
    // compiles and prints as "?", so it shows up as a mismatch in a table.
    return std::visit(
        [](const auto& e) -> std::string {
            using T = std::decay_t<decltype(e)>;
            // Coordinates are cut, not rounded: 10.9 prints as 10.
            auto at = [](int id, engine::Vec2 p) {
                return std::to_string(id) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                       std::to_string(static_cast<int>(p.y));
            };
            if constexpr (std::is_same_v<T, engine::TouchBeganInput>) return "began " + at(e.id, e.location);
            if constexpr (std::is_same_v<T, engine::TouchMovedInput>) return "moved " + at(e.id, e.location);
            if constexpr (std::is_same_v<T, engine::TouchEndedInput>) return "ended " + at(e.id, e.location);
            if constexpr (std::is_same_v<T, engine::TouchCancelledInput>)
                return "cancelled " + at(e.id, e.location);
            // Key codes print as their enum's number, so the expected lines change if the enum is
            // reordered.
            if constexpr (std::is_same_v<T, engine::KeyPressedInput>)
                return "key down " + std::to_string(int(e.code));
            if constexpr (std::is_same_v<T, engine::KeyReleasedInput>)
                return "key up " + std::to_string(int(e.code));
            if constexpr (std::is_same_v<T, engine::FocusLostInput>) return "background";
            if constexpr (std::is_same_v<T, engine::FocusGainedInput>) return "foreground";
            if constexpr (std::is_same_v<T, engine::QuitInput>) return "quit";
            return "?";
        },
        input);
}

// What the mapper makes of the events, in order.
inline std::vector<std::string> mapAll(engine::SdlInputMapper& mapper, const std::vector<SDL_Event>& events) {
    // All events append to one list, so an event may add no line, one or several. The mapper is
    // the caller's and keeps its state from one call to the next.
    std::vector<engine::InputEvent> out;
    for (const SDL_Event& e : events) mapper.map(e, out);
    std::vector<std::string> lines;
    for (const engine::InputEvent& i : out) lines.push_back(describe(i));
    return lines;
}

using Lines = std::vector<std::string>;

// Shares its default pad id with trigger(), so the two act as one controller unless told
// otherwise.
inline SDL_Event pad(Uint32 type, int button, SDL_JoystickID which = 1) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = which;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// For removals SDL puts the instance id in `which`, the same id the button and axis events carry.
inline SDL_Event padRemoved(SDL_JoystickID which) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = which;
    return e;
}

// SDL reports triggers as an axis from 0 at rest to 32767 fully pressed, not as a button.
inline SDL_Event trigger(Sint16 value, SDL_JoystickID which = 1) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    e.caxis.value = value;
    return e;
}

} // namespace sdl_events
