// The scene: owns every object, runs the component lifecycle, loads and reloads from a builder.
#pragma once

#include "platform/scene/game_object.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

class Scene;
using SceneBuilder = std::function<void(Scene&)>;

// A per-scene subsystem (physics world, event system, ...), created on first use.
class SceneService {
public:
    virtual ~SceneService() = default;
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the engine is running; free functions below act on it.
    static Scene* Active();
    static void SetActive(Scene* scene);

    // Clears the scene (keeping objects marked to survive), runs the builder, then wakes
    // every component of the active objects. Reload runs the last builder again.
    void Load(SceneBuilder builder);
    void Reload();
    bool isLoading() const { return m_loading; }
    // Said by a builder that makes every controller (the game scene): asking such a scene for
    // one it lacks is a wiring fault. Cleared with the scene, and while it loads.
    void MarkComplete() { m_complete = true; }
    bool isComplete() const { return m_complete && !m_loading; }
    int loadCount() const { return m_loadCount; }

    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    // Deep copy of an object with its children and components.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    // Hides and detaches at once; freed at the end of the frame (or after the delay).
    void Destroy(GameObject* obj, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* obj);

    GameObject* Find(const std::string& name) const; // active objects only
    // A path of names from a root object ("Canvas/Gameplay/BtnPause"), active or not.
    GameObject* FindPath(const std::string& path) const;
    GameObject* FindWithTag(const std::string& tag) const; // active objects only
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : m_objects) {
            if (o->m_destroyed || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : m_objects) {
            if (o->m_destroyed || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto* c : o->GetComponents<T>())
                out.push_back(c);
        }
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }
    // Every live object; safe to create objects while iterating by index over it.
    size_t objectCount() const { return m_objects.size(); }

    template <class S> S& Service() {
        auto& slot = m_services[std::type_index(typeid(S))];
        if (!slot) slot = std::make_unique<S>(*this);
        return static_cast<S&>(*slot);
    }
    template <class S> S* FindService() const {
        auto it = m_services.find(std::type_index(typeid(S)));
        return it == m_services.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // Frame phases, called by the engine loop in this order.
    void RunUpdate(); // Start for components not yet started, then Update
    void RunLateUpdate();
    void RunGUI(); // OnGUI of every active, enabled component
    void BroadcastFocus(bool hasFocus);
    void EndOfFrame(); // frees what was destroyed this frame

    // Engine side: lifecycle hooks used by GameObject.
    void WakeComponent(Component* c);
    void OnObjectActivated(GameObject* obj);
    void OnObjectDeactivated(GameObject* obj);
    // Called for each component as it is woken or destroyed, by services that track kinds.
    std::vector<std::function<void(Component*, bool added)>> m_componentHooks;

private:
    // The objects a frame phase visits, in scene order: those active when it was made with a
    // component that may still want the phase. Made again after anything is woken, activated
    // or freed, and after a pass meets an object the phase no longer needs.
    struct PhaseList {
        std::vector<GameObject*> objects;
        std::uint64_t madeAt = ~std::uint64_t{0};
    };
    template <class Call> void ForEachLiveComponent(Call call);
    template <class Wants, class Call> void RunPhase(PhaseList& list, Wants wants, Call call);
    void Adopt(std::unique_ptr<GameObject> obj);
    GameObject* CopyTree(const GameObject* src, Transform* parent, CloneMap& map,
                         std::vector<GameObject*>& created);
    void FreeDestroyed();
    void Clear(bool keepSurvivors);

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<std::pair<ObjectRef<GameObject>, float>> m_delayedDestroys;
    std::unordered_map<std::type_index, std::unique_ptr<SceneService>> m_services;
    SceneBuilder m_builder;
    bool m_loading = false;
    bool m_complete = false;
    bool m_hasPendingDestroys = false;
    int m_loadCount = 0;
    std::uint64_t m_changes = 0;
    PhaseList m_updateList, m_lateUpdateList, m_guiList;
};

// Engine-style free functions on the active scene.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
void Destroy(GameObject* obj, float delaySeconds = 0.0f);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* obj);
