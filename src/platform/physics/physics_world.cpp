#include "platform/physics/physics_world.hpp"

#include "platform/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision_world.hpp"
#include "platform/physics/z_slices.hpp"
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
    const Transform* watched = nullptr; // the transform that tells us when it moves
    bool dirty = false;                 // moved or reshaped since the last look
};

// A collider in the world, where it was at the last look.
struct Live {
    Record* record;
    OrientedBox pose{};
    // Its bounds, padded a little so that the quick test below never turns away a box that the
    // exact test would hit.
    Vector3 lo{}, hi{};

    // Poses the box afresh; true when it moved.
    bool Look() {
        OrientedBox now = record->collider->worldBox();
        if (now == pose) return false;
        pose = now;
        Bound();
        return true;
    }
    void Bound() {
        Bounds b = pose.AxisAligned();
        lo = b.min() - Vector3(1e-3f);
        hi = b.max() + Vector3(1e-3f);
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

// A ray's hit before it is handed out; order is the collider's place in the world.
struct Found {
    float distance;
    size_t order;
    Vector3 normal;
    Collider* collider;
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

// Where an endless ray is taken to end when choosing the slices it crosses.
constexpr float kFarthestRay = 1e6f;

bool InMask(const GameObject* g, int layerMask) {
    int layer = g->layer();
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

} // namespace

// Colliders are looked at only when their transform reports a move (or their shape changes). A
// ray reads the colliders filed in the slices of road it crosses; the contact pass asks the
// collision world's tree. Either costs what is near it and what moved, not what is in the scene.
struct PhysicsWorld::Impl final : TransformListener {
    std::unique_ptr<CollisionWorld> world = CollisionWorld::Make();
    ZSlices slices; // by collision world id
    std::unordered_map<const Collider*, std::unique_ptr<Record>> records;
    std::unordered_map<const Transform*, std::vector<Record*>> watchers;
    std::vector<Live> live;
    std::vector<Record*> byBody; // by collision world id
    std::vector<Record*> dirty;  // to look at before the next query
    std::vector<Pair> touching;  // sorted
    std::vector<Pair> ended;     // left the world since the last Step, in order
    uint64_t nextSerial = 1;
    uint64_t rays = 0;
    // Reused from call to call.
    std::vector<std::pair<int, int>> contacts;
    std::vector<Pair> now;
    std::vector<int> near;
    std::vector<Live*> candidates;
    std::vector<Found> found;

    ~Impl() {
        for (auto& [t, list] : watchers)
            t->SetListener(nullptr);
    }

    Record* Find(const Collider* c) {
        auto it = records.find(c);
        return it == records.end() ? nullptr : it->second.get();
    }

    void MarkDirty(Record& r) {
        if (r.dirty || r.body < 0) return;
        r.dirty = true;
        dirty.push_back(&r);
    }

    void TransformMoved(const Transform* t) override {
        auto it = watchers.find(t);
        if (it == watchers.end()) return;
        for (Record* r : it->second)
            MarkDirty(*r);
    }

    // A collider's object got a new transform: the new one is watched at the next look.
    void TransformGone(const Transform* t) override {
        auto it = watchers.find(t);
        if (it == watchers.end()) return;
        for (Record* r : it->second) {
            r->watched = nullptr;
            MarkDirty(*r);
        }
        watchers.erase(it);
    }

    void Watch(Record& r) {
        const Transform* t = r.collider->transform();
        if (r.watched == t) return;
        Unwatch(r);
        r.watched = t;
        watchers[t].push_back(&r);
        t->SetListener(this);
    }

    void Unwatch(Record& r) {
        if (!r.watched) return;
        auto it = watchers.find(r.watched);
        if (it != watchers.end()) {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), &r), list.end());
            if (list.empty()) {
                r.watched->SetListener(nullptr);
                watchers.erase(it);
            }
        }
        r.watched = nullptr;
    }

    // Reads the world values of the collider's transform, so that its next move reports again,
    // and poses the box.
    bool Look(Live& l) {
        Record& r = *l.record;
        Watch(r);
        r.watched->localToWorldMatrix();
        return l.Look();
    }

    // Tells the collision world where the colliders that moved are now.
    void Sync() {
        // Looking never moves anything, so the list does not grow while it is walked.
        for (Record* r : dirty) {
            r->dirty = false;
            if (r->body < 0) continue;
            Live& l = live[r->liveIndex];
            if (!Look(l)) continue;
            world->Move(r->body, l.pose);
            slices.Place(r->body, l.lo.z, l.hi.z);
        }
        dirty.clear();
    }

    void Leave(Record& r) {
        if (r.body < 0) return;
        Unwatch(r);
        if (r.dirty) {
            dirty.erase(std::remove(dirty.begin(), dirty.end(), &r), dirty.end());
            r.dirty = false;
        }
        world->Remove(r.body);
        slices.Remove(r.body);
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
    Live entry{&r};
    r.liveIndex = m->live.size();
    m->live.push_back(entry);
    m->Look(m->live.back());
    m->live.back().Bound();
    r.body = m->world->Add(m->live.back().pose);
    if (m->byBody.size() <= static_cast<size_t>(r.body))
        m->byBody.resize(static_cast<size_t>(r.body) + 1);
    m->byBody[static_cast<size_t>(r.body)] = &r;
    m->slices.Place(r.body, m->live.back().lo.z, m->live.back().hi.z);
}

void PhysicsWorld::ShapeChanged(Collider* c) {
    if (Record* r = m->Find(c)) m->MarkDirty(*r);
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
    m->world->Contacts(m->contacts);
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
    float len = glm::length(direction);
    if (!(len > 0) || !std::isfinite(len) || !(maxDistance > 0) ||
        !(std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z)) ||
        m->live.empty())
        return {};
    Vector3 dir = direction / len;
    Vector3 inverseDir = 1.0f / dir;
    m->Sync();
    // The colliders in the slices the ray crosses.
    auto& candidates = m->candidates;
    candidates.clear();
    const float endZ = origin.z + dir.z * std::min(maxDistance, kFarthestRay);
    m->near.clear();
    if (m->slices.Query(std::min(origin.z, endZ), std::max(origin.z, endZ), m->near)) {
        for (int id : m->near)
            candidates.push_back(&m->live[m->byBody[static_cast<size_t>(id)]->liveIndex]);
    } else {
        for (Live& l : m->live)
            candidates.push_back(&l);
    }
    auto& found = m->found;
    found.clear();
    for (Live* l : candidates) {
        if (!l->MayCross(origin, inverseDir, maxDistance)) continue;
        // A finite segment just past the box keeps the exact test precise for endless rays.
        float reach = glm::length(l->pose.center - origin) + glm::length(l->pose.halfExtents) + 1;
        float distance;
        Vector3 normal;
        if (!m->world->RayEntersBox(l->pose, origin, dir, std::min(maxDistance, reach), distance,
                                    normal))
            continue;
        Collider* c = l->record->collider;
        if (!c->isActiveAndEnabled() || !InMask(c->gameObject(), layerMask)) continue;
        found.push_back({distance, l->record->liveIndex, normal, c});
    }
    // Nearest first; equal distances in the world's own order, whichever slices held them.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    std::vector<RaycastHit> out;
    out.reserve(found.size());
    for (const Found& f : found)
        out.push_back({f.collider->transform(), f.collider, f.collider->gameObject(), f.distance,
                       origin + dir * f.distance, f.normal});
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

namespace {
CollisionWorld::Maker& ChosenMaker() {
    static CollisionWorld::Maker maker;
    return maker;
}

// Without a chosen library the scene still runs: boxes are kept, nothing ever touches.
class NoCollisions final : public CollisionWorld {
public:
    int Add(const OrientedBox&) override {
        ++m_count;
        return m_nextId++;
    }
    void Move(int, const OrientedBox&) override {}
    void Remove(int) override { --m_count; }
    int count() const override { return m_count; }
    bool RayEntersBox(const OrientedBox&, const Vector3&, const Vector3&, float, float&,
                      Vector3&) const override {
        return false;
    }
    void Contacts(std::vector<std::pair<int, int>>&) override {}

private:
    int m_nextId = 0;
    int m_count = 0;
};
} // namespace

void CollisionWorld::Use(Maker maker) {
    ChosenMaker() = std::move(maker);
}

std::unique_ptr<CollisionWorld> CollisionWorld::Make() {
    if (const Maker& maker = ChosenMaker()) return maker();
    Debug::WiringFault("a physics world made before a collision library was chosen");
    return std::make_unique<NoCollisions>();
}
