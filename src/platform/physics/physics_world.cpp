#include "platform/physics/physics_world.hpp"

#include "platform/backends/bullet/bullet_collision_world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/pose_watch.hpp"
#include "platform/scene/game_object.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

struct Record {
    Collider* collider = nullptr;
    uint64_t serial = 0; // never reused, so pairs keep their identity and a stable order
    int body = -1;       // id in the collision world while the collider is in it
    size_t liveIndex = 0;
};

// A collider in the world, where it was at the last look. Kept side by side: every ray query
// looks at all of them, so that it sees each where it is now.
struct Live {
    PoseWatch watch;
    Record* record;
    OrientedBox pose{};
    // Its bounds, padded a little so that the quick test below never turns away a box that the
    // exact test would hit.
    Vector3 lo{}, hi{};
    bool moved = false; // since the collision world last heard

    void Look() {
        if (watch.Refresh(pose)) Moved();
    }
    [[gnu::noinline]] void Moved() {
        Bounds b = pose.AxisAligned();
        lo = b.min() - Vector3(1e-3f);
        hi = b.max() + Vector3(1e-3f);
        moved = true;
    }

    // Whether the ray may pass through the padded bounds. An axis the ray runs parallel to gives
    // infinities, or NaN on a face, which then constrains nothing.
    bool MayCross(const Vector3& origin, const Vector3& inverseDir, float length) const {
        float enter = 0, exit = length;
        for (int i = 0; i < 3; ++i) {
            float t1 = (lo[i] - origin[i]) * inverseDir[i];
            float t2 = (hi[i] - origin[i]) * inverseDir[i];
            enter = std::max(enter, std::min(t1, t2));
            exit = std::min(exit, std::max(t1, t2));
        }
        return enter <= exit;
    }
};

struct Pair {
    uint64_t first = 0, second = 0;
    Record* a = nullptr;
    Record* b = nullptr;
    bool operator<(const Pair& o) const {
        return first != o.first ? first < o.first : second < o.second;
    }
    bool operator==(const Pair& o) const { return first == o.first && second == o.second; }
    bool Has(const Record* r) const { return a == r || b == r; }
};

Pair MakePair(Record* x, Record* y) {
    if (y->serial < x->serial) std::swap(x, y);
    return {x->serial, y->serial, x, y};
}

struct Event {
    ObjectRef<Collider> a, b;
    bool enter = false;
};

// Tells the components of `to`'s object that its contact with `other` began or ended.
void Send(Collider* to, Collider* other, bool enter) {
    ObjectRef<GameObject> holder = to->gameObject();
    Collision hit{other->gameObject(), other->transform(), other};
    for (size_t i = 0; holder && i < holder->components().size(); ++i) {
        Component* c = holder->components()[i].get();
        if (!c->m_awoken || !c->isActiveAndEnabled()) continue;
        if (enter)
            c->OnCollisionEnter(hit);
        else
            c->OnCollisionExit(hit);
    }
}

void Deliver(const std::vector<Event>& events) {
    for (const Event& e : events) {
        if (e.a && e.b) Send(e.a.get(), e.b.get(), e.enter);
        if (e.a && e.b) Send(e.b.get(), e.a.get(), e.enter);
    }
}

bool InMask(const GameObject* g, int layerMask) {
    int layer = g->layer();
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

} // namespace

struct PhysicsWorld::Impl {
    BulletCollisionWorld bullet;
    std::unordered_map<const Collider*, std::unique_ptr<Record>> records;
    std::vector<Live> live;
    std::vector<Record*> byBody; // by collision world id
    std::vector<Pair> touching;  // sorted
    std::vector<Pair> ended;     // left the world since the last Step, in order
    uint64_t nextSerial = 1;
    uint64_t rays = 0;
    // Reused from call to call.
    std::vector<std::pair<int, int>> contacts;
    std::vector<Pair> now;

    Record* Find(const Collider* c) {
        auto it = records.find(c);
        return it == records.end() ? nullptr : it->second.get();
    }

    // Tells the collision world where the colliders that moved are now.
    void Sync() {
        for (Live& l : live) {
            l.Look();
            if (!l.moved) continue;
            bullet.Move(l.record->body, l.pose);
            l.moved = false;
        }
    }

    void Leave(Record& r) {
        if (r.body < 0) return;
        bullet.Remove(r.body);
        byBody[static_cast<size_t>(r.body)] = nullptr;
        r.body = -1;
        live[r.liveIndex] = live.back();
        live[r.liveIndex].record->liveIndex = r.liveIndex;
        live.pop_back();
        // Its contacts end; they are reported with the next Step.
        auto split = std::stable_partition(touching.begin(), touching.end(),
                                           [&](const Pair& p) { return !p.Has(&r); });
        ended.insert(ended.end(), split, touching.end());
        touching.erase(split, touching.end());
    }
};

PhysicsWorld::PhysicsWorld(Scene& scene) : m(std::make_unique<Impl>()) {
    // A collider freed without its OnDestroy (never the case today) must still leave.
    scene.m_componentHooks.push_back([this](Component* c, bool added) {
        if (!added)
            if (auto* col = dynamic_cast<Collider*>(c)) Forget(col, false);
    });
}

PhysicsWorld::~PhysicsWorld() = default;

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(m->live.size());
}

uint64_t PhysicsWorld::raysCast() const {
    return m->rays;
}

void PhysicsWorld::Add(Collider* c) {
    auto& slot = m->records[c];
    if (!slot) {
        slot = std::make_unique<Record>();
        slot->collider = c;
        slot->serial = m->nextSerial++;
    }
    Record& r = *slot;
    if (r.body >= 0) return;
    Live entry{PoseWatch(c), &r};
    entry.Look();
    entry.moved = false;
    r.body = m->bullet.Add(entry.pose);
    if (m->byBody.size() <= static_cast<size_t>(r.body))
        m->byBody.resize(static_cast<size_t>(r.body) + 1);
    m->byBody[static_cast<size_t>(r.body)] = &r;
    r.liveIndex = m->live.size();
    m->live.push_back(entry);
}

void PhysicsWorld::Remove(Collider* c) {
    if (Record* r = m->Find(c)) m->Leave(*r);
}

void PhysicsWorld::Forget(Collider* c, bool report) {
    Record* r = m->Find(c);
    if (!r) return;
    m->Leave(*r);
    // Its ended contacts cannot wait for the next Step: by then it is gone.
    std::vector<Event> events;
    auto split = std::stable_partition(m->ended.begin(), m->ended.end(),
                                       [&](const Pair& p) { return !p.Has(r); });
    for (auto it = split; it != m->ended.end(); ++it)
        events.push_back({it->a->collider, it->b->collider, false});
    m->ended.erase(split, m->ended.end());
    m->records.erase(c);
    if (report) Deliver(events);
}

void PhysicsWorld::Step() {
    m->Sync();
    m->contacts.clear();
    m->bullet.Contacts(m->contacts);
    auto& now = m->now;
    now.clear();
    for (auto [x, y] : m->contacts) {
        Record* a = m->byBody[static_cast<size_t>(x)];
        Record* b = m->byBody[static_cast<size_t>(y)];
        if (!a || !b || !a->collider->isActiveAndEnabled() || !b->collider->isActiveAndEnabled())
            continue;
        // An object does not touch itself.
        if (a->collider->gameObject() == b->collider->gameObject()) continue;
        now.push_back(MakePair(a, b));
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    std::vector<Event> events;
    auto add = [&](const Pair& p, bool enter) {
        events.push_back({p.a->collider, p.b->collider, enter});
    };
    for (const Pair& p : m->ended)
        add(p, false);
    std::vector<Pair> diff;
    std::set_difference(m->touching.begin(), m->touching.end(), now.begin(), now.end(),
                        std::back_inserter(diff));
    for (const Pair& p : diff)
        add(p, false);
    diff.clear();
    std::set_difference(now.begin(), now.end(), m->touching.begin(), m->touching.end(),
                        std::back_inserter(diff));
    for (const Pair& p : diff)
        add(p, true);
    m->touching.swap(now);
    m->ended.clear();
    // Handlers may move, disable or destroy anything; that shows in the next Step.
    Deliver(events);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask) {
    ++m->rays;
    std::vector<RaycastHit> out;
    float len = glm::length(direction);
    if (!(len > 0) || !std::isfinite(len) || !(maxDistance > 0) ||
        !(std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z)) ||
        m->live.empty())
        return out;
    Vector3 dir = direction / len;
    Vector3 inverseDir = 1.0f / dir;
    // One pass looks at every collider where it is now and keeps those the ray may cross.
    for (Live& l : m->live) {
        l.Look();
        if (!l.MayCross(origin, inverseDir, maxDistance)) continue;
        // A finite segment just past the box keeps the exact test precise for endless rays.
        float reach = glm::length(l.pose.center - origin) + glm::length(l.pose.halfExtents) + 1;
        float distance;
        Vector3 normal;
        if (!BulletCollisionWorld::RayEntersBox(l.pose, origin, dir, std::min(maxDistance, reach),
                                                distance, normal))
            continue;
        Collider* c = l.record->collider;
        if (!c->isActiveAndEnabled() || !InMask(c->gameObject(), layerMask)) continue;
        out.push_back(
            {c->transform(), c, c->gameObject(), distance, origin + dir * distance, normal});
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return out;
}

namespace Physics {

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance, int layerMask) {
    Scene* scene = Scene::Active();
    PhysicsWorld* world = scene ? scene->FindService<PhysicsWorld>() : nullptr;
    if (!world) return {};
    return world->RaycastAll(origin, direction, maxDistance, layerMask);
}

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             int layerMask) {
    std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance, layerMask);
    hit = hits.empty() ? RaycastHit{} : hits.front();
    return !hits.empty();
}

} // namespace Physics
