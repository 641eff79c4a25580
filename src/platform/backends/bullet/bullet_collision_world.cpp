#include "platform/backends/bullet/bullet_collision_world.hpp"

#include <btBulletCollisionCommon.h>

#include <cmath>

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
    btCollisionObject object;
    std::unique_ptr<btBoxShape> shape;
    Vector3 halfExtents{0, 0, 0};

    void SetShape(const Vector3& half) {
        halfExtents = half;
        shape = std::make_unique<btBoxShape>(Bt(half));
        object.setCollisionShape(shape.get());
    }
};

// Pairs stay in the broadphase for a while after their boxes part; those cannot touch, and
// sparing them the narrow phase halves the cost of the contact pass.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    if (!TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

btDefaultCollisionConstructionInfo SmallPools() {
    // The game has tens of boxes; the pools grow from the heap if ever needed.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

} // namespace

struct BulletCollisionWorld::Impl {
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<int> freeIds;
    int live = 0;

    ~Impl() {
        for (auto& b : bodies)
            if (b) world.removeCollisionObject(&b->object);
    }

    void UpdateAabb(Body& b) {
        btVector3 lo, hi;
        b.shape->getAabb(b.object.getWorldTransform(), lo, hi);
        broadphase.setAabb(b.object.getBroadphaseHandle(), lo, hi, &dispatcher);
    }
};

BulletCollisionWorld::BulletCollisionWorld() : m(std::make_unique<Impl>()) {
    m->dispatcher.setNearCallback(NearCallback);
    m->broadphase.setVelocityPrediction(0.5f);
}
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
    // A box that is nowhere (NaN, infinite) would poison the tree; it sits at the origin instead.
    OrientedBox b = Finite(box) ? box : OrientedBox{};
    body->SetShape(b.halfExtents);
    body->object.setWorldTransform(Pose(b));
    body->object.setUserIndex(id);
    m->world.addCollisionObject(&body->object);
    ++m->live;
    return id;
}

void BulletCollisionWorld::Move(int id, const OrientedBox& box) {
    if (!Finite(box)) return;
    Body& body = *m->bodies[static_cast<size_t>(id)];
    if (box.halfExtents != body.halfExtents) {
        body.SetShape(box.halfExtents);
        // Pairs keep per-shape state; let them start afresh with the new shape.
        m->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
            body.object.getBroadphaseHandle(), &m->dispatcher);
    }
    body.object.setWorldTransform(Pose(box));
    m->UpdateAabb(body);
}

void BulletCollisionWorld::Remove(int id) {
    auto& body = m->bodies[static_cast<size_t>(id)];
    m->world.removeCollisionObject(&body->object);
    body.reset();
    m->freeIds.push_back(id);
    --m->live;
}

int BulletCollisionWorld::count() const {
    return m->live;
}

bool BulletCollisionWorld::RayEntersBox(const OrientedBox& box, const Vector3& origin,
                                        const Vector3& direction, float length, float& distance,
                                        Vector3& normal) {
    // In the box's own frame, where it is axis-aligned.
    btTransform t = Pose(box);
    btVector3 from = t.invXform(Bt(origin));
    btVector3 to = t.invXform(Bt(origin + direction * length));
    btVector3 half = Bt(box.halfExtents);
    btScalar param = 1;
    btVector3 n(0, 0, 0);
    // The slab test reports a zero normal when the ray starts inside.
    if (!btRayAabb(from, to, -half, half, param, n) || n.isZero()) return false;
    distance = param * length;
    // It gives the normal of the face entered pointing inward; the surface faces the ray.
    normal = Glm(t.getBasis() * -n);
    return true;
}

void BulletCollisionWorld::Contacts(std::vector<std::pair<int, int>>& out) {
    // Only this frame's contacts count: without dynamics nothing needs to persist between frames,
    // and stale points would keep a pair touching after it slid apart.
    for (int i = 0; i < m->dispatcher.getNumManifolds(); ++i)
        m->dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    m->world.computeOverlappingPairs();
    m->dispatcher.dispatchAllCollisionPairs(m->broadphase.getOverlappingPairCache(),
                                            m->world.getDispatchInfo(), &m->dispatcher);
    for (int i = 0; i < m->dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* pm = m->dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < pm->getNumContacts(); ++j) {
            if (pm->getContactPoint(j).getDistance() > kTouchDistance) continue;
            int a = pm->getBody0()->getUserIndex();
            int b = pm->getBody1()->getUserIndex();
            out.emplace_back(std::min(a, b), std::max(a, b));
            break;
        }
    }
}
