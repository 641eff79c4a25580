// An axis-aligned box: centre and half-size.
#pragma once

#include "platform/math.hpp"

// Stores a box as centre and half-size and works out its corners when asked; growing it goes
// through the corners and back. A box centred on x = 0 with size 2 spans -1 to 1; including x = 3
// makes the centre 1 and the half-size 2. A default box is a point at the origin, so growing one
// keeps the origin inside.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Bounds() = default;
    // From the centre and the full size.
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    bool operator==(const Bounds&) const = default;

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Expects lo <= hi on each axis; otherwise the half-size turns negative.
    void SetMinMax(const Vector3& lo, const Vector3& hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    // Grows to include the point.
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
    }
    // Inclusive of the faces.
    bool Contains(const Vector3& p) const {
        return glm::all(glm::greaterThanEqual(p, min())) && glm::all(glm::lessThanEqual(p, max()));
    }
    // The ranges must meet on all three axes; boxes that only share a face count as meeting.
    bool Intersects(const Bounds& b) const {
        return glm::all(glm::lessThanEqual(min(), b.max())) &&
               glm::all(glm::greaterThanEqual(max(), b.min()));
    }
};
