/*
 * Enters a collider into its scene's physics world and takes it out as its lifecycle demands, and
 * composes its world-space box by walking up its parents.
 */
#include "platform/physics/collider.hpp"

#include "platform/physics/physics_world.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

void Collider::OnEnable() {
    if (Scene* s = gameObject()->scene()) s->Service<PhysicsWorld>().Add(this);
}

void Collider::ShapeChanged() {
    GameObject* g = gameObject();
    if (Scene* s = g ? g->scene() : nullptr)
        if (auto* w = s->FindService<PhysicsWorld>()) w->ShapeChanged(this);
}

void Collider::OnDisable() {
    if (Scene* s = gameObject()->scene())
        if (auto* w = s->FindService<PhysicsWorld>()) w->Remove(this);
}

void Collider::OnDestroy() {
    if (Scene* s = gameObject()->scene())
        if (auto* w = s->FindService<PhysicsWorld>()) w->Forget(this, true);
}

OrientedBox Collider::worldBox() const {
    // The same composition as Transform's world values, without building matrices.
    const Transform* t = transform();
    Vector3 p = t->localPosition();
    Quaternion q = t->localRotation();
    Vector3 s = t->localScale();
    for (const Transform* up = t->parent(); up; up = up->parent()) {
        Quaternion uq = up->localRotation();
        // Scale, turn, then shift into the parent's frame: an unrotated parent at x 10 with scale
        // 2 takes x 3 to 16.
        p = up->localPosition() + uq * (up->localScale() * p);
        q = uq * q;
        s = up->localScale() * s;
    }
    Vector3 center, size;
    LocalBox(center, size);
    // A negative scale mirrors the centre, but half sizes must stay positive: size 2 at scale -3
    // gives 3.
    return {p + q * (s * center), q, glm::abs(s * size) * 0.5f};
}
