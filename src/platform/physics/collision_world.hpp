// What the physics world asks of a collision library: boxes that touch, and where a ray enters a
// box. No dynamics: boxes move only when told to. Which library is the program's choice (app/,
// the test harness): CollisionWorld::Use.
#pragma once

#include "platform/physics/bounds.hpp"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CollisionWorld {
public:
    virtual ~CollisionWorld() = default;

    // Adds a box and returns its id; the ids of removed boxes are handed out again.
    virtual int Add(const OrientedBox& box) = 0;
    virtual void Move(int id, const OrientedBox& box) = 0;
    virtual void Remove(int id) = 0;
    virtual int count() const = 0;

    // Where the ray from `origin` along the unit `direction` enters the box within `length`;
    // false when it misses, or starts inside the box.
    virtual bool RayEntersBox(const OrientedBox& box, const Vector3& origin,
                              const Vector3& direction, float length, float& distance,
                              Vector3& normal) const = 0;

    // Finds the pairs touching now and appends them as (lower id, higher id).
    virtual void Contacts(std::vector<std::pair<int, int>>& out) = 0;

    using Maker = std::function<std::unique_ptr<CollisionWorld>()>;
    // Chosen once by the program, before the first scene.
    static void Use(Maker maker);
    // A new world of the chosen kind; one that holds boxes but never meets anything (and a
    // wiring fault said) when none was chosen.
    static std::unique_ptr<CollisionWorld> Make();
};
