// Inside the physics world: remembers what placed a collider at the last look, so that the look
// before every ray query reads little more than the collider's own transform. Posing the box
// afresh costs several times more, and most colliders stand still between two queries.
#pragma once

#include "platform/physics/collider.hpp"
#include "platform/scene/game_object.hpp"

#include <cstring>

class PoseWatch {
public:
    explicit PoseWatch(const Collider* c)
        : m_collider(c), m_holder(c->gameObject()), m_box(dynamic_cast<const BoxCollider*>(c)) {}

    // Looks again; true when the box is no longer `pose`, which then holds where it is now.
    bool Refresh(OrientedBox& pose) { return !Unchanged() && Update(pose); }

private:
    // The local values of one transform. Compared bit for bit: cheaper than float comparisons,
    // and a NaN that stays put counts as unchanged.
    struct Values {
        Vector3 p{};
        Quaternion q{};
        Vector3 s{};
    };
    struct Level {
        const Transform* t = nullptr;
        Values v{};
        static Level Of(const Transform* t) {
            return {t, {t->localPosition(), t->localRotation(), t->localScale()}};
        }
        bool Same(const Transform* x) const {
            Values now{x->localPosition(), x->localRotation(), x->localScale()};
            return x == t && std::memcmp(&now, &v, sizeof(Values)) == 0;
        }
    };
    struct Box {
        Vector3 center{}, size{};
    };
    static_assert(sizeof(Values) == 10 * sizeof(float) && sizeof(Box) == 6 * sizeof(float),
                  "compared bit for bit: no padding");

    // Colliders on objects that have a grandparent, and other kinds of collider, are posed
    // afresh at every look.
    bool Unchanged() const {
        if (!m_box || m_deep) return false;
        const Transform* t = m_holder->transform();
        if (!m_self.Same(t)) return false;
        const Transform* up = t->parent();
        if (up != m_parent.t || (up && (!m_parent.Same(up) || up->parent()))) return false;
        Box now{m_box->center, m_box->size};
        return std::memcmp(&now, &m_local, sizeof(Box)) == 0;
    }

    [[gnu::noinline]] bool Update(OrientedBox& pose) {
        const Transform* t = m_holder->transform();
        m_self = Level::Of(t);
        const Transform* up = t->parent();
        m_parent = up ? Level::Of(up) : Level{};
        m_deep = up && up->parent();
        if (m_box) m_local = {m_box->center, m_box->size};
        OrientedBox box = m_collider->worldBox();
        if (box == pose) return false;
        pose = box;
        return true;
    }

    const Collider* m_collider;
    const GameObject* m_holder;
    const BoxCollider* m_box;
    Level m_self, m_parent;
    bool m_deep = false;
    Box m_local{};
};
