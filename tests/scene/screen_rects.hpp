// Screen rectangles in the layout tests' messages and their overlap.
#pragma once

#include "platform/math.hpp"

#include <string>

// "(x, y) WxH" in whole pixels.
inline std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " +
           std::to_string(static_cast<int>(r.y)) + ") " +
           std::to_string(static_cast<int>(r.width)) + "x" +
           std::to_string(static_cast<int>(r.height));
}

// Whether the two share any area.
inline bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}
