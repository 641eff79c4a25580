// Position, rotation and scale of a scene object, and its place in the hierarchy.
#pragma once

#include "platform/math.hpp"
#include "platform/scene/component.hpp"

#include <string>
#include <vector>

enum class Space { Self, World };

class Transform;

// Hears when a transform, or one above it, moves, and when it is freed. The physics world listens
// to the transforms of its colliders so that a query need not look at every collider.
class TransformListener {
public:
    virtual void TransformMoved(const Transform* t) = 0;
    virtual void TransformGone(const Transform* t) = 0;

protected:
    ~TransformListener() = default;
};

class Transform : public ComponentOf<Transform> {
public:
    Transform() = default;
    // Copies keep local values; the hierarchy is rebuilt by Instantiate.
    Transform(const Transform& o)
        : ComponentOf(o), m_localPosition(o.m_localPosition), m_localRotation(o.m_localRotation),
          m_localScale(o.m_localScale) {}
    Transform& operator=(const Transform&) = delete;
    ~Transform() override;

    // Local values, relative to the parent.
    Vector3 localPosition() const { return m_localPosition; }
    void setLocalPosition(const Vector3& p) {
        m_localPosition = p;
        Invalidate();
    }
    Quaternion localRotation() const { return m_localRotation; }
    void setLocalRotation(const Quaternion& q) {
        m_localRotation = glm::normalize(q);
        Invalidate();
    }
    Vector3 localEulerAngles() const { return Quat::EulerAngles(m_localRotation); }
    void setLocalEulerAngles(const Vector3& e) {
        m_localRotation = Quat::Euler(e);
        Invalidate();
    }
    Vector3 localScale() const { return m_localScale; }
    void setLocalScale(const Vector3& s) {
        m_localScale = s;
        Invalidate();
    }

    // World values.
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return Quat::EulerAngles(rotation()); }
    void setEulerAngles(const Vector3& e) { setRotation(Quat::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    const Matrix4x4& localToWorldMatrix() const;
    const Matrix4x4& worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const {
        return glm::inverse(rotation()) * d;
    }
    // A world vector in local terms: rotation and scale undone, translation ignored.
    Vector3 InverseTransformVector(const Vector3& v) const;

    // Moves along the object's own axes, or the world's.
    void Translate(const Vector3& delta, Space space = Space::Self);
    // Rotates by Euler angles about the object's own axes, or the world's.
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = {0, 1, 0});

    // Hierarchy. Children keep their order; the order is meaningful.
    Transform* parent() const { return m_parent; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept as they are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    // A direct child by name, or a path of names separated by '/'. Null when not found.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();

    // Whether this is a RectTransform (interface elements).
    virtual bool isRect() const { return false; }

    // One listener at most. It hears of a move only once until the world values are read again
    // (a stale transform does not report again), so it should read them after each report.
    void SetListener(TransformListener* l) const { m_listener = l; }
    TransformListener* listener() const { return m_listener; }

private:
    // World values are read far more often than they change (every scrolling object, the
    // renderer, physics), so they are kept and recomputed only after this object or one above
    // it moved. A stale object always has stale descendants, which lets Invalidate stop early.
    void Invalidate();
    void RefreshWorld() const;
    // World vectors into local ones: each level's rotation and scale undone (an axis of zero
    // scale gives 0), composed down the chain.
    const glm::mat3& WorldToLocalLinear() const;

    Vector3 m_localPosition{0, 0, 0};
    Quaternion m_localRotation{1, 0, 0, 0};
    Vector3 m_localScale{1, 1, 1};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;

    mutable TransformListener* m_listener = nullptr;
    mutable bool m_worldStale = true;
    mutable bool m_inverseStale = true;
    mutable bool m_linearStale = true;
    mutable Matrix4x4 m_localToWorld{1.0f};
    mutable Matrix4x4 m_worldToLocal{1.0f};
    mutable glm::mat3 m_worldToLocalLinear{1.0f};
    mutable Quaternion m_worldRotation{1, 0, 0, 0};
    mutable Vector3 m_lossyScale{1, 1, 1};
};
