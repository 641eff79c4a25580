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

// Gathers every broadphase proxy whose box the ray crosses.
struct Candidates : btBroadphaseRayCallback {
    std::vector<int>* ids = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        ids->push_back(
            static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
        return true;
    }
};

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
    std::vector<int> candidates;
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

void BulletCollisionWorld::RayTest(const Vector3& origin, const Vector3& direction, float length,
                                   std::vector<RayHit>& out) {
    btVector3 from = Bt(origin);
    btVector3 dir = Bt(direction);
    btVector3 to = from + dir * length;
    Candidates cb;
    m->candidates.clear();
    cb.ids = &m->candidates;
    for (int i = 0; i < 3; ++i) {
        cb.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    cb.m_lambda_max = length;
    m->broadphase.rayTest(from, to, cb);

    // Exact test in each box's own frame, where it is axis-aligned.
    for (int id : m->candidates) {
        const Body& body = *m->bodies[static_cast<size_t>(id)];
        const btTransform& t = body.object.getWorldTransform();
        btVector3 localFrom = t.invXform(from);
        btVector3 localTo = t.invXform(to);
        btVector3 half = Bt(body.halfExtents);
        btScalar param = 1;
        btVector3 normal(0, 0, 0);
        // The slab test reports a zero normal when the ray starts inside.
        if (!btRayAabb(localFrom, localTo, -half, half, param, normal) || normal.isZero()) continue;
        // It gives the normal of the face entered pointing inward; the surface faces the ray.
        out.push_back({id, param * length, Glm(t.getBasis() * -normal)});
    }
}

float BulletCollisionWorld::Reach(const Vector3& origin) const {
    btVector3 lo, hi;
    m->broadphase.getBroadphaseAabb(lo, hi);
    Vector3 far = glm::max(glm::abs(origin - Glm(lo)), glm::abs(origin - Glm(hi)));
    return glm::length(far) + 1.0f;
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
