// Boxes in world space: the axis-aligned bounds of a collider and the turned box it really is.
#pragma once

#include "platform/math.hpp"

// An axis-aligned box given by its centre and half its size.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

// A box as the transform poses it: centre, rotation and half size along its own axes.
struct OrientedBox {
    Vector3 center{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 halfExtents{0, 0, 0};

    bool operator==(const OrientedBox&) const = default;
    // Not turned at all: the rotation's matrix is exactly the identity.
    bool upright() const {
        return rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w != 0;
    }
    // The smallest axis-aligned box around it.
    Bounds AxisAligned() const {
        // Most boxes are not turned; the sum below gives them exactly their half size anyway.
        if (upright()) return Bounds(center, halfExtents * 2.0f);
        glm::mat3 r = glm::mat3_cast(rotation);
        Vector3 e = glm::abs(r[0]) * halfExtents.x + glm::abs(r[1]) * halfExtents.y +
                    glm::abs(r[2]) * halfExtents.z;
        return Bounds(center, e * 2.0f);
    }
};
