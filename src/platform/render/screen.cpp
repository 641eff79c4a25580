/*
 * Updates the shared screen state, clamping sizes and ignoring a NaN, infinite or non-positive
 * dpi.
 */
#include "platform/render/screen.hpp"

#include <algorithm>
#include <cmath>

void Screen::SetSize(int width, int height) {
    s_width = std::max(1, width);
    s_height = std::max(1, height);
}

void Screen::SetDpi(float dpi) {
    if (std::isfinite(dpi) && dpi > 0.0f) s_dpi = dpi;
}

void Screen::Reset() {
    s_width = 1920;
    s_height = 1080;
    s_dpi = 96.0f;
    s_fullScreen = false;
}
