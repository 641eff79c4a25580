// Clips what lies below an element to the element's own rectangle: children outside it are
// not drawn (those across its edge are cut at the edge) and presses outside it miss them. A
// scrolling strip of buttons inside a band uses it.
#pragma once

#include "platform/math.hpp"
#include "platform/scene/component.hpp"

#include <optional>

class Transform;

class RectMask2D : public ComponentOf<RectMask2D> {
public:
    // The screen rectangle (pixels, origin bottom left) that the masks above `element` leave
    // it, or none when no mask lies above it. An element under nested masks gets their
    // overlap, which may be empty.
    static std::optional<Rect> ClipFor(const Transform* element);
};
