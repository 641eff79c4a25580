// SDL's events into the engine: keys, the mouse as finger 0 (its wheel as scroll notches),
// touchscreen fingers (the first of them also drives the pointer, as the mouse does), gamepads and
// the accelerometer, and text typed while the game wants it, into the Input feed; focus into
// Application; and what the desktop loop itself acts on (quit, F11, F12, resizes).
//
// Without a real accelerometer one is emulated: Left/Right (or A/D) ease its x toward -0.5 or
// +0.5 and back to 0 on release, and a gamepad's left stick sets it directly. Gamepads also
// press keys, so the game reads one set of controls: the stick or the d-pad press Left/Right,
// the right trigger Up, the left trigger Down, A the horn (H), Start Escape.
#pragma once

#include "platform/input/key_code.hpp"
#include "platform/math.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>

union SDL_Event;
class SdlWindow;

class SdlInput {
public:
    // What the events of a frame ask of the desktop loop.
    struct Requests {
        bool quit = false;
        bool toggleFullscreen = false;
        bool screenshot = false;
        bool resized = false;
    };

    // Opens the gamepads and the accelerometer that are present.
    explicit SdlInput(SdlWindow& window);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Takes every pending SDL event, then moves the emulated accelerometer on by the frame.
    // Before that, SDL's text input follows what the game wants (Input::BeginTextInput).
    Requests Poll(float frameSeconds);
    // Takes every pending SDL event for the loop's own requests only (quit, F11, F12,
    // resizes): nothing reaches the game, which a recording is driving.
    Requests PollRequests();
    // One event (Poll's step; tests feed events through it).
    void Handle(const SDL_Event& event, Requests& requests);
    // Eases the emulated accelerometer and feeds the acceleration of the frame.
    void Step(float frameSeconds);

    // The engine's key for an SDL scancode; None for keys the game does not know.
    static KeyCode KeyFor(int scancode);
    // Window coordinates (y down) to screen pixels (origin bottom left, y up).
    Vector2 ToScreen(float windowX, float windowY) const;

    bool hasAccelerometer() const { return m_sensor != nullptr; }
    float emulatedTilt() const { return m_tilt; }

private:
    enum class Source { Keyboard = 0, Pad = 1 };
    void SetKey(KeyCode key, Source source, bool down);
    void PadAxis(int axis, int value);
    void PadButton(int button, bool down);
    void OpenPad(int deviceIndex);
    int FingerFor(std::int64_t touchId, std::int64_t fingerId, bool create);
    void PointerFinger(std::uint32_t sdlEventType, int finger, Vector2 screenPos);
    void FollowTextInput();

    SdlWindow& m_window;
    void* m_sensor = nullptr;
    std::map<std::int32_t, void*> m_pads; // by joystick instance id
    std::array<std::array<bool, 2>, KeyCodeCount> m_held{};
    std::map<std::pair<std::int64_t, std::int64_t>, int> m_fingers;
    bool m_mouseDown = false;
    int m_pointerFinger = -1; // the finger acting as the pointer, or -1
    float m_tilt = 0.0f;
    float m_stick = 0.0f;
    Vector3 m_sensorValue{0, 0, 0};
    bool m_sensorSeen = false;
    std::optional<Vector3> m_tiltWritten; // the last acceleration this input wrote
};
