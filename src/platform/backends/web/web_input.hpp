// The browser's events into the engine: touches (every finger, the first also as the pointer),
// the mouse as finger 0, keys, the device's orientation as the accelerometer, and focus.
#pragma once

#include "platform/input/key_code.hpp"
#include "platform/math.hpp"

#include <map>
#include <optional>
#include <string>

class WebWindow;

class WebInput {
public:
    // Listens on the page's canvas and window from now on.
    explicit WebInput(WebWindow& window);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // The engine's key for a KeyboardEvent.code ("KeyA", "ArrowLeft"); None when unknown.
    static KeyCode KeyFor(const std::string& code);
    // Gravity in units of g in the frame of the screen as shown, from a deviceorientation
    // event's beta and gamma (degrees) and the screen's rotation (degrees): the engine's
    // acceleration, where tilting right gives +x.
    static Vector3 GravityFromOrientation(double beta, double gamma, double screenAngle);

    bool hasOrientation() const { return m_orientationSeen; }

    // Before each frame: says once whether the device can tilt-steer (the game's default
    // steering depends on it), and follows the game's wish for text (a phone's keyboard).
    void BeforeFrame();
    // Text typed into the page's text field (a phone's keyboard), when the game wants text.
    static void Typed(const std::string& utf8);

    // Event handlers (called by the browser's callbacks).
    bool Touch(int type, const void* event);
    bool Mouse(int type, const void* event);
    bool KeyEvent(int type, const void* event);
    void Orientation(double beta, double gamma);
    void Focus(bool hasFocus);

private:
    Vector2 ToScreen(double cssX, double cssY) const;
    int FingerFor(long identifier, bool create);

    WebWindow& m_window;
    std::map<long, int> m_fingers; // by Touch.identifier
    int m_pointerFinger = -1;      // the finger acting as the pointer, or -1
    bool m_mouseDown = false;
    bool m_orientationSeen = false;
    bool m_sensorTold = false;
    bool m_textWanted = false;
    bool m_held[KeyCodeCount] = {};
};
