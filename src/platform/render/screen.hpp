// The size of the window (or the headless frame) in pixels, set by the backend.
#pragma once

class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    // Pixels per inch as the display reports it.
    static float dpi() { return s_dpi; }
    // What the game asks for; the desktop backend applies it.
    static bool fullScreen() { return s_fullScreen; }
    static void setFullScreen(bool on) { s_fullScreen = on; }

    // Engine side. Sizes below 1 (a minimised window) are kept at 1 so aspect ratios stay
    // finite; a dpi that is not positive keeps the previous value.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Back to 1920x1080 at 96 dpi, windowed (tests).
    static void Reset();

private:
    static inline int s_width = 1920;
    static inline int s_height = 1080;
    static inline float s_dpi = 96.0f;
    static inline bool s_fullScreen = false;
};
