// What the player does this frame: touches, the accelerometer, the pointer, the keys and the
// text typed.
// Read by game code; filled by a backend (or a test) through InputFeed, and changes only at
// InputFeed::BeginFrame, so every reader in a frame sees the same values.
//
// Positions are pixels with the origin at the BOTTOM LEFT of the screen, y upward.
#pragma once

#include "platform/input/key_code.hpp"
#include "platform/math.hpp"

#include <string>
#include <vector>

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = -1;
    Vector2 position{0, 0};
    // Movement since the previous frame; zero in the frame the touch began.
    Vector2 deltaPosition{0, 0};
    // Seconds since this touch last changed (0 in the frame it began).
    float deltaTime = 0.0f;
    // 1 for a first tap, 2 for a quick second tap near the first, and so on.
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Canceled;
};

class Input {
public:
    // Pointer movement in pixels times this gives the "Mouse X" and "Mouse Y" axes.
    static constexpr float kMouseAxisScale = 0.1f;

    // Touches of this frame, in the order their fingers went down. A touch that ended or was
    // cancelled is still listed (and counted) in that one frame.
    static int touchCount();
    // An index out of range yields a touch with fingerId -1 and phase Canceled.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // Fingers on the screen this frame: the touches listed less those that ended or were
    // cancelled in it.
    static int fingersDown();
    // With it off, a finger that goes down while another one touches is ignored.
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);

    // Device acceleration in units of gravity, held in landscape: tilting right gives
    // positive x.
    static Vector3 acceleration();

    // "Mouse X" and "Mouse Y": the pointer's movement this frame in pixels times
    // kMouseAxisScale (right and up are positive). Any other name reads 0.
    static float GetAxis(const std::string& axisName);

    // Wheel notches turned this frame: +y away from the player, +x to the right.
    static Vector2 mouseScrollDelta();

    // Pointer position, z always 0.
    static Vector3 mousePosition();
    // Buttons 0 (left), 1 (right) and 2 (middle); other numbers read false. Down and Up are
    // true in exactly one frame each.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Text typed this frame, UTF-8, in order. Each Backspace typed (held ones repeat) is a
    // '\b'. Only fed while the game wants text: between BeginTextInput and EndTextInput the
    // platform takes the keyboard's characters (and shows its on-screen keyboard, if any).
    static const std::string& inputString();
    static void BeginTextInput();
    static void EndTextInput();
    static bool textInputWanted();

    // Whether the device has an accelerometer (a backend that opened one says so).
    static bool accelerometerPresent();
};
