// The engine side of Input: a backend (or a test) reports what happened, and the engine loop
// calls BeginFrame once per frame before Update to turn it into that frame's input.
//
// Rules BeginFrame applies to what was fed since the previous frame, in the order it was fed:
// - A finger that went down shows Began this frame (at its latest position, delta zero).
// - A finger already down shows Moved if its position changed since the previous frame
//   (deltaPosition says by how much), Stationary otherwise.
// - A finger that went up shows Ended (cancelled: Canceled) this frame and is gone the next.
// - A finger that went down and up between two frames shows Began this frame and Ended the
//   next, so that every touch is seen beginning. In general, anything fed for a finger, button
//   or key after the change that ends its frame waits for the next frame: a button pressed
//   and released between two frames is Down in one frame and Up in the next.
// - Moves, ups and cancels of a finger that is not down are ignored; a second down of a
//   finger that is down counts as a move.
// - Mouse and touches are separate: a desktop backend that lets the mouse act as a finger
//   feeds both.
#pragma once

#include "platform/input/key_code.hpp"
#include "platform/math.hpp"

#include <functional>
#include <string>

// One call of the feed, as a recording keeps it and plays it back.
struct FedInput {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Acceleration,
        MouseMove,
        MouseButton,
        Key,
        ReleaseAll,
        Text,          // one character: id is its code point (8 for Backspace)
        Accelerometer, // down: the device has one
    };
    Kind kind = Kind::TouchDown;
    int id = 0;             // finger, button or key
    Vector3 value{0, 0, 0}; // position (x, y) or acceleration
    bool down = false;      // button and key
};

class InputFeed {
public:
    static void TouchDown(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void TouchCancel(int fingerId);
    static void SetAcceleration(const Vector3& acceleration);
    // The first position reported after a Reset only places the pointer, without movement.
    static void MouseMove(Vector2 position);
    // Places the pointer without movement (a finger that goes down somewhere new).
    static void MouseWarp(Vector2 position);
    // Wheel notches: +y away from the player.
    static void MouseScroll(Vector2 notches);
    static void MouseButton(int button, bool down);
    static void Key(KeyCode key, bool down);
    // Text typed, UTF-8 ("\b" for a Backspace); it reaches Input::inputString in the next
    // frame. Characters below space other than Backspace, and bytes that are not UTF-8, are
    // dropped.
    static void Text(const std::string& utf8);
    // Whether the device has an accelerometer; a backend says so before the first frame.
    static void SetAccelerometerPresent(bool present);
    // Lets go of everything (focus lost): cancels every finger, releases buttons and keys.
    static void ReleaseAll();

    // Turns what was fed into this frame's input. frameSeconds (unscaled) times the touches'
    // deltaTime and taps; without it the time of the last frame is used.
    static void BeginFrame();
    static void BeginFrame(float frameSeconds);

    // Everything back to the start: no touches, nothing held, nothing pending (tests).
    static void Reset();

    // Sees every call fed from now on, as it is made (ReleaseAll once, not what it releases);
    // null stops. Input recordings are made this way.
    using Tap = std::function<void(const FedInput&)>;
    static void SetTap(Tap tap);
    // Makes the call `input` describes: a recording played back.
    static void Feed(const FedInput& input);
};
