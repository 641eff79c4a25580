// SDL events into the engine's input: the mouse as finger 0, touch fingers, keys, the emulated
// accelerometer, gamepads and focus.
#include "platform/application.hpp"
#include "platform/backends/sdl/sdl_input.hpp"
#include "platform/backends/sdl/sdl_window.hpp"
#include "platform/input.hpp"
#include "support/scoped_env.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace {
// Hands made-up SDL events to the SDL input backend and checks what the engine's Input and
// Application report afterwards. A test builds an event with one of the helpers, Send passes it to
// the backend, and Frame steps the backend and then the input feed, after which Input can be read;
// requests to the main loop come straight back from Send without a frame. The feed and the
// application state are static and outlive a test, so the fixture resets them on both sides of
// each one. The last tests cover the key table, opening a window without a display, and the size
// kept through full-screen switches.
class SdlInputTest : public ::testing::Test {
protected:
    // Set while the fixture is constructed, which is before SetUp runs, so the driver is already
    // chosen when the window opens.
    ScopedEnv m_offscreen{"SDL_VIDEODRIVER", "offscreen"};
    void SetUp() override {
        InputFeed::Reset();
        Application::Reset();
        std::string error;
        WindowOptions o;
        o.width = 640;
        o.height = 360;
        o.vsync = false;
        window = SdlWindow::Open(o, error);
        // A failure here leaves SetUp at once, so the null window is not dereferenced on the next
        // line. The test body is then skipped, but TearDown still runs, and resetting empty
        // pointers does no harm.
        ASSERT_TRUE(window) << error;
        input = std::make_unique<SdlInput>(*window);
    }
    void TearDown() override {
        // The input was built on a reference to the window, so it has to go first.
        input.reset();
        window.reset();
        InputFeed::Reset();
        Application::Reset();
    }
    // Calls the backend directly instead of going through SDL's event queue. The requests start
    // fresh on each call, so a flag that is set comes from this event alone.
    SdlInput::Requests Send(SDL_Event e) {
        SdlInput::Requests r;
        input->Handle(e, r);
        return r;
    }
    // The backend steps before the feed begins the frame, so what the events changed is visible to
    // Input when this returns. Both get the same duration; at the default, 60 calls make one
    // second of easing.
    void Frame(float seconds = 1.0f / 60.0f) {
        input->Step(seconds);
        InputFeed::BeginFrame(seconds);
    }
    // SDL_Event is a union, so the coordinates must go into the member that matches the type. They
    // are window pixels with y pointing down.
    SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = button;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, not pixels. The touch device is the
    // same for every finger, so only the finger id tells them apart.
    SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        return e;
    }
    // The repeat count stays 0 from the zeroed event, which makes this a fresh press; tests of
    // held keys set it themselves.
    SDL_Event Key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        return e;
    }
    // The second argument is an axis or a button depending on the type, and the value counts only
    // for an axis. It must fit 16 signed bits, so full travel is about 32767 either way.
    SDL_Event Pad(Uint32 type, int what, int value) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_CONTROLLERAXISMOTION) {
            e.caxis.axis = static_cast<Uint8>(what);
            e.caxis.value = static_cast<Sint16>(value);
        } else {
            e.cbutton.button = static_cast<Uint8>(what);
        }
        return e;
    }
    SDL_Event WindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->id();
        e.window.event = static_cast<Uint8>(id);
        return e;
    }
    // Declared before the input so that plain destruction, too, would take the input down first.
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlInput> input;
};
} // namespace

TEST_F(SdlInputTest, TheMouseIsFingerZeroFromTheBottomLeft) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The window is 360 high and the engine counts from the bottom, so y is 360 - 50 = 310.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 310));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Send(Mouse(SDL_MOUSEMOTION, 120, 50));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::mousePosition(), Vector3(120, 310, 0));

    Send(Mouse(SDL_MOUSEBUTTONUP, 120, 50));
    Frame();
    // A released touch is still listed for the one frame that reports its end; by the next frame
    // it is gone, so the count of 0 below also covers the left button.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The right button is a button, not a finger.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(SdlInputTest, FingersGetTheLowestFreeNumberFromOne) {
    Send(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f));
    Send(Finger(SDL_FINGERDOWN, 1002, 0.1f, 0.9f));
    // What SDL makes of a touch for mouse-only programs is not a second finger.
    SDL_Event fake = Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    fake.button.which = SDL_TOUCH_MOUSEID;
    Send(fake);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // 0.5 of 640 is 320 across; 0.25 of 360 is 90 down from the top, so 270 up from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 270));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);

    Send(Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f));
    // The frame in between lets the lifted finger end, which frees its number 1 for the next one
    // to land.
    Frame();
    Send(Finger(SDL_FINGERDOWN, 1003, 0.7f, 0.5f));
    Send(Finger(SDL_FINGERMOTION, 9999, 0.7f, 0.5f)); // a finger never seen: ignored
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The list is not sorted by number: finger 2, still down, has moved up to index 0, and the
    // newcomer stands behind it with the freed number 1.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

// Orbiting the garage camera and picking paint read the pointer axes: a touchscreen finger has
// to move them as the mouse does, or a phone could not turn the car.
TEST_F(SdlInputTest, TheFirstFingerDrivesThePointerAndItsAxes) {
    Send(Mouse(SDL_MOUSEMOTION, 10, 10)); // the pointer was somewhere else
    Frame();
    Send(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(320, 180, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Landing is no movement: the jump from the old pointer place is not a drag.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    Send(Finger(SDL_FINGERMOTION, 1001, 0.6f, 0.4f));
    Send(Finger(SDL_FINGERDOWN, 1002, 0.1f, 0.1f)); // a second finger is no pointer
    Send(Finger(SDL_FINGERMOTION, 1002, 0.9f, 0.9f));
    Frame();
    // From 0.5 to 0.6 of 640 is 64 pixels right, and from 0.5 to 0.4 of 360 is 36 pixels up, which
    // counts as positive. Had the second finger been counted, its sweep of 0.8 of the window would
    // swamp both values.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 64 * Input::kMouseAxisScale, 1e-3f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), 36 * Input::kMouseAxisScale, 1e-3f);
    EXPECT_TRUE(Input::GetMouseButton(0));

    Send(Finger(SDL_FINGERUP, 1001, 0.6f, 0.4f));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The finger still down does not take over the pointer mid-gesture.
    Send(Finger(SDL_FINGERMOTION, 1002, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, TheWheelTurnsIntoScrollNotchesForOneFrame) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    Send(wheel);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    wheel.wheel.y = 1;
    Send(wheel);
    Frame();
    // Notches of one frame add up, and a flipped wheel counts the other way: 2 - 1 = 1.
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 1));
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(SdlInputTest, SteeringKeysEaseTheTiltAndReleaseToExactlyZero) {
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    const float first = Input::acceleration().x;
    EXPECT_LT(first, 0.0f);
    // One frame covers only part of the way to the full tilt of -0.5; a jump straight to the end
    // would fail here.
    EXPECT_GT(first, -0.5f);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_NEAR(Input::acceleration().x, -0.5f, 1e-3f);

    Send(Key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-3f);
    Send(Key(SDL_KEYUP, SDL_SCANCODE_D));
    for (int i = 0; i < 60; ++i)
        Frame();
    // Compared exactly, because easing that merely approached zero would leave a faint tilt
    // behind.
    EXPECT_EQ(Input::acceleration().x, 0.0f);

    // Level keys leave a tilt set elsewhere (the autopilot's) alone; a key takes over again.
    InputFeed::SetAcceleration({0.3f, 0, -1});
    Frame();
    EXPECT_EQ(Input::acceleration().x, 0.3f);
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    Frame();
    EXPECT_LT(Input::acceleration().x, 0.0f);
}

TEST_F(SdlInputTest, GamepadsPressTheGamesKeysAndSteerTheTilt) {
    struct Case {
        const char* name;
        Uint32 type;
        int what;
        // The axis value that counts as pressed; the button cases leave it at 0, since for them
        // the event type alone says down.
        int on;
        KeyCode key;
    };
    const Case cases[] = {
        {"stick left", SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, -32000,
         KeyCode::LeftArrow},
        {"stick right", SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 32000,
         KeyCode::RightArrow},
        {"right trigger", SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000,
         KeyCode::UpArrow},
        {"left trigger", SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000,
         KeyCode::DownArrow},
        {"A", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, 0, KeyCode::H},
        {"Start", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START, 0, KeyCode::Escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(Pad(c.type, c.what, c.on));
        Frame();
        EXPECT_TRUE(Input::GetKey(c.key));
        // A button is let go by an event type of its own, an axis by the same type with the value
        // back at 0.
        const Uint32 off =
            c.type == SDL_CONTROLLERBUTTONDOWN ? Uint32{SDL_CONTROLLERBUTTONUP} : c.type;
        Send(Pad(off, c.what, 0));
        Frame();
        EXPECT_FALSE(Input::GetKey(c.key));
    }
    // The stick is analogue for tilt steering: short of the key's travel it only tilts.
    Send(Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 13107));
    Frame();
    // 13107 of 32767 is 0.4 of the travel, and 0.4 of the 0.5 that the steering keys reach is 0.2.
    // It is there after a single frame, where a key would still be easing in.
    EXPECT_NEAR(Input::acceleration().x, 0.2f, 0.01f);
    EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
}

TEST_F(SdlInputTest, AKeyHeldByKeyboardAndPadStaysDownUntilBothLetGo) {
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_UP));
    Send(Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
    Frame();
    Send(Key(SDL_KEYUP, SDL_SCANCODE_UP));
    Frame();
    // The keyboard has let go but the trigger has not. Passing every release straight on would
    // drop the key here.
    EXPECT_TRUE(Input::GetKey(KeyCode::UpArrow));
    Send(Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow));
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfEverythingAndTellsTheGame) {
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Frame();
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Frame();
    EXPECT_FALSE(Application::isFocused());
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    // Canceled and not Ended, so that an interrupted touch can be told from a finger that was
    // really lifted.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Focus changes as the event is handled; no frame has to pass first.
    EXPECT_TRUE(Application::isFocused());
    // A key let go while away does not come back held.
    Send(Key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(SdlInputTest, TextIsTypedOnlyWhileTheGameWantsIt) {
    auto text = [](const char* typed) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", typed);
        return e;
    };
    SDL_Event held = Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    // SDL marks the presses it generates for a held key with a nonzero repeat.
    held.key.repeat = 1;

    // Poll is called here in place of Frame because it brings SDL's own text input in line with
    // what the game last asked for.
    input->Poll(1.0f / 60.0f);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "SDL's text input is on before anyone asked";
    Send(text("x"));
    Frame();
    EXPECT_EQ(Input::inputString(), "");

    Input::BeginTextInput();
    input->Poll(1.0f / 60.0f);
    EXPECT_TRUE(SDL_IsTextInputActive());
    Send(text("Zo\xC3\xAB"));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
    Send(held);
    Send(held);
    Frame();
    // One press and two repeats give three backspaces, placed after the text in the order the
    // events came. The two escaped bytes are a single UTF-8 character and must arrive unsplit.
    EXPECT_EQ(Input::inputString(), "Zo\xC3\xAB\b\b\b") << "each Backspace, held ones too";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));

    Input::EndTextInput();
    input->Poll(1.0f / 60.0f);
    EXPECT_FALSE(SDL_IsTextInputActive());
    Send(text("y"));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
    Frame();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(SdlInputTest, TheLoopsOwnKeysAndWindowEventsBecomeRequests) {
    EXPECT_TRUE(Send(Key(SDL_KEYDOWN, SDL_SCANCODE_F11)).toggleFullscreen);
    EXPECT_TRUE(Send(Key(SDL_KEYDOWN, SDL_SCANCODE_F12)).screenshot);
    SDL_Event repeat = Key(SDL_KEYDOWN, SDL_SCANCODE_F12);
    repeat.key.repeat = 1;
    // Holding the key down must give one picture, not one per repeat.
    EXPECT_FALSE(Send(repeat).screenshot);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(Send(quit).quit);
    EXPECT_TRUE(Send(WindowEvent(SDL_WINDOWEVENT_CLOSE)).quit);
    EXPECT_TRUE(Send(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)).resized);
}

TEST(SdlKeysTest, ScancodesMapToTheEnginesKeys) {
    // Both ends of the letters, digits and function keys are sampled. The digits need it most: SDL
    // numbers 0 after 9, so counting up from 0 would go wrong. Keypad Enter shares Return, and a
    // key the engine lacks gives None.
    const std::pair<SDL_Scancode, KeyCode> cases[] = {
        {SDL_SCANCODE_A, KeyCode::A},
        {SDL_SCANCODE_Z, KeyCode::Z},
        {SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_F1, KeyCode::F1},
        {SDL_SCANCODE_F12, KeyCode::F12},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
        {SDL_SCANCODE_CAPSLOCK, KeyCode::None},
    };
    for (auto [code, key] : cases)
        EXPECT_EQ(SdlInput::KeyFor(code), key) << code;
}

// A plain TEST, because the fixture would select the offscreen driver and the window would open
// after all.
TEST(SdlWindowTest, NoDisplaySaysHowToRunWithoutOne) {
    // Clear whatever points at a display.
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr), x11("DISPLAY", nullptr),
        wayland("WAYLAND_DISPLAY", nullptr);
    std::string error;
    auto window = SdlWindow::Open(WindowOptions{}, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(error, kNoDisplayMessage);
}

// The offscreen driver, like an X server without a window manager, carries out no full-screen
// request: SDL then reports the desktop's size while the window keeps its own. The game lays out
// for the window it really has, and the window comes back as it was.
TEST_F(SdlInputTest, FullScreenFollowsTheSizeTheWindowReallyHas) {
    const int asked = window->pixelWidth();
    ASSERT_EQ(asked, 640);
    // Two rounds, so that a size wrongly remembered from the first switch shows up in the second.
    for (bool on : {true, false, true, false}) {
        SCOPED_TRACE(on ? "full screen" : "windowed");
        window->SetFullscreen(on);
        // The flag follows the request even though the size does not change.
        EXPECT_EQ(window->fullscreen(), on);
        EXPECT_EQ(window->pixelWidth(), 640);
        EXPECT_EQ(window->pixelHeight(), 360);
        EXPECT_EQ(window->windowWidth(), 640);
        // The pointer maps onto the pixels the window has.
        EXPECT_EQ(input->ToScreen(320, 90), Vector2(320, 270));
    }
    // SDL is asked directly as well, so that the wrapper's own idea of the size is not the only
    // witness.
    int w = 0, h = 0;
    SDL_GetWindowSize(window->handle(), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
}
