// SDL events as the engine sees them: the mouse as touch 0, fingers as touches of their
// own, keys and pad buttons as their bindings say, focus and minimising as background and
// foreground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SdlEvents.h"
#include "sdl/SdlInputMapper.h"

namespace {

using namespace sdl_events;
using engine::EventKeyboard;
using engine::SdlInputMapper;

// Six events give three lines. Motion counts only between the left press and its release, so the
// moves to 5,5 and 30,30 vanish, and the right press in between neither begins a second touch nor
// ends the first. The touch ends where the button came up, at 16,26, not at its last motion.
TEST(SdlInputMapperTest, TheMouseIsOneTouchWhileTheLeftButtonIsDown) {
    SdlInputMapper mapper;
    mapper.setWindowSize(1136, 640);
    EXPECT_EQ(mapAll(mapper, {mouseMotion(5, 5), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
                              mouseMotion(15, 25), mouseButton(SDL_MOUSEBUTTONDOWN, 15, 25, SDL_BUTTON_RIGHT),
                              mouseButton(SDL_MOUSEBUTTONUP, 16, 26), mouseMotion(30, 30)}),
              (Lines{"began 0 10,20", "moved 0 15,25", "ended 0 16,26"}));
    // Mouse events SDL makes up from touches are left to the finger events.
    EXPECT_EQ(mapAll(mapper, {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                              mouseMotion(2, 2, SDL_TOUCH_MOUSEID)}),
              Lines{});
}

TEST(SdlInputMapperTest, FingersAreTouchesOfTheirOwnInWindowPixels) {
    SdlInputMapper mapper;
    // SDL reports finger positions as fractions of the window, so the mapper needs this size to
    // give pixels: 0.25, 0.5 becomes 250,250 and 0.8, 0.2 becomes 800,100.
    mapper.setWindowSize(1000, 500);
    // The finger ids 71, 93 and 12 come out as small ids from 1 up, since 0 belongs to the mouse.
    // Finger 12 gets 1 because 71 has gone by then while 93 still holds 2. Finger 555 never came
    // down, so its motion gives no line.
    EXPECT_EQ(
        mapAll(mapper, {finger(SDL_FINGERDOWN, 71, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 93, 0.75f, 0.1f),
                        finger(SDL_FINGERMOTION, 93, 0.8f, 0.2f), finger(SDL_FINGERUP, 71, 0.3f, 0.5f),
                        // A new finger takes the id given back.
                        finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f),
                        finger(SDL_FINGERUP, 93, 0.8f, 0.2f), finger(SDL_FINGERUP, 12, 0.5f, 0.5f)}),
        (Lines{"began 1 250,250", "began 2 750,50", "moved 2 800,100", "ended 1 300,250", "began 1 500,250",
               "ended 2 800,100", "ended 1 500,250"}));
    // Touches SDL makes up from the mouse are left to the mouse events.
    EXPECT_EQ(mapAll(mapper, {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}), Lines{});
}

TEST(SdlInputMapperTest, StandardBindingsAreTheEngineKeysOnKeyboardAndPad) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        Lines out;
    };
    // Two key-downs stand before the one key-up, yet no expected list holds more than one down
    // line: a key that is held must not press again.
    auto press = [](SDL_Keycode sym) {
        return std::vector<SDL_Event>{key(SDL_KEYDOWN, sym), key(SDL_KEYDOWN, sym, 1), key(SDL_KEYUP, sym)};
    };
    auto button = [](int b) {
        return std::vector<SDL_Event>{pad(SDL_CONTROLLERBUTTONDOWN, b), pad(SDL_CONTROLLERBUTTONUP, b)};
    };
    const Lines back{"key down 6", "key up 6"};
    const std::vector<Case> cases = {
        {"Escape", press(SDLK_ESCAPE), back},
        {"Backspace", press(SDLK_BACKSPACE), back},
        {"Android back", press(SDLK_AC_BACK), back},
        {"Tab", press(SDLK_TAB), {"key down 8", "key up 8"}},
        {"Enter", press(SDLK_RETURN), {"key down 35", "key up 35"}},
        {"keypad Enter", press(SDLK_KP_ENTER), {"key down 35", "key up 35"}},
        {"Space", press(SDLK_SPACE), {"key down 59", "key up 59"}},
        {"Left", press(SDLK_LEFT), {"key down 26", "key up 26"}},
        {"Down", press(SDLK_DOWN), {"key down 29", "key up 29"}},
        {"Q", press(SDLK_q), {}},
        // What came down before the window had the keyboard comes up to nothing.
        {"a release alone", {key(SDL_KEYUP, SDLK_ESCAPE)}, {}},
        {"d-pad up", button(SDL_CONTROLLER_BUTTON_DPAD_UP), {"key down 28", "key up 28"}},
        {"d-pad right", button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), {"key down 27", "key up 27"}},
        {"pad A", button(SDL_CONTROLLER_BUTTON_A), {"key down 35", "key up 35"}},
        {"pad B", button(SDL_CONTROLLER_BUTTON_B), back},
        {"pad Y", button(SDL_CONTROLLER_BUTTON_Y), {}},
    };
    // One mapper serves all the cases, so each has to leave nothing held. The lone Escape release
    // depends on this: the first row pressed Escape and let it go again, so there is no press left
    // for it to end.
    SdlInputMapper mapper;
    for (const Case& c : cases) EXPECT_EQ(mapAll(mapper, c.events), c.out) << c.what;
    // Ties the bare 6 in the expected lines to the enum, so a renumbering of the key codes also
    // fails here by name.
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), 6);
}

TEST(SdlInputMapperTest, BoundTouchesShareTheFingersIdsAndReleasesUndoTheirOwnPress) {
    SdlInputMapper mapper;
    mapper.setWindowSize(1000, 500);
    bool play = true;
    // The lambda reads play by reference, so the one assignment further down changes the bindings
    // it returns without a new source being set.
    mapper.setBindingSource([&play] {
        // Starting from the standard table and overriding single entries keeps the other keys at
        // their usual meaning in both states.
        engine::InputBindings bindings = engine::InputBindings::standard();
        if (play) {
            // The same point as the pad button below, so in the output only the ids tell these
            // touches apart.
            bindings.keys[SDLK_j] = engine::InputAction::touchAt({750.0f, 250.0f});
            bindings.pad[SDL_CONTROLLER_BUTTON_X] = engine::InputAction::touchAt({750.0f, 250.0f});
        } else {
            bindings.keys[SDLK_j] = engine::InputAction::key(EventKeyboard::KeyCode::KEY_ENTER);
        }
        return bindings;
    });
    // Fingers and bound presses draw ids from one pool in order of arrival: finger 40 takes 1, J
    // takes 2, the X buttons of pads 1 and 2 take 3 and 4, and finger 41 takes 5. Presses are kept
    // per pad, or the second X would count as the first one still held.
    EXPECT_EQ(mapAll(mapper, {finger(SDL_FINGERDOWN, 40, 0.1f, 0.1f), key(SDL_KEYDOWN, SDLK_j),
                              pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X, 1),
                              pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X, 2),
                              finger(SDL_FINGERDOWN, 41, 0.2f, 0.2f)}),
              (Lines{"began 1 100,50", "began 2 750,250", "began 3 750,250", "began 4 750,250",
                     "began 5 200,100"}));
    // The bindings change under held keys: each release still ends the touch its press began.
    play = false;
    // What a press did has to be remembered with the key: looking J up again on release would find
    // Enter and leave touch 2 down for good. The second press reads the new table and so gives key
    // 35.
    EXPECT_EQ(mapAll(mapper, {key(SDL_KEYUP, SDLK_j), key(SDL_KEYDOWN, SDLK_j), key(SDL_KEYUP, SDLK_j)}),
              (Lines{"ended 2 750,250", "key down 35", "key up 35"}));
    // A pad pulled out lets go of what it held, and only that.
    EXPECT_EQ(mapAll(mapper, {padRemoved(1), pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X, 1),
                              pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X, 2)}),
              (Lines{"ended 3 750,250", "ended 4 750,250"}));
}

TEST(SdlInputMapperTest, FocusAndMinimisingSwitchBackgroundAndForegroundOnce) {
    SdlInputMapper mapper;
    mapper.setWindowSize(100, 100);
    // Focus lost and minimised both mean background, so the second of them changes nothing, and
    // restored and focus gained likewise give one foreground between them. The last minimise and
    // restore come without focus events and still switch. The held touch is dropped without an
    // ended line.
    EXPECT_EQ(mapAll(mapper, {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), window(SDL_WINDOWEVENT_FOCUS_LOST),
                              window(SDL_WINDOWEVENT_MINIMIZED),
                              // The touch held when the window went away is over.
                              mouseButton(SDL_MOUSEBUTTONUP, 10, 10), window(SDL_WINDOWEVENT_RESTORED),
                              window(SDL_WINDOWEVENT_FOCUS_GAINED), window(SDL_WINDOWEVENT_MINIMIZED),
                              window(SDL_WINDOWEVENT_RESTORED)}),
              (Lines{"began 0 10,10", "background", "foreground", "background", "foreground"}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event toBack{};
    toBack.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event toFront{};
    toFront.type = SDL_APP_DIDENTERFOREGROUND;
    // The window events above left the mapper in the foreground. Were it still in the background,
    // toBack would be no change and give no line.
    EXPECT_EQ(mapAll(mapper, {toBack, toFront, quit}), (Lines{"background", "foreground", "quit"}));
}

} // namespace
