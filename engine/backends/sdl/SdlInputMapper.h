// What SDL events mean to the engine: the mouse as touch 0, each finger as a touch of its
// own, keys and game-controller buttons as the table of bindings in force says (a touch held
// at a window point while the key is held, or an engine key; by default the engine's keys for
// menus and the back key), focus lost or the window minimised as going to the background
// (once, forgetting every held touch and key) and the way back as the foreground.
#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/InputEvent.h"

namespace engine {

// What a key or a pad button stands for.
struct InputAction {
    enum class Kind { None, Touch, Key };
    Kind kind = Kind::None;
    // Touch: where it goes down and comes up, in window pixels.
    Vec2 location;
    // Key: the engine key pressed and released with it.
    EventKeyboard::KeyCode code = EventKeyboard::KeyCode::KEY_NONE;

    static InputAction touchAt(const Vec2& windowPoint) { return {Kind::Touch, windowPoint, {}}; }
    static InputAction key(EventKeyboard::KeyCode code) { return {Kind::Key, {}, code}; }
};

struct InputBindings {
    // The triggers, which are axes, count as two more pad buttons: pressed past half their
    // travel, released below a quarter of it.
    static constexpr int kLeftTrigger = SDL_CONTROLLER_BUTTON_MAX;
    static constexpr int kRightTrigger = SDL_CONTROLLER_BUTTON_MAX + 1;

    std::map<SDL_Keycode, InputAction> keys;
    // SDL_GameControllerButton values, and the two triggers above.
    std::map<int, InputAction> pad;

    // The engine's keys: Escape, Backspace and the Android back key are the back key; Tab,
    // the arrows and Enter move and press a menu's focus; Space, Pause and Menu are their own
    // keys. On a pad the d-pad is the arrows, A is Enter and B the back key.
    static InputBindings standard();
};

class SdlInputMapper {
public:
    using BindingSource = std::function<InputBindings()>;

    SdlInputMapper();
    ~SdlInputMapper();
    SdlInputMapper(const SdlInputMapper&) = delete;
    SdlInputMapper& operator=(const SdlInputMapper&) = delete;

    // Touch locations are window pixels; finger events carry fractions of the window.
    void setWindowSize(int width, int height);
    // Asked at every key or button press for the bindings in force (so they may follow what
    // is on screen); null: InputBindings::standard(). A release always undoes what its press
    // did, whatever the bindings are by then.
    void setBindingSource(BindingSource source) { _bindingSource = std::move(source); }
    // Appends what the event means (often nothing). Opens the game controllers SDL reports
    // added and closes those removed; what a removed pad held is released.
    void map(const SDL_Event& event, std::vector<InputEvent>& out);
    // Forgets held buttons, fingers, keys and pad buttons (nothing is sent for them).
    void reset();
    // Closes every game controller this mapper opened.
    void closeControllers();
    std::size_t getOpenControllerCount() const { return _controllers.size(); }

    static EventKeyboard::KeyCode keyCodeFor(SDL_Keycode key);

private:
    // A key (device kKeyboard) or a pad's button (the pad's joystick instance id).
    using Source = std::pair<long long, int>;
    static constexpr long long kKeyboard = -1;
    struct Held {
        InputAction action;
        int touchId = -1;
    };

    InputBindings currentBindings() const;
    int freeTouchId() const;
    int touchIdFor(SDL_FingerID finger);
    void press(const Source& source, const InputAction& action, std::vector<InputEvent>& out);
    void release(const Source& source, std::vector<InputEvent>& out);
    void padButton(SDL_JoystickID pad, int button, bool down, std::vector<InputEvent>& out);
    void padAdded(int deviceIndex);
    void padRemoved(SDL_JoystickID pad, std::vector<InputEvent>& out);
    void goBackground(std::vector<InputEvent>& out);
    void goForeground(std::vector<InputEvent>& out);

    int _width = 0;
    int _height = 0;
    bool _mouseDown = false;
    std::map<SDL_FingerID, int> _fingers;
    std::map<Source, Held> _held;
    std::map<SDL_JoystickID, SDL_GameController*> _controllers;
    BindingSource _bindingSource;
    bool _background = false;
};

} // namespace engine
