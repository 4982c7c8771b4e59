// Input as a backend reports it: small plain structs in one variant. Touch locations are
// window pixels from the top-left corner (y down); the view turns them into design points.
#pragma once

#include <variant>

#include "engine/Event.h"
#include "engine/Types.h"

namespace engine {

struct TouchBeganInput {
    int id = 0;
    Vec2 location;
};
struct TouchMovedInput {
    int id = 0;
    Vec2 location;
};
struct TouchEndedInput {
    int id = 0;
    Vec2 location;
};
struct TouchCancelledInput {
    int id = 0;
    Vec2 location;
};
struct KeyPressedInput {
    EventKeyboard::KeyCode code = EventKeyboard::KeyCode::KEY_NONE;
};
struct KeyReleasedInput {
    EventKeyboard::KeyCode code = EventKeyboard::KeyCode::KEY_NONE;
};
// The window lost or regained focus: the application goes to the background or returns.
struct FocusLostInput {};
struct FocusGainedInput {};
// The window was closed.
struct QuitInput {};

using InputEvent =
    std::variant<TouchBeganInput, TouchMovedInput, TouchEndedInput, TouchCancelledInput, KeyPressedInput,
                 KeyReleasedInput, FocusLostInput, FocusGainedInput, QuitInput>;

} // namespace engine
