// Boxes in a Bullet collision world: broadphase culling for ray queries and the contact pass.
// No dynamics: boxes move only when told to. Bullet itself stays inside the .cpp.
#pragma once

#include "platform/physics/bounds.hpp"

#include <memory>
#include <utility>
#include <vector>

class BulletCollisionWorld {
public:
    // Contact points this close (or overlapping) make a pair touch.
    static constexpr float kTouchDistance = 0.001f;

    struct RayHit {
        int id = -1;
        float distance = 0;
        Vector3 normal{0, 0, 0};
    };

    BulletCollisionWorld();
    ~BulletCollisionWorld();
    BulletCollisionWorld(const BulletCollisionWorld&) = delete;
    BulletCollisionWorld& operator=(const BulletCollisionWorld&) = delete;

    // Adds a box and returns its id; the ids of removed boxes are handed out again.
    int Add(const OrientedBox& box);
    void Move(int id, const OrientedBox& box);
    void Remove(int id);
    int count() const;

    // Appends every box that the ray enters within `length`, in no particular order. `direction`
    // is unit length. A box holding the origin is not entered.
    void RayTest(const Vector3& origin, const Vector3& direction, float length,
                 std::vector<RayHit>& out);
    // A length that takes a ray from `origin` past every box of the world.
    float Reach(const Vector3& origin) const;

    // Finds the pairs touching now and appends them as (lower id, higher id).
    void Contacts(std::vector<std::pair<int, int>>& out);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
