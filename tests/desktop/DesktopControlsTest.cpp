// Keys and pad buttons in a run: what each one makes of SDL's events, in play and elsewhere,
// and what the run does with it (held fire, focus loss, the pause button, a pad plugged in
// and pulled out while playing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collision/RectShape.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/render/SdlEvents.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/HowToPlayScene.h"
#include "objects/Player.h"
#include "runner/DesktopControls.h"
#include "sdl/SdlBackend.h"

namespace {

using namespace sdl_events;
using engine::InputEvent;

class DesktopControlsTest : public gameplay_test::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        desktop::DesktopControls::install(sdl);
    }

    // What the mapper makes of the events, without handing it to the run.
    Lines mapped(const std::vector<SDL_Event>& events) { return mapAll(sdl.inputMapper(), events); }

    // The events as a window would deliver them: the run sees them in its next frame.
    void send(const std::vector<SDL_Event>& events) {
        std::vector<InputEvent> out;
        for (const SDL_Event& e : events) sdl.inputMapper().map(e, out);
        for (const InputEvent& input : out) harness.backend().inject(input);
        harness.step();
    }

    // Only its mapper is used: the bindings follow the harness's director.
    engine::SdlBackend sdl{engine::SdlBackend::Mode::Offscreen};
};

// Design 1136 × 640 in a window of the same size: jump at (284, 320), fire at (852, 320),
// the pause button at (1076, 580), in window pixels from the top (y 60).
TEST_F(DesktopControlsTest, KeysAndPadButtonsMakeTheTouchesAndKeysOfWhatIsOnScreen) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        Lines inPlay;
        Lines paused;
    };
    const Lines jump{"began 1 284,320", "ended 1 284,320"};
    const Lines fire{"began 1 852,320", "ended 1 852,320"};
    const Lines pause{"began 1 1076,60", "ended 1 1076,60"};
    const Lines back{"key down 6", "key up 6"};
    auto press = [](SDL_Keycode sym) {
        return std::vector<SDL_Event>{key(SDL_KEYDOWN, sym), key(SDL_KEYUP, sym)};
    };
    auto button = [](int b) {
        return std::vector<SDL_Event>{pad(SDL_CONTROLLERBUTTONDOWN, b), pad(SDL_CONTROLLERBUTTONUP, b)};
    };
    const std::vector<Case> cases = {
        {"Space", press(SDLK_SPACE), jump, {"key down 59", "key up 59"}},
        {"W", press(SDLK_w), jump, {}},
        {"Up", press(SDLK_UP), jump, {"key down 28", "key up 28"}},
        {"J", press(SDLK_j), fire, {}},
        {"Enter", press(SDLK_RETURN), fire, {"key down 35", "key up 35"}},
        {"keypad Enter", press(SDLK_KP_ENTER), fire, {"key down 35", "key up 35"}},
        {"Right Ctrl", press(SDLK_RCTRL), fire, {}},
        {"P", press(SDLK_p), pause, pause},
        {"Escape", press(SDLK_ESCAPE), back, back},
        {"Backspace", press(SDLK_BACKSPACE), back, back},
        {"Tab", press(SDLK_TAB), {}, {"key down 8", "key up 8"}},
        {"Left", press(SDLK_LEFT), {}, {"key down 26", "key up 26"}},
        {"Q", press(SDLK_q), {}, {}},
        {"pad A", button(SDL_CONTROLLER_BUTTON_A), jump, {"key down 35", "key up 35"}},
        {"pad X", button(SDL_CONTROLLER_BUTTON_X), fire, {}},
        {"right trigger", {trigger(20000), trigger(12000), trigger(30000), trigger(100)}, fire, {}},
        {"pad Start", button(SDL_CONTROLLER_BUTTON_START), pause, pause},
        {"pad B", button(SDL_CONTROLLER_BUTTON_B), back, back},
        {"d-pad down", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), {}, {"key down 29", "key up 29"}},
        {"pad Y", button(SDL_CONTROLLER_BUTTON_Y), {}, {}},
    };
    GameSence* run = startRun();
    for (const Case& c : cases) EXPECT_EQ(mapped(c.events), c.inPlay) << c.what << " in play";
    run->pauseGame();
    for (const Case& c : cases) EXPECT_EQ(mapped(c.events), c.paused) << c.what << " in a paused run";

    // Away from a run there is no pause button to tap, and the keys are the menus'.
    harness.runScene(engine::Scene::create());
    EXPECT_EQ(mapped(press(SDLK_p)), Lines{});
    EXPECT_EQ(mapped(press(SDLK_RETURN)), (Lines{"key down 35", "key up 35"}));
}

TEST_F(DesktopControlsTest, HeldKeysAreTouchesOfTheirOwnUntilTheyComeUp) {
    startRun();
    EXPECT_EQ(mapped({key(SDL_KEYDOWN, SDLK_j), key(SDL_KEYDOWN, SDLK_RCTRL),
                      pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X), key(SDL_KEYUP, SDLK_j),
                      key(SDL_KEYDOWN, SDLK_SPACE), key(SDL_KEYUP, SDLK_RCTRL),
                      pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X), key(SDL_KEYUP, SDLK_SPACE)}),
              (Lines{"began 1 852,320", "began 2 852,320", "began 3 852,320", "ended 1 852,320",
                     "began 1 284,320", "ended 2 852,320", "ended 3 852,320", "ended 1 284,320"}));
}

TEST_F(DesktopControlsTest, AHeldFireKeyAutoFiresAtTheRateOfAHeldFinger) {
    // Two seconds of fire held by a finger, then by J, then by the pad's trigger, each in a
    // run of its own.
    auto shotsWhileHolding = [this](const std::vector<SDL_Event>& down, const std::vector<SDL_Event>& up) {
        GameSence* run = startRun();
        run->player->destroyCollision(); // the bullets coming back pass through
        const int before = shotsFired();
        send(down);
        EXPECT_EQ(run->heldFireTouches, 1);
        harness.advance(2.0f);
        send(up);
        EXPECT_EQ(run->heldFireTouches, 0);
        const int shots = shotsFired() - before;
        harness.step(30);
        EXPECT_EQ(shotsFired() - before, shots) << "fire goes on after the release";
        return shots;
    };
    const int byFinger = shotsWhileHolding({mouseButton(SDL_MOUSEBUTTONDOWN, 852, 320)},
                                           {mouseButton(SDL_MOUSEBUTTONUP, 852, 320)});
    EXPECT_GE(byFinger, 12);
    EXPECT_EQ(shotsWhileHolding({key(SDL_KEYDOWN, SDLK_j)}, {key(SDL_KEYUP, SDLK_j)}), byFinger);
    EXPECT_EQ(shotsWhileHolding({trigger(32767)}, {trigger(0)}), byFinger);
}

TEST_F(DesktopControlsTest, LosingFocusReleasesHeldKeys) {
    GameSence* run = startRun();
    send({key(SDL_KEYDOWN, SDLK_j), pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X)});
    ASSERT_EQ(run->heldFireTouches, 2);
    send({window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(run->heldFireTouches, 0);
    // The keys come up while the window is away, or once it is back: nothing more comes of them.
    EXPECT_EQ(mapped({key(SDL_KEYUP, SDLK_j), window(SDL_WINDOWEVENT_FOCUS_GAINED),
                      pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X)}),
              (Lines{"foreground"}));
    harness.director()->startAnimation();
    const int shots = shotsFired();
    harness.advance(1.0f);
    EXPECT_EQ(shotsFired(), shots);
    EXPECT_EQ(run->heldFireTouches, 0);
}

TEST_F(DesktopControlsTest, JumpKeyJumpsAndPauseKeyPausesAndResumesTheRun) {
    GameSence* run = startRun();
    send({key(SDL_KEYDOWN, SDLK_SPACE), key(SDL_KEYUP, SDLK_SPACE)});
    EXPECT_EQ(run->player->actionState, Player::kInAir);
    EXPECT_EQ(shotsFired(), 0);

    send({key(SDL_KEYDOWN, SDLK_p)});
    send({key(SDL_KEYUP, SDLK_p)});
    EXPECT_FALSE(run->running);
    // Paused, fire and jump keys reach nothing.
    send({key(SDL_KEYDOWN, SDLK_j), key(SDL_KEYUP, SDLK_j)});
    EXPECT_EQ(shotsFired(), 0);
    // Under the pause dialog the pause button is out of reach; back resumes once the dialog
    // has risen out.
    send({pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START),
          pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START)});
    EXPECT_FALSE(run->running);
    send({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE)});
    harness.advance(0.6f);
    EXPECT_TRUE(run->running);
}

// A pad of SDL's own making, so that plugging in and pulling out go through SDL's
// game-controller layer as a real pad's would.
class VirtualPad {
public:
    VirtualPad() : _up(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}
    ~VirtualPad() {
        unplug();
        if (_up) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool isUp() const { return _up; }
    bool plugIn() {
        _index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        return _index >= 0;
    }
    void unplug() {
        if (_index >= 0) SDL_JoystickDetachVirtual(_index);
        _index = -1;
    }
    // Works once the pad is open (the mapper opens it when it hears of it).
    void set(int button, bool down) {
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(_index));
        ASSERT_NE(joystick, nullptr);
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }
    // Everything SDL has queued.
    static std::vector<SDL_Event> events() {
        std::vector<SDL_Event> out;
        SDL_Event e;
        while (SDL_PollEvent(&e)) out.push_back(e);
        return out;
    }

private:
    bool _up;
    int _index = -1;
};

TEST_F(DesktopControlsTest, APadPluggedInMidRunPlaysAndPullingItOutLetsGoOfWhatItHeld) {
    VirtualPad device;
    if (!device.isUp()) GTEST_SKIP() << "no game-controller layer: " << SDL_GetError();
    GameSence* run = startRun();
    // The pad's held fire sends bullets back across the player: this test is about the pad.
    run->player->shape->active = false;
    for (int plugging = 0; plugging < 2; ++plugging) {
        ASSERT_TRUE(device.plugIn()) << SDL_GetError();
        send(VirtualPad::events());
        ASSERT_EQ(sdl.inputMapper().getOpenControllerCount(), 1u);

        device.set(SDL_CONTROLLER_BUTTON_A, true);
        send(VirtualPad::events());
        EXPECT_EQ(run->player->actionState, Player::kInAir);
        device.set(SDL_CONTROLLER_BUTTON_A, false);
        send(VirtualPad::events());

        const int before = shotsFired();
        device.set(SDL_CONTROLLER_BUTTON_X, true);
        send(VirtualPad::events());
        EXPECT_EQ(run->heldFireTouches, 1);
        harness.advance(1.0f);
        EXPECT_GE(shotsFired() - before, 6);

        // Pulled out with fire held: the fire touch ends, and nothing fires any more.
        device.unplug();
        send(VirtualPad::events());
        EXPECT_EQ(sdl.inputMapper().getOpenControllerCount(), 0u);
        EXPECT_EQ(run->heldFireTouches, 0);
        const int afterUnplug = shotsFired();
        // Long enough for the jump to land before the pad comes back.
        harness.advance(3.0f);
        EXPECT_EQ(shotsFired(), afterUnplug);
        EXPECT_EQ(run->player->actionState, Player::kOnGround);
    }
}

} // namespace

namespace {

// The tutorial paused over the bullet coming back waits for a jump: the keys and the pad make it.
TEST_F(DesktopControlsTest, TheTutorialTakesTheJumpKeyOverItsBulletAndTheMenuKeysForPlay) {
    auto* tutorial = HowToPlayScene::create();
    harness.runScene(tutorial);
    auto stepUntil = [&](auto done) {
        for (int i = 0; i < 600 && !done(); ++i) harness.step();
    };
    tutorial->player->jump();
    stepUntil([&] { return tutorial->step >= HowToPlayScene::kStepFire; });
    stepUntil([&] { return tutorial->player->actionState == Player::kOnGround; });
    tutorial->fireBullet();
    stepUntil([&] { return tutorial->step >= HowToPlayScene::kStepBounce; });
    tutorial->resumeGame();
    stepUntil([&] { return tutorial->step >= HowToPlayScene::kStepAvoid; });
    ASSERT_EQ(tutorial->step, HowToPlayScene::kStepAvoid);
    harness.step(30);
    ASSERT_EQ(tutorial->step, HowToPlayScene::kStepAvoid) << "the tutorial goes on without the jump";

    EXPECT_EQ(mapped({pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
                      pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)}),
              (Lines{"began 1 284,320", "ended 1 284,320"}));
    send({key(SDL_KEYDOWN, SDLK_SPACE), key(SDL_KEYUP, SDLK_SPACE)});
    stepUntil([&] { return tutorial->step >= HowToPlayScene::kStepPlay; });
    EXPECT_EQ(tutorial->step, HowToPlayScene::kStepPlay);

    // Then it asks for Play: Tab and Enter are the menu's, to reach the button and press it.
    EXPECT_EQ(mapped({key(SDL_KEYDOWN, SDLK_TAB), key(SDL_KEYUP, SDLK_TAB)}),
              (Lines{"key down 8", "key up 8"}));
    EXPECT_EQ(mapped({key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYUP, SDLK_RETURN)}),
              (Lines{"key down 35", "key up 35"}));
}

} // namespace
