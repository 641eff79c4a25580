// The scene's physics: every enabled collider on an active object, mirrored into a collision
// world. No dynamics: colliders go where their transforms put them.
#pragma once

#include "platform/physics/raycast.hpp"
#include "platform/scene/scene.hpp"

#include <cstdint>
#include <memory>
#include <vector>

class Collider;

class PhysicsWorld : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Once per frame, after Update and the scheduler: colliders follow their transforms, then
    // OnCollisionEnter and OnCollisionExit go to every active, enabled component of both objects
    // of each pair whose contact began or ended, once per overlap. Contacts that ended because a
    // collider left the world (disabled, deactivated, destroyed) are reported here too; one that
    // is freed before the next Step reports its ended contacts as it is freed.
    void Step();

    // Every collider the ray meets, nearest first, where the colliders are now.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance, int layerMask);
    // Colliders in the world now.
    int colliderCount() const;
    // Ray queries asked of this world so far.
    uint64_t raysCast() const;

    // Engine side, from the collider's lifecycle.
    void Add(Collider* c);
    void Remove(Collider* c);
    // Its centre or size changed: the next query looks at it again.
    void ShapeChanged(Collider* c);
    // The collider is being freed; with `report`, contacts it still had end now.
    void Forget(Collider* c, bool report);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
