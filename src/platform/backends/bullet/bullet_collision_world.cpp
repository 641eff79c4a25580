#include "platform/backends/bullet/bullet_collision_world.hpp"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

bool Finite(float v) {
    return std::isfinite(v);
}

bool Finite(const OrientedBox& b) {
    const Vector3& c = b.center;
    const Vector3& h = b.halfExtents;
    const Quaternion& q = b.rotation;
    return Finite(c.x) && Finite(c.y) && Finite(c.z) && Finite(h.x) && Finite(h.y) && Finite(h.z) &&
           Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w);
}

btTransform Pose(const OrientedBox& b) {
    const Quaternion& q = b.rotation;
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(b.center));
}

struct Body {
    std::unique_ptr<btBoxShape> shape;
    Vector3 halfExtents{0, 0, 0};
    btTransform pose = btTransform::getIdentity();
    // The box's bounds, padded a little so that the quick test never turns away a pair that the
    // exact one would find touching.
    Vector3 lo{0, 0, 0}, hi{0, 0, 0};
    // The order boxes came in: the exact test takes a pair's earlier box first, always.
    uint64_t serial = 0;
    // Not turned at all; only a turned box needs its pose for the exact test.
    bool upright = true;
    Vector3 center{0, 0, 0};

    void SetShape(const Vector3& half) {
        halfExtents = half;
        shape = std::make_unique<btBoxShape>(Bt(half));
    }
    void Place(const OrientedBox& box) {
        upright = box.upright();
        center = box.center;
        if (!upright) pose = Pose(box);
        const Bounds b = box.AxisAligned();
        lo = b.min() - Vector3(1e-3f);
        hi = b.max() + Vector3(1e-3f);
    }
};

// Whether Bullet's box-box test found the boxes meeting: it gives a point for each place they
// overlap or touch, and none when they are apart.
struct AnyPoint final : btDiscreteCollisionDetectorInterface::Result {
    bool touching = false;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= BulletCollisionWorld::kTouchDistance) touching = true;
    }
};

bool Touch(const Body& a, const Body& b) {
    if (a.upright && b.upright) {
        // What the box-box test comes to for two boxes that are not turned: with identity bases
        // only the face axes count, and it finds them meeting unless the centres lie farther
        // apart along one axis than the two half sizes, computed just as it computes them.
        const btVector3 p = Bt(b.center - a.center);
        const btVector3 ha = a.shape->getHalfExtentsWithMargin();
        const btVector3 hb = b.shape->getHalfExtentsWithMargin();
        for (int i = 0; i < 3; ++i)
            if (std::fabs(p[i]) - (ha[i] + hb[i]) > 0) return false;
        return true;
    }
    btBoxBoxDetector detector(a.shape.get(), b.shape.get());
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = a.pose;
    input.m_transformB = b.pose;
    AnyPoint result;
    detector.getClosestPoints(input, result, nullptr);
    return result.touching;
}

} // namespace

// The pairs are found by sweeping the boxes along z, the length of the road, where they lie
// spread out; every box moves every frame as the road scrolls, so a tree of them kept up to
// date (Bullet's broadphase) cost more than it saved, as did its per-pair bookkeeping.
struct BulletCollisionWorld::Impl {
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<int> freeIds;
    int live = 0;
    uint64_t nextSerial = 1;
    std::vector<int> byZ; // reused from call to call
};

BulletCollisionWorld::BulletCollisionWorld() : m(std::make_unique<Impl>()) {}
BulletCollisionWorld::~BulletCollisionWorld() = default;

int BulletCollisionWorld::Add(const OrientedBox& box) {
    int id;
    if (!m->freeIds.empty()) {
        id = m->freeIds.back();
        m->freeIds.pop_back();
    } else {
        id = static_cast<int>(m->bodies.size());
        m->bodies.emplace_back();
    }
    auto& body = m->bodies[static_cast<size_t>(id)];
    body = std::make_unique<Body>();
    // A box that is nowhere (NaN, infinite) would poison the sweep; it sits at the origin instead.
    OrientedBox b = Finite(box) ? box : OrientedBox{};
    body->SetShape(b.halfExtents);
    body->Place(b);
    body->serial = m->nextSerial++;
    ++m->live;
    return id;
}

void BulletCollisionWorld::Move(int id, const OrientedBox& box) {
    if (!Finite(box)) return;
    Body& body = *m->bodies[static_cast<size_t>(id)];
    if (box.halfExtents != body.halfExtents) body.SetShape(box.halfExtents);
    body.Place(box);
}

void BulletCollisionWorld::Remove(int id) {
    m->bodies[static_cast<size_t>(id)].reset();
    m->freeIds.push_back(id);
    --m->live;
}

int BulletCollisionWorld::count() const {
    return m->live;
}

bool BulletCollisionWorld::RayEntersBox(const OrientedBox& box, const Vector3& origin,
                                        const Vector3& direction, float length, float& distance,
                                        Vector3& normal) const {
    // In the box's own frame, where it is axis-aligned; a box that is not turned has the
    // world's axes, and only its centre to take away.
    const bool upright = box.upright();
    btTransform t = upright ? btTransform::getIdentity() : Pose(box);
    const btVector3 end = Bt(origin + direction * length);
    btVector3 from = upright ? Bt(origin - box.center) : t.invXform(Bt(origin));
    btVector3 to = upright ? end - Bt(box.center) : t.invXform(end);
    btVector3 half = Bt(box.halfExtents);
    btScalar param = 1;
    btVector3 n(0, 0, 0);
    // The slab test reports a zero normal when the ray starts inside.
    if (!btRayAabb(from, to, -half, half, param, n) || n.isZero()) return false;
    distance = param * length;
    // It gives the normal of the face entered pointing inward; the surface faces the ray.
    normal = Glm(upright ? -n : t.getBasis() * -n);
    return true;
}

void BulletCollisionWorld::Contacts(std::vector<std::pair<int, int>>& out) {
    auto& byZ = m->byZ;
    byZ.clear();
    for (size_t i = 0; i < m->bodies.size(); ++i)
        if (m->bodies[i]) byZ.push_back(static_cast<int>(i));
    const auto& bodies = m->bodies;
    std::sort(byZ.begin(), byZ.end(), [&](int a, int b) {
        return bodies[static_cast<size_t>(a)]->lo.z < bodies[static_cast<size_t>(b)]->lo.z;
    });
    for (size_t i = 0; i < byZ.size(); ++i) {
        const Body& a = *bodies[static_cast<size_t>(byZ[i])];
        for (size_t j = i + 1; j < byZ.size(); ++j) {
            const Body& b = *bodies[static_cast<size_t>(byZ[j])];
            if (b.lo.z > a.hi.z) break;
            if (b.lo.x > a.hi.x || a.lo.x > b.hi.x || b.lo.y > a.hi.y || a.lo.y > b.hi.y) continue;
            const bool touching = a.serial < b.serial ? Touch(a, b) : Touch(b, a);
            if (!touching) continue;
            out.emplace_back(std::min(byZ[i], byZ[j]), std::max(byZ[i], byZ[j]));
        }
    }
}
