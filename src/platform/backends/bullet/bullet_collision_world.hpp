// The collision world on Bullet: boxes for the contact pass, met by Bullet's exact box-box test,
// and Bullet's exact ray test on a box. Bullet itself stays inside the .cpp.
#pragma once

#include "platform/physics/collision_world.hpp"

#include <memory>
#include <utility>
#include <vector>

class BulletCollisionWorld final : public CollisionWorld {
public:
    // Contact points this close (or overlapping) make a pair touch.
    static constexpr float kTouchDistance = 0.001f;

    BulletCollisionWorld();
    ~BulletCollisionWorld() override;
    BulletCollisionWorld(const BulletCollisionWorld&) = delete;
    BulletCollisionWorld& operator=(const BulletCollisionWorld&) = delete;
    static std::unique_ptr<CollisionWorld> Make() {
        return std::make_unique<BulletCollisionWorld>();
    }

    int Add(const OrientedBox& box) override;
    void Move(int id, const OrientedBox& box) override;
    void Remove(int id) override;
    int count() const override;
    bool RayEntersBox(const OrientedBox& box, const Vector3& origin, const Vector3& direction,
                      float length, float& distance, Vector3& normal) const override;
    void Contacts(std::vector<std::pair<int, int>>& out) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
