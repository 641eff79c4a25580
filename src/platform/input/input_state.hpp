// Shared between Input (the reading side) and InputFeed (the feeding side). Not for game code.
#pragma once

#include "platform/input/input.hpp"
#include "platform/input/key_code.hpp"

#include <array>
#include <string>
#include <vector>

namespace InputDetail {

inline constexpr int kMouseButtons = 3;

struct Event {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseButton, Key };
    Kind kind;
    int id; // finger, button or key
    Vector2 position{0, 0};
    bool down = false;
};

struct Finger {
    Touch touch;
    Vector2 framePosition{0, 0}; // where it was at the end of the previous frame
    float lastChange = 0.0f;
    float beganAt = 0.0f;
    Vector2 beganPosition{0, 0};
};

struct State {
    // What readers see this frame.
    std::vector<Touch> touches;
    Vector3 acceleration{0, 0, 0};
    Vector2 mousePosition{0, 0};
    Vector2 mouseDelta{0, 0};
    Vector2 scrollDelta{0, 0};
    std::array<bool, kMouseButtons> buttons{}, buttonsDown{}, buttonsUp{};
    std::array<bool, KeyCodeCount> keys{}, keysDown{}, keysUp{};
    bool multiTouch = true;
    std::string text;
    bool textWanted = false;
    bool accelerometer = false;

    // What was fed since the last frame.
    std::vector<Event> queue;
    Vector3 fedAcceleration{0, 0, 0};
    bool mouseKnown = false;
    Vector2 fedMousePosition{0, 0};
    Vector2 fedMouseDelta{0, 0};
    Vector2 fedScroll{0, 0};
    std::string fedText;

    // Bookkeeping.
    std::vector<Finger> fingers;
    float clock = 0.0f;
    float lastTapEnd = -1e9f;
    Vector2 lastTapPosition{0, 0};
    int lastTapCount = 0;
};

State& GetState();

} // namespace InputDetail
