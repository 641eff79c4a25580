#include "platform/backends/web/web_input.hpp"

#include "platform/application.hpp"
#include "platform/backends/web/web_window.hpp"
#include "platform/input.hpp"
#include "platform/input/input_feed.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

namespace {
constexpr const char* kCanvas = "#canvas";
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

WebInput* Self(void* user) {
    return static_cast<WebInput*>(user);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    return Self(user)->Touch(type, e);
}
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    return Self(user)->Mouse(type, e);
}
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    return Self(user)->KeyEvent(type, e);
}
EM_BOOL OnOrientation(int, const EmscriptenDeviceOrientationEvent* e, void* user) {
    Self(user)->Orientation(e->beta, e->gamma);
    return false;
}
EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    Self(user)->Focus(type == EMSCRIPTEN_EVENT_FOCUS);
    return false;
}
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    Self(user)->Focus(!e->hidden);
    return false;
}

// A touch device with orientation events is taken to have the sensor: browsers say no more
// until the first event, which may wait for a permission.
EM_JS(int, MayTilt, (),
      { return navigator.maxTouchPoints > 0 && typeof DeviceOrientationEvent != "undefined"; });

EM_JS(int, TextFieldFocused, (),
      { return document.activeElement && document.activeElement.id == "text"; });

// The page's hidden text field takes a phone's keyboard while the game wants text.
EM_JS(void, WantText, (int on), { Module.wantText(!!on); });

double ScreenAngle() {
    EmscriptenOrientationChangeEvent o{};
    if (emscripten_get_orientation_status(&o) != EMSCRIPTEN_RESULT_SUCCESS) return 0;
    return o.orientationAngle;
}
} // namespace

WebInput::WebInput(WebWindow& window) : m_window(window) {
    emscripten_set_touchstart_callback(kCanvas, this, true, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, true, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, true, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, true, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, true, OnMouse);
    // Moves and releases outside the canvas still belong to a press that began on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
    emscripten_set_deviceorientation_callback(this, true, OnOrientation);
    // Without capture: an element's own focus and blur (the text field's) are not the page's.
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, OnFocus);
    emscripten_set_visibilitychange_callback(this, true, OnVisibility);
}

WebInput::~WebInput() {
    emscripten_html5_remove_all_event_listeners();
}

KeyCode WebInput::KeyFor(const std::string& code) {
    auto offset = [](KeyCode first, int n) {
        return static_cast<KeyCode>(static_cast<int>(first) + n);
    };
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return offset(KeyCode::A, code[3] - 'A');
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9')
        return offset(KeyCode::Alpha0, code[5] - '0');
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        const int n = std::atoi(code.c_str() + 1);
        if (n >= 1 && n <= 12) return offset(KeyCode::F1, n - 1);
    }
    static const std::map<std::string, KeyCode> kNamed = {
        {"Space", KeyCode::Space},
        {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::Return},
        {"Escape", KeyCode::Escape},
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},
        {"ArrowLeft", KeyCode::LeftArrow},
        {"ArrowRight", KeyCode::RightArrow},
        {"ShiftLeft", KeyCode::LeftShift},
        {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftControl},
        {"ControlRight", KeyCode::RightControl},
        {"AltLeft", KeyCode::LeftAlt},
        {"AltRight", KeyCode::RightAlt},
    };
    const auto it = kNamed.find(code);
    return it == kNamed.end() ? KeyCode::None : it->second;
}

void WebInput::BeforeFrame() {
    if (!m_sensorTold) {
        InputFeed::SetAccelerometerPresent(MayTilt() != 0);
        m_sensorTold = true;
    }
    if (Input::textInputWanted() != m_textWanted) {
        m_textWanted = Input::textInputWanted();
        WantText(m_textWanted);
    }
}

void WebInput::Typed(const std::string& utf8) {
    if (Input::textInputWanted()) InputFeed::Text(utf8);
}

Vector3 WebInput::GravityFromOrientation(double beta, double gamma, double screenAngle) {
    // Gravity in the device's own frame (x to its right edge, y to its top, z out of the
    // screen), from the orientation's Z-X'-Y'' angles: lying face up it is (0, 0, -1).
    const double b = beta * kDegrees, g = gamma * kDegrees;
    const double x = std::sin(g) * std::cos(b);
    const double y = -std::sin(b);
    const double z = -std::cos(g) * std::cos(b);
    // Turned into the frame of the screen as shown: the page's rotation from the device's
    // natural orientation, counter-clockwise.
    const double a = screenAngle * kDegrees;
    return {static_cast<float>(x * std::cos(a) - y * std::sin(a)),
            static_cast<float>(x * std::sin(a) + y * std::cos(a)), static_cast<float>(z)};
}

Vector2 WebInput::ToScreen(double cssX, double cssY) const {
    const double sx = m_window.cssWidth() > 0 ? m_window.pixelWidth() / m_window.cssWidth() : 1;
    const double sy = m_window.cssHeight() > 0 ? m_window.pixelHeight() / m_window.cssHeight() : 1;
    return {static_cast<float>(cssX * sx), static_cast<float>(m_window.pixelHeight() - cssY * sy)};
}

int WebInput::FingerFor(long identifier, bool create) {
    if (auto it = m_fingers.find(identifier); it != m_fingers.end()) return it->second;
    if (!create) return -1;
    // The lowest free number from 1 (0 is the mouse), as phones number their fingers.
    int id = 1;
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& [_, used] : m_fingers)
            if (used == id) taken = true;
        if (taken) ++id;
    }
    m_fingers[identifier] = id;
    return id;
}

bool WebInput::Touch(int type, const void* event) {
    const auto* e = static_cast<const EmscriptenTouchEvent*>(event);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vector2 p = ToScreen(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
        const int finger = FingerFor(t.identifier, down);
        if (finger < 0) continue;
        if (down) {
            InputFeed::TouchDown(finger, p);
            // The first finger down while nothing else presses is the pointer, as a mouse.
            if (m_pointerFinger < 0 && !m_mouseDown) {
                m_pointerFinger = finger;
                InputFeed::MouseWarp(p);
                InputFeed::MouseButton(0, true);
            }
            continue;
        }
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            InputFeed::TouchMove(finger, p);
            if (finger == m_pointerFinger) InputFeed::MouseMove(p);
            continue;
        }
        if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
            InputFeed::TouchCancel(finger);
        else
            InputFeed::TouchUp(finger, p);
        if (finger == m_pointerFinger) {
            InputFeed::MouseMove(p);
            InputFeed::MouseButton(0, false);
            m_pointerFinger = -1;
        }
        m_fingers.erase(t.identifier);
    }
    // Handled here: no scrolling, zooming or mouse events made up from the touch.
    return true;
}

bool WebInput::Mouse(int type, const void* event) {
    const auto* e = static_cast<const EmscriptenMouseEvent*>(event);
    const Vector2 p = ToScreen(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        InputFeed::MouseMove(p);
        if (m_mouseDown) InputFeed::TouchMove(0, p);
        return false;
    }
    const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
    if (button < 0) return false;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (!down && button == 0 && !m_mouseDown) return false; // a press that began elsewhere
    InputFeed::MouseMove(p);
    InputFeed::MouseButton(button, down);
    if (button == 0 && down && !m_mouseDown) InputFeed::TouchDown(0, p);
    if (button == 0 && !down && m_mouseDown) InputFeed::TouchUp(0, p);
    if (button == 0) m_mouseDown = down;
    return down;
}

bool WebInput::KeyEvent(int type, const void* event) {
    const auto* e = static_cast<const EmscriptenKeyboardEvent*>(event);
    const KeyCode key = KeyFor(e->code);
    // Typed text: the key's character, or a Backspace (held ones repeat). The page's text
    // field, when it has the focus, hands its text over itself.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && Input::textInputWanted() && !e->ctrlKey &&
        !e->metaKey && !TextFieldFocused()) {
        const std::string typed = e->key;
        const bool character = !typed.empty() && typed.size() <= 4 &&
                               (static_cast<unsigned char>(typed[0]) >= 0x80 ||
                                (typed.size() == 1 && typed[0] >= 0x20));
        if (key == KeyCode::Backspace)
            InputFeed::Text("\b");
        else if (character)
            InputFeed::Text(typed);
    }
    // F11 and F12 stay the browser's (full screen, its tools).
    if (key == KeyCode::None || key == KeyCode::F11 || key == KeyCode::F12) return false;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    bool& held = m_held[static_cast<int>(key)];
    if (held != down) InputFeed::Key(key, down);
    held = down;
    // The game's keys do not scroll the page; with Ctrl or Meta the browser's own wins, and
    // the text field gets its characters.
    return !(e->ctrlKey || e->metaKey || TextFieldFocused());
}

void WebInput::Orientation(double beta, double gamma) {
    m_orientationSeen = true;
    InputFeed::SetAcceleration(GravityFromOrientation(beta, gamma, ScreenAngle()));
}

void WebInput::Focus(bool hasFocus) {
    if (!hasFocus) {
        // What was held when the page lost focus never reports its release.
        InputFeed::ReleaseAll();
        m_fingers.clear();
        m_pointerFinger = -1;
        m_mouseDown = false;
        for (bool& h : m_held)
            h = false;
    }
    Application::SetFocus(hasFocus);
}
