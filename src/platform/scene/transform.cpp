/*
 * Computes world poses lazily from local values and the parent chain, and edits the hierarchy.
 * Setters change local values and call Invalidate, which marks the subtree stale and tells
 * listeners; reads go through RefreshWorld, which rebuilds ancestors first. The inverse and linear
 * matrices have their own stale flags and are built only on demand. World setters convert into the
 * parent's space, so the local values remain the source of truth.
 */
#include "platform/scene/transform.hpp"

#include "platform/scene/game_object.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

Transform::~Transform() {
    if (m_listener) m_listener->TransformGone(this);
    // The object frees its whole tree at once; just make sure nobody points back at us.
    if (m_parent) {
        auto& sib = m_parent->m_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    // Each child is unlinked before Invalidate, so a listener that reads its world values cannot
    // follow a pointer to this dying parent.
    for (Transform* c : m_children) {
        c->m_parent = nullptr;
        c->Invalidate();
    }
}

void Transform::Invalidate() {
    if (m_worldStale) return;
    m_worldStale = true;
    m_inverseStale = true;
    m_linearStale = true;
    // Flags are set before the report, so a listener reading the world matrix gets a recomputed
    // one.
    if (m_listener) m_listener->TransformMoved(this);
    for (Transform* c : m_children)
        c->Invalidate();
}

void Transform::RefreshWorld() const {
    if (!m_worldStale) return;
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), m_localPosition) *
                      glm::mat4_cast(m_localRotation) * glm::scale(Matrix4x4(1.0f), m_localScale);
    if (m_parent) {
        // Refreshing upwards first means a fresh transform has fresh ancestors, the rule the early
        // return in Invalidate depends on.
        m_parent->RefreshWorld();
        m_localToWorld = m_parent->m_localToWorld * local;
        m_worldRotation = glm::normalize(m_parent->m_worldRotation * m_localRotation);
        // Multiplied per axis, so skew from a rotated child under an unevenly scaled parent is not
        // represented.
        m_lossyScale = m_parent->m_lossyScale * m_localScale;
    } else {
        m_localToWorld = local;
        m_worldRotation = m_localRotation;
        m_lossyScale = m_localScale;
    }
    m_worldStale = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    RefreshWorld();
    return m_localToWorld;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
    RefreshWorld();
    if (m_inverseStale) {
        m_worldToLocal = glm::inverse(m_localToWorld);
        m_inverseStale = false;
    }
    return m_worldToLocal;
}

// Needs only the parent's matrix, so reading it leaves this object's own stale flag as it was.
Vector3 Transform::position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::setPosition(const Vector3& p) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
    Invalidate();
}

Quaternion Transform::rotation() const {
    RefreshWorld();
    return m_worldRotation;
}

void Transform::setRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left to solve for
    // local.
    m_localRotation =
        glm::normalize(m_parent ? glm::inverse(m_parent->rotation()) * q : glm::normalize(q));
    Invalidate();
}

Vector3 Transform::lossyScale() const {
    RefreshWorld();
    return m_lossyScale;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

const glm::mat3& Transform::WorldToLocalLinear() const {
    // Fresh only while the world values are: Invalidate relies on that to stop early.
    RefreshWorld();
    if (m_linearStale) {
        auto undo = [](float scale) { return scale != 0.0f ? 1.0f / scale : 0.0f; };
        glm::mat3 level = glm::mat3_cast(glm::inverse(m_localRotation));
        // glm indexes column first, so this scales rows: the rotation is undone before the scale.
        // With local scale x of 2, an unrotated x of 4 becomes 2.
        for (int axis = 0; axis < 3; ++axis)
            for (int column = 0; column < 3; ++column)
                level[column][axis] *= undo(m_localScale[axis]);
        // The parent's matrix is on the right, so a world vector passes through the outermost
        // level first.
        m_worldToLocalLinear = m_parent ? level * m_parent->WorldToLocalLinear() : level;
        m_linearStale = false;
    }
    return m_worldToLocalLinear;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    // The per-frame path of everything that scrolls: kept as one matrix until something moves.
    return WorldToLocalLinear() * v;
}

void Transform::Translate(const Vector3& delta, Space space) {
    Vector3 worldDelta = space == Space::World ? delta : TransformDirection(delta);
    // TransformDirection does not scale, so delta is a world distance; the parent's scale is
    // divided out here. Moving 4 under a parent of scale 2 adds 2 locally.
    m_localPosition += m_parent ? m_parent->InverseTransformVector(worldDelta) : worldDelta;
    Invalidate();
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quat::Euler(eulers);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left.
        m_localRotation = glm::normalize(m_localRotation * q);
        Invalidate();
    } else {
        setRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        m_localRotation = glm::normalize(m_localRotation * q);
        Invalidate();
    } else {
        setRotation(q * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 d = worldPoint - position();
    // A target at our own position gives no direction, so the rotation is kept.
    if (glm::length(d) > 1e-9f) setRotation(Quat::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_parent || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return; // would make a cycle
    // The world pose must be read before the parent changes.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (m_parent) {
        auto& sib = m_parent->m_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    // Taken while still under the old parent, so PropagateParentChange can compare.
    bool wasActive = gameObject() ? gameObject()->activeInHierarchy() : false;
    m_parent = newParent;
    if (newParent) newParent->m_children.push_back(this);
    Invalidate();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1, 1, 1);
        // World scale 6 under a parent of scale 2 gives local 3. A zero parent axis cannot be
        // divided out, so the world value is stored.
        setLocalScale(Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    if (gameObject()) gameObject()->PropagateParentChange(wasActive);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    // For "A/B" the first pass finds A among our children, the second finds B among A's. An
    // unmatched part makes cur null and ends the search.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_children)
            if (c->gameObject() && !c->gameObject()->isDestroyed() &&
                c->gameObject()->name() == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    auto& sib = m_parent->m_children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& sib = m_parent->m_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the index counts the other siblings: with three children, 5
    // becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

// A transform counts as its own child here, and null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // Iterates over a copy because SetParent erases each child from m_children.
    auto kids = m_children;
    for (Transform* c : kids)
        c->SetParent(nullptr, true);
}
