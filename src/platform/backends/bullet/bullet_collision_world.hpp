// Boxes for the contact pass, met by Bullet's exact box-box test, and Bullet's exact ray test on
// a box. No dynamics: boxes move only when told to. Bullet itself stays inside the .cpp.
#pragma once

#include "platform/physics/bounds.hpp"

#include <memory>
#include <utility>
#include <vector>

class BulletCollisionWorld {
public:
    // Contact points this close (or overlapping) make a pair touch.
    static constexpr float kTouchDistance = 0.001f;

    BulletCollisionWorld();
    ~BulletCollisionWorld();
    BulletCollisionWorld(const BulletCollisionWorld&) = delete;
    BulletCollisionWorld& operator=(const BulletCollisionWorld&) = delete;

    // Adds a box and returns its id; the ids of removed boxes are handed out again.
    int Add(const OrientedBox& box);
    void Move(int id, const OrientedBox& box);
    void Remove(int id);
    int count() const;

    // Where the ray from `origin` along the unit `direction` enters the box within `length`;
    // false when it misses, or starts inside the box.
    static bool RayEntersBox(const OrientedBox& box, const Vector3& origin,
                             const Vector3& direction, float length, float& distance,
                             Vector3& normal);

    // Finds the pairs touching now and appends them as (lower id, higher id).
    void Contacts(std::vector<std::pair<int, int>>& out);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
