/*
 * Carries scene objects from creation to release. Builders and copies add objects to m_objects,
 * WakeComponent gives their components Awake and OnEnable, and the Run passes then call them each
 * frame. Destroying only marks things; FreeDestroyed later runs OnDestroy and releases them, at
 * the end of the frame or when the scene is cleared, so the passes can hold raw pointers while
 * component code creates and destroys objects. Waking or activating raises m_changes, which tells
 * each pass to rebuild its list. While m_loading is set, waking is held back until the builder has
 * finished.
 */
#include "platform/scene/scene.hpp"

#include "platform/log.hpp"
#include "platform/process_memory.hpp"
#include "platform/scene/instance.hpp"
#include "platform/scheduler.hpp"
#include "platform/time.hpp"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>

namespace {
Scene* g_active = nullptr;

// Every object of a subtree, the root first.
void Collect(GameObject* obj, std::vector<GameObject*>& out) {
    out.push_back(obj);
    for (Transform* c : obj->transform()->children())
        Collect(c->gameObject(), out);
}
} // namespace

Scene::Scene() {
    // A scene made while none is active becomes the active one; otherwise it takes over only
    // through SetActive.
    if (!g_active) g_active = this;
}

Scene::~Scene() {
    // Objects go first, while the services and g_active are still in place, because OnDestroy and
    // the component hooks run inside Clear and may use either.
    Clear(false);
    m_services.clear();
    if (g_active == this) g_active = nullptr;
}

Scene* Scene::Active() {
    return g_active;
}
void Scene::SetActive(Scene* scene) {
    g_active = scene;
}

void Scene::Load(SceneBuilder builder) {
    m_builder = std::move(builder);
    Clear(true);
    // What the old scene held goes back before the new one is built over its holes.
    ProcessMemory::GiveBackFreed();
    m_loading = true;
    if (m_builder) m_builder(*this);
    m_loading = false;
    // Wake in creation order, once every scene reference has been filled in.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        // Awake may add objects or components and so move the vectors' storage, hence the indexes
        // and the size read afresh on each turn. Additions are reached by the same loop, and
        // WakeComponent passes over survivors that are already awake.
        GameObject* obj = m_objects[i].get();
        if (obj->m_destroyed || !obj->activeInHierarchy()) continue;
        for (size_t j = 0; j < obj->m_components.size(); ++j)
            WakeComponent(obj->m_components[j].get());
    }
    ++m_loadCount;
}

void Scene::Reload() {
    SceneBuilder b = m_builder;
    Load(std::move(b));
}

void Scene::Clear(bool keepSurvivors) {
    m_complete = false;
    // Only the flag on a root counts, and it saves the whole subtree. A flagged child below an
    // unflagged root is cleared with the rest, which is why DontDestroyOnLoad flags the root.
    std::vector<GameObject*> keep;
    if (keepSurvivors)
        for (auto& o : m_objects)
            if (o->m_dontDestroyOnLoad && !o->transform()->parent() && !o->m_destroyed)
                Collect(o.get(), keep);
    for (auto& o : m_objects)
        if (std::find(keep.begin(), keep.end(), o.get()) == keep.end()) {
            o->m_destroyed = true;
            o->m_activeInHierarchy = false;
        }
    FreeDestroyed();
    m_delayedDestroys.clear();
}

void Scene::Adopt(std::unique_ptr<GameObject> obj) {
    m_objects.push_back(std::move(obj));
}

GameObject* Scene::CreateGameObject(const std::string& name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(this, name);
    GameObject* raw = obj.get();
    Adopt(std::move(obj));
    // Local values are kept, so a new object sits at its parent's origin rather than the world's.
    if (parent) raw->transform()->SetParent(parent, false);
    return raw;
}

// Copies one object and recurses into its children, recording each source object, transform and
// component in the map with its copy. Nothing is woken here: references inside the copies may
// still point at the originals until Instantiate has run OnCloned on them.
GameObject* Scene::CopyTree(const GameObject* src, Transform* parent, CloneMap& map,
                            std::vector<GameObject*>& created) {
    auto obj = std::make_unique<GameObject>(this, src->name());
    GameObject* copy = obj.get();
    Adopt(std::move(obj));
    created.push_back(copy);
    map.map[src] = copy;
    copy->m_tag = src->m_tag;
    copy->m_layer = src->m_layer;
    copy->m_activeSelf = src->m_activeSelf;
    copy->RefreshActiveInHierarchy();

    // Clone returns a Component pointer, so ownership is released and taken up again as a
    // Transform. The new transform must be in place before the map entry, the parenting and the
    // children below, which all refer to it.
    std::unique_ptr<Component> t = src->transform()->Clone();
    copy->ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(t.release())));
    map.map[src->transform()] = copy->transform();
    if (parent) copy->transform()->SetParent(parent, false);

    for (auto& c : src->m_components) {
        if (c->m_destroyed) continue;
        std::unique_ptr<Component> clone = c->Clone();
        clone->m_gameObject = copy;
        map.map[c.get()] = clone.get();
        copy->m_components.push_back(std::move(clone));
    }
    for (Transform* child : src->transform()->children())
        if (!child->gameObject()->m_destroyed)
            CopyTree(child->gameObject(), copy->transform(), map, created);
    return copy;
}

GameObject* Scene::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    CloneMap map;
    std::vector<GameObject*> created;
    // The root is copied without a parent, so a parent that lies inside the original's own subtree
    // does not gain a child while that subtree is being walked.
    GameObject* root = CopyTree(original, nullptr, map, created);
    root->setName(original->name() + "(Clone)");
    if (parent) {
        root->transform()->SetParent(parent, false);
    } else {
        // With no parent, local and world values are the same, so the original's world pose is
        // taken over. An unrotated original of scale 2 under a parent of scale 3 has a lossy scale
        // of 6, and the copy gets a local scale of 6.
        root->transform()->setPosition(original->transform()->position());
        root->transform()->setRotation(original->transform()->rotation());
        root->transform()->setLocalScale(original->transform()->lossyScale());
    }
    // OnCloned waits until the whole tree is in the map, because a component may refer to an
    // object copied after it. Waking comes later still, so Awake sees the remapped references.
    for (GameObject* g : created)
        for (auto& c : g->m_components)
            c->OnCloned(map);
    for (GameObject* g : created)
        g->transform()->OnCloned(map);
    if (!m_loading)
        for (GameObject* g : created)
            if (g->activeInHierarchy())
                for (size_t j = 0; j < g->m_components.size(); ++j)
                    WakeComponent(g->m_components[j].get());
    return root;
}

GameObject* Scene::Instantiate(const GameObject* original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    GameObject* g = Instantiate(original, parent);
    if (g) {
        // These are world values, so under a parent they replace the place given by the kept local
        // values. The scale stays as the other overload left it.
        g->transform()->setPosition(position);
        g->transform()->setRotation(rotation);
    }
    return g;
}

void Scene::Destroy(GameObject* obj, float delaySeconds) {
    if (!obj || obj->m_destroyed) return;
    if (delaySeconds > 0.0f) {
        // The entry holds a weak reference, so an object freed earlier simply drops out. A delay
        // of 2 asked for at time 10 falls due at the first EndOfFrame where the time is 12 or
        // more.
        m_delayedDestroys.emplace_back(ObjectRef<GameObject>(obj), Time::time() + delaySeconds);
        return;
    }
    bool wasActive = obj->activeInHierarchy();
    // OnDisable has to run before the object is marked and detached, while its components can
    // still reach their parents.
    if (wasActive) OnObjectDeactivated(obj);
    obj->MarkDestroyed();
    obj->transform()->SetParent(nullptr, false);
    m_hasPendingDestroys = true;
}

void Scene::Destroy(Component* component) {
    if (!component || component->m_destroyed) return;
    if (dynamic_cast<Transform*>(component)) return; // a transform goes with its object
    // Read before m_destroyed is set, so that OnDisable goes only to a component that was really
    // running. The component stays in its object's list until FreeDestroyed, since a pass may be
    // walking that list now.
    bool wasLive = component->m_awoken && component->isActiveAndEnabled();
    component->m_destroyed = true;
    Scheduler::Get().StopRoutines(component);
    if (wasLive) component->OnDisable();
    m_hasPendingDestroys = true;
}

void Scene::DontDestroyOnLoad(GameObject* obj) {
    if (obj) obj->transform()->root()->gameObject()->m_dontDestroyOnLoad = true;
}

GameObject* Scene::FindPath(const std::string& path) const {
    // Splits at the first slash: "Canvas/Gameplay/BtnPause" gives the head "Canvas" and leaves
    // "Gameplay/BtnPause" to Transform::Find. Without a slash the head is the whole path. If
    // several roots share the name, the next one is tried when the rest is not found.
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (auto& o : m_objects) {
        if (o->m_destroyed || o->transform()->parent() || o->name() != head) continue;
        if (slash == std::string::npos) return o.get();
        if (Transform* t = o->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::Find(const std::string& name) const {
    size_t slash = name.find('/');
    std::string head = name.substr(0, slash);
    for (auto& o : m_objects) {
        // Unlike FindPath, the head may match an object at any depth, not just a root.
        if (o->m_destroyed || !o->activeInHierarchy() || o->name() != head) continue;
        if (slash == std::string::npos) return o.get();
        if (Transform* t = o->transform()->Find(name.substr(slash + 1)))
            if (t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (auto& o : m_objects)
        if (!o->m_destroyed && o->m_tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : m_objects)
        if (!o->m_destroyed && o->m_tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void Scene::WakeComponent(Component* c) {
    if (c->m_awoken || c->m_destroyed) return;
    // Set before the hooks and Awake, so a nested wake of the same component returns at once.
    c->m_awoken = true;
    ++m_changes;
    for (auto& hook : m_componentHooks)
        hook(c, true);
    c->Awake();
    // Checked after Awake, which may have disabled or destroyed the component or hidden its
    // object.
    if (c->enabled() && !c->m_destroyed && c->gameObject()->activeInHierarchy()) c->OnEnable();
}

void Scene::OnObjectActivated(GameObject* obj) {
    ++m_changes;
    if (m_loading) return;
    std::vector<GameObject*> tree;
    Collect(obj, tree);
    for (GameObject* g : tree) {
        if (!g->activeInHierarchy()) continue;
        for (size_t j = 0; j < g->m_components.size(); ++j) {
            Component* c = g->m_components[j].get();
            if (c->m_destroyed) continue;
            // A first activation gives Awake and then OnEnable through WakeComponent; later ones
            // give only OnEnable.
            if (!c->m_awoken)
                WakeComponent(c);
            else if (c->enabled())
                c->OnEnable();
        }
    }
}

void Scene::OnObjectDeactivated(GameObject* obj) {
    if (m_loading) return;
    std::vector<GameObject*> tree;
    Collect(obj, tree);
    for (GameObject* g : tree) {
        // Only the objects that were active a moment ago: those active themselves below
        // an object that was active.
        bool wasActive = true;
        // The object's own flag is left out, as it may already be off, so callers must know that
        // it was active. With B switched off under obj and C under B, the walk up from C meets B,
        // and C gets no second OnDisable.
        for (Transform* t = g->transform(); t && t != obj->transform()->parent(); t = t->parent()) {
            GameObject* a = t->gameObject();
            if (a != obj && !a->m_activeSelf) wasActive = false;
        }
        if (!wasActive) continue;
        for (size_t j = 0; j < g->m_components.size(); ++j) {
            Component* c = g->m_components[j].get();
            if (c->m_destroyed || !c->m_awoken) continue;
            Scheduler::Get().StopRoutines(c);
            if (c->enabled()) c->OnDisable();
        }
    }
}

// Calls `call` on every woken, enabled component of the objects that are active when it comes
// to them. Objects made meanwhile wait for the next pass; an object that is hidden or destroyed
// by one of its components skips the rest of them.
template <class Call> void Scene::ForEachLiveComponent(Call call) {
    size_t n = m_objects.size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* obj = m_objects[i].get();
        if (!obj->activeInHierarchy()) continue;
        for (size_t j = 0; j < obj->m_components.size(); ++j) {
            Component* c = obj->m_components[j].get();
            if (!c->m_awoken || c->m_destroyed || !c->enabled()) continue;
            call(c);
            if (!obj->activeInHierarchy()) break;
        }
    }
}

// ForEachLiveComponent over a phase's list, which spares the walk over the many objects with
// nothing to do in that phase (scenery, interface pieces, hidden screens).
template <class Wants, class Call> void Scene::RunPhase(PhaseList& list, Wants wants, Call call) {
    // A change made during a pass shows up here as a different count, so new objects join at the
    // next pass.
    if (list.madeAt != m_changes) {
        list.objects.clear();
        for (const auto& o : m_objects) {
            if (!o->activeInHierarchy()) continue;
            for (const auto& c : o->m_components)
                if (wants(c.get())) {
                    list.objects.push_back(o.get());
                    break;
                }
        }
        list.madeAt = m_changes;
    }
    bool stale = false;
    const size_t n = list.objects.size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* obj = list.objects[i];
        if (!obj->activeInHierarchy()) {
            stale = true;
            continue;
        }
        bool wanted = false;
        for (size_t j = 0; j < obj->m_components.size(); ++j) {
            Component* c = obj->m_components[j].get();
            if (c->m_awoken && !c->m_destroyed && c->enabled()) {
                call(c);
                if (!obj->activeInHierarchy()) {
                    // The remaining components were not asked, so the object is not judged
                    // unwanted; the next pass finds it inactive and marks the list stale.
                    wanted = true;
                    break;
                }
            }
            // Asked after the call, so flags changed by it count at once. Disabled components are
            // asked too, which keeps their object listed for when they are enabled again.
            wanted = wanted || wants(c);
        }
        stale = stale || !wanted;
    }
    if (stale) list.madeAt = ~std::uint64_t{0};
}

void Scene::RunUpdate() {
    RunPhase(
        m_updateList, [](const Component* c) { return !c->m_started || !c->m_noUpdate; },
        [](Component* c) {
            if (!c->m_started) {
                // Set before Start, so it runs once. Update follows in the same pass unless Start
                // disabled the component or hid its object.
                c->m_started = true;
                c->Start();
                if (!c->isActiveAndEnabled()) return;
            }
            if (!c->m_noUpdate) c->Update();
        });
}

void Scene::RunLateUpdate() {
    RunPhase(
        m_lateUpdateList, [](const Component* c) { return !c->m_noLateUpdate; },
        [](Component* c) {
            // A component woken after this frame's update pass has not had Start yet, so its
            // LateUpdate waits for the next frame.
            if (c->m_started && !c->m_noLateUpdate) c->LateUpdate();
        });
}

void Scene::RunGUI() {
    RunPhase(
        m_guiList, [](const Component* c) { return !c->m_noGUI; },
        [](Component* c) {
            if (!c->m_noGUI) c->OnGUI();
        });
}

void Scene::BroadcastFocus(bool hasFocus) {
    ForEachLiveComponent([hasFocus](Component* c) { c->OnApplicationFocus(hasFocus); });
}

void Scene::EndOfFrame() {
    if (!m_delayedDestroys.empty()) {
        float now = Time::time();
        // Due objects are gathered and their entries erased before any Destroy, because OnDisable
        // may ask for another delayed destroy and grow m_delayedDestroys. An object listed twice
        // is harmless, as the second Destroy returns early.
        std::vector<GameObject*> due;
        for (auto& [ref, when] : m_delayedDestroys)
            if (when <= now && ref) due.push_back(ref.get());
        m_delayedDestroys.erase(
            std::remove_if(m_delayedDestroys.begin(), m_delayedDestroys.end(),
                           [now](auto& e) { return !e.first || e.second <= now; }),
            m_delayedDestroys.end());
        for (GameObject* g : due)
            Destroy(g);
    }
    if (m_hasPendingDestroys) FreeDestroyed();
}

void Scene::FreeDestroyed() {
    // Lowered first, so a Destroy called from OnDestroy raises it again and the next EndOfFrame
    // makes another pass.
    m_hasPendingDestroys = false;
    std::vector<GameObject*> shrinking; // live objects that lose components
    // OnDestroy first, while the whole hierarchy still exists.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        GameObject* g = m_objects[i].get();
        bool loses = false;
        for (size_t j = 0; j < g->m_components.size(); ++j) {
            Component* c = g->m_components[j].get();
            if (!(g->m_destroyed || c->m_destroyed)) continue;
            loses = true;
            c->m_destroyed = true;
            if (c->m_awoken) {
                c->m_awoken = false; // OnDestroy once
                c->OnDestroy();
                for (auto& hook : m_componentHooks)
                    hook(c, false);
            }
        }
        if (loses && !g->m_destroyed) shrinking.push_back(g);
    }
    for (GameObject* g : shrinking)
        if (!g->m_destroyed) g->RemoveDestroyedComponents();
    // The lists hold raw pointers, so destroyed objects must leave them before m_objects frees the
    // memory. The order of the others is unchanged.
    for (PhaseList* list : {&m_updateList, &m_lateUpdateList, &m_guiList})
        std::erase_if(list->objects, [](const GameObject* o) { return o->m_destroyed; });
    m_objects.erase(
        std::remove_if(m_objects.begin(), m_objects.end(),
                       [](const std::unique_ptr<GameObject>& o) { return o->m_destroyed; }),
        m_objects.end());
}

// These free functions need an active scene, since they use the pointer without a check.
GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return Scene::Active()->Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    return Scene::Active()->Instantiate(original, position, rotation, parent);
}
void Destroy(GameObject* obj, float delaySeconds) {
    Scene::Active()->Destroy(obj, delaySeconds);
}
void Destroy(Component* component) {
    Scene::Active()->Destroy(component);
}
void DontDestroyOnLoad(GameObject* obj) {
    Scene::Active()->DontDestroyOnLoad(obj);
}

void ReportMissingInstance(const std::type_info& type) {
    int status = 0;
    // Turns a type name such as "3Foo" into "Foo". The buffer is allocated with malloc and is ours
    // to free; if the call fails, the raw name is reported instead.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    Debug::WiringFault(std::string("no ") + (status == 0 && name ? name : type.name()) +
                       " in the scene");
    std::free(name);
}
