/*
 * Answers game code's questions about input from the one State object that InputFeed fills. The
 * getters only read the fields published by InputFeed::BeginFrame, so they wait for nothing and
 * consume nothing: asking twice in a frame gives the same answer. The multi-touch and text-input
 * setters write their flags straight into that state, where the change shows at once.
 */
#include "platform/input/input.hpp"

#include "platform/input/input_state.hpp"

namespace InputDetail {
// Made on first use, so static initialisers in other units can feed or read input before main
// starts.
State& GetState() {
    static State state;
    return state;
}
} // namespace InputDetail

using InputDetail::GetState;

namespace {
bool ValidButton(int b) {
    return b >= 0 && b < InputDetail::kMouseButtons;
}
// Key 0 is refused along with numbers past the end. The callers test this before indexing, since
// the arrays do no bounds check of their own.
bool ValidKey(KeyCode k) {
    int i = static_cast<int>(k);
    return i > 0 && i < KeyCodeCount;
}
std::size_t Index(int i) {
    return static_cast<std::size_t>(i);
}
std::size_t Index(KeyCode k) {
    return static_cast<std::size_t>(k);
}
} // namespace

int Input::touchCount() {
    return static_cast<int>(GetState().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = GetState().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[Index(index)];
}

// The list behind this reference is rebuilt by the next BeginFrame; copy it to keep touches across
// frames.
const std::vector<Touch>& Input::touches() {
    return GetState().touches;
}

int Input::fingersDown() {
    int n = 0;
    for (const Touch& t : GetState().touches)
        n += t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    return n;
}

bool Input::multiTouchEnabled() {
    return GetState().multiTouch;
}
// Read when a queued touch-down is applied, so fingers already down stay tracked after it is
// switched off.
void Input::setMultiTouchEnabled(bool enabled) {
    GetState().multiTouch = enabled;
}

Vector3 Input::acceleration() {
    return GetState().acceleration;
}

float Input::GetAxis(const std::string& axisName) {
    // A move of 25 pixels to the right reads 2.5.
    if (axisName == "Mouse X") return GetState().mouseDelta.x * kMouseAxisScale;
    if (axisName == "Mouse Y") return GetState().mouseDelta.y * kMouseAxisScale;
    return 0.0f;
}

Vector2 Input::mouseScrollDelta() {
    return GetState().scrollDelta;
}

Vector3 Input::mousePosition() {
    Vector2 p = GetState().mousePosition;
    return {p.x, p.y, 0.0f};
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && GetState().buttons[Index(button)];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && GetState().buttonsDown[Index(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && GetState().buttonsUp[Index(button)];
}

bool Input::GetKey(KeyCode key) {
    return ValidKey(key) && GetState().keys[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && GetState().keysDown[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && GetState().keysUp[Index(key)];
}

const std::string& Input::inputString() {
    return GetState().text;
}
void Input::BeginTextInput() {
    GetState().textWanted = true;
}
void Input::EndTextInput() {
    GetState().textWanted = false;
}
bool Input::textInputWanted() {
    return GetState().textWanted;
}

bool Input::accelerometerPresent() {
    return GetState().accelerometer;
}
