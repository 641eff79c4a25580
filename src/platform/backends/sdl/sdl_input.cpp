/*
 * Turns SDL events and held controls into the game's keys, touches, pointer and tilt, and passes
 * them on through InputFeed. Poll is the full path for a frame: it matches SDL's text input to
 * what the game wants, drains the event queue through Handle, then has Step work out the tilt from
 * what is held. PollRequests drains the same queue but keeps just the window's requests, so events
 * taken by one never reach the other. Keyboard and pad share m_held, so a key has one state for
 * the game whichever of them presses it.
 */
#include "platform/backends/sdl/sdl_input.hpp"

#include "platform/application.hpp"
#include "platform/backends/sdl/sdl_window.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_feed.hpp"

#include <SDL.h>

#include <cmath>

namespace {
// The emulated tilt of a held steering key, and how fast it eases there (per second). Let go,
// it comes back to level within a couple of frames: the car steers for as long as the tilt is
// off level, and a slower return carried it on across a whole lane.
constexpr float kKeyTilt = 0.5f;
// The share of the remaining gap closed per second: a frame of 1/60 s closes about 0.13 of it.
constexpr float kTiltEase = 8.0f;
// A constant speed, unlike the easing: at 60 frames a second each step is 0.33, so 0.5 goes to
// 0.17 and then to 0.
constexpr float kTiltLevelling = 20.0f; // tilt per second
// Stick travel ignored around the centre, and the travel that presses a steering key (with a
// little hysteresis so a stick held near the threshold does not chatter).
constexpr float kStickDeadZone = 0.15f;
constexpr float kStickPress = 0.5f;
constexpr float kStickRelease = 0.35f;
constexpr float kTriggerPress = 0.3f;
constexpr float kTriggerRelease = 0.2f;

// Buttons other than these three give -1, on which Handle ignores the event.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}
} // namespace

// Scancodes name places on the keyboard, not letters, so A and D steer from the same spot on any
// layout. The ranges rely on both enumerations running in the same order: the scancode three after
// A gives the KeyCode three after A. SDL puts 0 after 9, so 0 has its own case below.
KeyCode SdlInput::KeyFor(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) +
                                    (scancode - SDL_SCANCODE_1));
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (scancode - SDL_SCANCODE_F1));
    switch (scancode) {
    case SDL_SCANCODE_0:
        return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE:
        return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
    // Android's Back button arrives as this scancode and so acts as Escape.
    case SDL_SCANCODE_AC_BACK:
        return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE:
        return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
        return KeyCode::Tab;
    case SDL_SCANCODE_UP:
        return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
        return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
        return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return KeyCode::RightArrow;
    case SDL_SCANCODE_LSHIFT:
        return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
        return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
        return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

SdlInput::SdlInput(SdlWindow& window) : m_window(window) {
    // Gamepads already plugged in arrive as "added" events on the first poll.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Takes the first accelerometer that opens. Without one the tilt comes from the keys and the
    // stick alone.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                m_sensor = SDL_SensorOpen(i);
                if (m_sensor) break;
            }
    }
    // SDL starts with text input on; characters flow only while the game asks for them.
    SDL_StopTextInput();
}

SdlInput::~SdlInput() {
    // Pads and sensor are closed before their subsystems shut down, while the handles are still
    // valid.
    for (auto& [_, pad] : m_pads)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    if (m_sensor) SDL_SensorClose(static_cast<SDL_Sensor*>(m_sensor));
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// SDL counts window units from the top left with y down; the game counts pixels from the bottom
// left with y up. In an 800x600 window drawn at 1600x1200 pixels, (100, 50) becomes (200, 1100). A
// window of zero size uses a scale of 1 to avoid dividing by zero.
Vector2 SdlInput::ToScreen(float windowX, float windowY) const {
    const float sx = m_window.windowWidth() > 0
                         ? static_cast<float>(m_window.pixelWidth()) / m_window.windowWidth()
                         : 1.0f;
    const float sy = m_window.windowHeight() > 0
                         ? static_cast<float>(m_window.pixelHeight()) / m_window.windowHeight()
                         : 1.0f;
    return {windowX * sx, static_cast<float>(m_window.pixelHeight()) - windowY * sy};
}

// Each key has one slot for the keyboard and one for the pad, and the game hears only when the two
// together change. With Left held on both, letting go of one sends nothing; the second release
// sends the key up.
void SdlInput::SetKey(KeyCode key, Source source, bool down) {
    if (key == KeyCode::None) return;
    auto& held = m_held[static_cast<size_t>(key)];
    const bool before = held[0] || held[1];
    held[static_cast<size_t>(source)] = down;
    const bool after = held[0] || held[1];
    if (before != after) InputFeed::Key(key, after);
}

int SdlInput::FingerFor(std::int64_t touchId, std::int64_t fingerId, bool create) {
    const auto key = std::make_pair(touchId, fingerId);
    if (auto it = m_fingers.find(key); it != m_fingers.end()) return it->second;
    // A move or lift of an unknown finger gives -1 and is dropped. This happens to a finger that
    // was down when losing focus emptied m_fingers.
    if (!create) return -1;
    // The lowest free number from 1 (0 is the mouse), as phones number their fingers.
    int id = 1;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [_, used] : m_fingers)
            taken = taken || used == id;
        // Leaving here skips the loop's ++id, so the free number itself is kept: with 1 and 3 in
        // use, 1 is taken, 2 is free and 2 is returned.
        if (!taken) break;
    }
    m_fingers[key] = id;
    return id;
}

// The first finger down while nothing else presses is the pointer, as the mouse would be: it
// moves the pointer (and so the "Mouse X"/"Mouse Y" axes) and holds the left button.
void SdlInput::PointerFinger(std::uint32_t type, int finger, Vector2 p) {
    if (type == SDL_FINGERDOWN) {
        if (m_pointerFinger >= 0 || m_mouseDown) return;
        m_pointerFinger = finger;
        // A finger lands where it lands: the pointer jumps there without a movement.
        InputFeed::MouseWarp(p);
        InputFeed::MouseButton(0, true);
        return;
    }
    // Finger numbers start at 1, so none matches the -1 that means no pointer finger.
    if (finger != m_pointerFinger) return;
    // The move comes before the release, so the button goes up where the finger left the screen.
    InputFeed::MouseMove(p);
    if (type == SDL_FINGERUP) {
        InputFeed::MouseButton(0, false);
        m_pointerFinger = -1;
    }
}

void SdlInput::OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // Pads are kept by instance id because device indexes shift as pads come and go, and the
    // removal event carries this id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // Opening an open pad again gives the same handle with one more reference, so the extra
    // reference is returned here.
    if (m_pads.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    m_pads[id] = pad;
}

void SdlInput::PadAxis(int axis, int value) {
    // The axis runs from -32768 to 32767, so the lowest value would come out just under -1 without
    // the clamp.
    const float v = std::fmax(-1.0f, std::fmin(1.0f, static_cast<float>(value) / 32767.0f));
    // Between the two thresholds the key stays as it was: a stick at 0.45 keeps Left or Right held
    // after 0.6, but does not press it on the way up from 0.2.
    auto press = [&](KeyCode key, bool beyond, bool within) {
        const bool held = m_held[static_cast<size_t>(key)][1];
        if (!held && beyond)
            SetKey(key, Source::Pad, true);
        else if (held && within)
            SetKey(key, Source::Pad, false);
    };
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        // Step turns this analogue value into tilt, while the arrow presses below serve whatever
        // reads keys. Travel past the dead zone is not rescaled: 0.14 gives 0 and 0.2 stays 0.2.
        m_stick = std::fabs(v) < kStickDeadZone ? 0.0f : v;
        press(KeyCode::LeftArrow, v<-kStickPress, v> - kStickRelease);
        press(KeyCode::RightArrow, v > kStickPress, v < kStickRelease);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        press(KeyCode::UpArrow, v > kTriggerPress, v < kTriggerRelease);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        press(KeyCode::DownArrow, v > kTriggerPress, v < kTriggerRelease);
        break;
    default:
        break;
    }
}

void SdlInput::PadButton(int button, bool down) {
    switch (button) {
    // A sounds the horn while driving and presses the focused button on the menus.
    case SDL_CONTROLLER_BUTTON_A:
        SetKey(KeyCode::H, Source::Pad, down);
        SetKey(KeyCode::Return, Source::Pad, down);
        break;
    case SDL_CONTROLLER_BUTTON_B:
        SetKey(KeyCode::Escape, Source::Pad, down);
        break;
    case SDL_CONTROLLER_BUTTON_START:
        SetKey(KeyCode::Escape, Source::Pad, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        SetKey(KeyCode::LeftArrow, Source::Pad, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        SetKey(KeyCode::RightArrow, Source::Pad, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        SetKey(KeyCode::UpArrow, Source::Pad, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        SetKey(KeyCode::DownArrow, Source::Pad, down);
        break;
    default:
        break;
    }
}

void SdlInput::Handle(const SDL_Event& e, Requests& r) {
    switch (e.type) {
    case SDL_QUIT:
        r.quit = true;
        break;
    case SDL_WINDOWEVENT:
        // Events of other windows must not change this window's focus or size.
        if (e.window.windowID != m_window.id()) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Application::SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Nothing stays held while the game cannot see it being let go.
            InputFeed::ReleaseAll();
            // Our own record is cleared along with the game's. A key left marked as held here
            // would make SetKey see no change at the next press, and the game would miss it.
            m_held = {};
            m_fingers.clear();
            m_mouseDown = false;
            m_pointerFinger = -1;
            m_stick = 0;
            Application::SetFocus(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            // ToScreen and the finger positions scale by these sizes, so they are refreshed before
            // the next event in the queue is placed.
            m_window.RefreshSize();
            r.resized = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            r.quit = true;
            break;
        default:
            break;
        }
        break;
    case SDL_TEXTINPUT:
        if (Input::textInputWanted()) InputFeed::Text(e.text.text);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held Backspace repeats while text is typed.
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE &&
            Input::textInputWanted())
            InputFeed::Text("\b");
        // Other repeats stop here, so holding F11 switches full screen once, not over and over.
        if (e.key.repeat) break;
        const bool down = e.type == SDL_KEYDOWN;
        const KeyCode key = KeyFor(e.key.keysym.scancode);
        if (down && key == KeyCode::F11) r.toggleFullscreen = true;
        if (down && key == KeyCode::F12) r.screenshot = true;
        SetKey(key, Source::Keyboard, down);
        break;
    }
    case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches. The finger events already cover those, and
        // taking both would count each touch twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        {
            const Vector2 p =
                ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            InputFeed::MouseMove(p);
            if (m_mouseDown) InputFeed::TouchMove(0, p);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const int b = MouseButtonIndex(e.button.button);
        if (b < 0) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const Vector2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // The pointer moves first, so the press or release happens at the event's own position.
        InputFeed::MouseMove(p);
        InputFeed::MouseButton(b, down);
        // The left button is finger 0.
        if (b == 0 && down && !m_mouseDown) InputFeed::TouchDown(0, p);
        // m_mouseDown tells whether finger 0 was put down, so a release that follows a loss of
        // focus does not lift a touch that has already ended.
        if (b == 0 && !down && m_mouseDown) InputFeed::TouchUp(0, p);
        if (b == 0) m_mouseDown = down;
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const bool isDown = e.type == SDL_FINGERDOWN;
        const int id = FingerFor(e.tfinger.touchId, e.tfinger.fingerId, isDown);
        if (id < 0) break;
        // Touch positions run from 0 to 1 from the top left, whatever the window's size: y 0.25 in
        // a window 1000 pixels high becomes 750 from the bottom.
        const Vector2 p(e.tfinger.x * static_cast<float>(m_window.pixelWidth()),
                        (1.0f - e.tfinger.y) * static_cast<float>(m_window.pixelHeight()));
        if (isDown)
            InputFeed::TouchDown(id, p);
        else if (e.type == SDL_FINGERMOTION)
            InputFeed::TouchMove(id, p);
        else {
            InputFeed::TouchUp(id, p);
            // The number is free for the next finger from here; id is a copy, so PointerFinger can
            // still compare it.
            m_fingers.erase({e.tfinger.touchId, e.tfinger.fingerId});
        }
        PointerFinger(e.type, id, p);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // With reversed scrolling SDL delivers negated values and marks them as flipped; the
        // factor turns them back.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        InputFeed::MouseScroll(
            Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        OpenPad(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = m_pads.find(e.cdevice.which); it != m_pads.end()) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            m_pads.erase(it);
            // An unplugged pad sends no releases, so its keys are let go here. Keys also held on
            // the keyboard stay down. All pads share one slot, so this also releases what another
            // pad holds.
            for (int k = 0; k < KeyCodeCount; ++k)
                SetKey(static_cast<KeyCode>(k), Source::Pad, false);
            m_stick = 0;
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        PadAxis(e.caxis.axis, e.caxis.value);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        PadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_SENSORUPDATE:
        // SDL gives the reaction to gravity in m/s^2 (+z lying face up); the engine gives
        // gravity's direction in units of g, so tilting right is positive x.
        m_sensorValue =
            -Vector3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) / SDL_STANDARD_GRAVITY;
        m_sensorSeen = true;
        break;
    default:
        break;
    }
}

// Keys come before the stick, and the stick before the sensor. It must run after the frame's
// events, so that a key pressed in this frame already steers in it.
void SdlInput::Step(float frameSeconds) {
    // Reads the keyboard's slot alone. Arrow presses made by the stick would otherwise count as
    // keys and replace its analogue value with the full key tilt.
    auto held = [&](KeyCode k) { return m_held[static_cast<size_t>(k)][0]; };
    const bool left = held(KeyCode::LeftArrow) || held(KeyCode::A);
    const bool right = held(KeyCode::RightArrow) || held(KeyCode::D);
    // Left and right together cancel out and count as no key.
    const bool keys = left != right;
    float target = 0.0f;
    if (keys)
        target = right ? kKeyTilt : -kKeyTilt;
    else if (m_stick != 0.0f)
        target = m_stick * kKeyTilt;
    // A negative frame time would push the tilt away from its target.
    const float dt = std::fmax(0.0f, frameSeconds);
    if (m_stick != 0.0f && !keys) {
        m_tilt = target; // a stick is already analogue
    } else if (target == 0.0f) {
        // The game's neutral is exactly zero.
        const float step = kTiltLevelling * dt;
        // The last step lands on zero instead of passing it, which would make the tilt swing from
        // side to side.
        m_tilt = std::fabs(m_tilt) <= step ? 0.0f : m_tilt - std::copysign(step, m_tilt);
    } else {
        // The cap matters on long frames: after 0.5 s the factor would be 4 and overshoot, but at
        // 1 the tilt lands on the target. From level, a frame of 1/60 s moves it to about 0.07.
        m_tilt += (target - m_tilt) * std::fmin(1.0f, kTiltEase * dt);
    }
    // The sensor counts only once the emulated tilt is back to zero, so the two are never mixed.
    // Both agree on level: a device lying face up reads about (0, 0, -1), the same as the vector
    // built from a zero tilt.
    const Vector3 tilt = m_sensorSeen && !keys && m_stick == 0.0f && m_tilt == 0.0f
                             ? m_sensorValue
                             : Vector3(m_tilt, 0.0f, -1.0f);
    // Only a change is written: a tilt that another source set (the autopilot's) stands until
    // the keys, the stick or the sensor move.
    if (!m_tiltWritten || tilt != *m_tiltWritten) {
        InputFeed::SetAcceleration(tilt);
        m_tiltWritten = tilt;
    }
}

// Nothing goes to InputFeed from here, so the game sees no keys or touches, and Escape asks to
// quit instead of reaching it as a key.
SdlInput::Requests SdlInput::PollRequests() {
    Requests r;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) r.quit = true;
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == m_window.id()) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) r.quit = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                m_window.RefreshSize();
                r.resized = true;
            }
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const KeyCode key = KeyFor(e.key.keysym.scancode);
            // The or keeps a request made by an earlier event in the same drain; a plain
            // assignment would let the next key press erase it.
            r.toggleFullscreen = r.toggleFullscreen || key == KeyCode::F11;
            r.screenshot = r.screenshot || key == KeyCode::F12;
            r.quit = r.quit || key == KeyCode::Escape;
        }
    }
    return r;
}

// Compares with SDL's own state, so start and stop are called only on a change. On phones,
// starting text input also brings up the on-screen keyboard.
void SdlInput::FollowTextInput() {
    const bool wanted = Input::textInputWanted();
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

SdlInput::Requests SdlInput::Poll(float frameSeconds) {
    Requests r;
    // Runs before the queue is drained, so typing follows what the game asked for up to the last
    // frame.
    FollowTextInput();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle(e, r);
    Step(frameSeconds);
    return r;
}
