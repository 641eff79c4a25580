// Colliders: the solids that ray queries hit and that report contacts.
//
// A collider joins the scene's PhysicsWorld while it is enabled on an active object and leaves it
// when disabled, deactivated or destroyed. Contacts are reported to the components of the object
// that holds the collider, also when that object is a child of a larger model: put the collider on
// the object whose components should hear about it.
#pragma once

#include "platform/physics/bounds.hpp"
#include "platform/scene/component.hpp"

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

    // Kept for the content's sake; triggers make contacts like any other solid.
    bool isTrigger = false;

    // The world-space box around the collider, where its transform puts it now.
    Bounds bounds() const { return worldBox().AxisAligned(); }
    // The collider's solid in world space, where its transform puts it now.
    OrientedBox worldBox() const;
    // The solid in the object's own frame, before its transform scales and poses it.
    virtual void LocalBox(Vector3& center, Vector3& size) const = 0;

    // The solid changed without its transform moving (a new centre or size).
    void ShapeChanged();

    // Membership of the physics world follows the lifecycle.
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;
};

// A vector of a collider's solid that tells the physics world when it is set, as moving the
// object does. It reads as the Vector3 it holds.
class ShapeValue : public Vector3 {
public:
    ShapeValue(Collider* owner, const Vector3& v) : Vector3(v), m_owner(owner) {}
    ShapeValue(const ShapeValue&) = delete;
    ShapeValue& operator=(const ShapeValue& v) { return *this = static_cast<const Vector3&>(v); }
    ShapeValue& operator=(const Vector3& v) {
        Vector3::operator=(v);
        m_owner->ShapeChanged();
        return *this;
    }

private:
    Collider* m_owner;
};

// A box given in the object's own frame, scaled by its lossy scale and posed by its transform.
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& o)
        : ComponentOf(o), center(this, o.center), size(this, o.size) {}

    ShapeValue center{this, {0, 0, 0}};
    ShapeValue size{this, {1, 1, 1}};

    void LocalBox(Vector3& c, Vector3& s) const override {
        c = center;
        s = size;
    }
};
