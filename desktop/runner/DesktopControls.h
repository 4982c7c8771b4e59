// The game's keyboard and gamepad controls on the desktop. Keys and pad buttons become what a
// finger would do, so the game, the input recorder and its replays see only touches and the
// back key: while a run is in play, jump is a touch on the left half, fire a touch on the
// right half held as long as the key (so held fire auto-fires), pause a tap on the pause
// button. Elsewhere (menus, dialogs, a paused run) the keys move and press the menus' focus.
#pragma once

#include "sdl/SdlInputMapper.h"

namespace engine {
class Director;
class SdlBackend;
} // namespace engine

namespace desktop {

class DesktopControls {
public:
    // Where the touches go, in design units: the window's design size is W × H.
    static engine::Vec2 jumpPoint(const engine::Size& design) {
        return {design.width / 4, design.height / 2};
    }
    static engine::Vec2 firePoint(const engine::Size& design) {
        return {design.width * 3 / 4, design.height / 2};
    }
    static engine::Vec2 pausePoint(const engine::Size& design) {
        return {design.width - 60.0f, design.height - 60.0f};
    }

    // The bindings for what the director shows now (the standard ones without a view).
    static engine::InputBindings bindingsFor(const engine::Director& director);
    // The backend's keys and pads follow bindingsFor(the director) from now on.
    static void install(engine::SdlBackend& backend);
    // The controls, as --help lists them.
    static const char* help();
};

} // namespace desktop
