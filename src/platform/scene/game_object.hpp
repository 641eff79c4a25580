// A scene object: name, tag, layer, active flag, a transform, components and children.
#pragma once

#include "platform/scene/component.hpp"
#include "platform/scene/transform.hpp"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Scene* scene() const { return m_scene; }
    Transform* transform() const { return m_transform.get(); }

    const std::string& tag() const { return m_tag; }
    void setTag(std::string t) { m_tag = std::move(t); }
    bool CompareTag(const std::string& t) const { return m_tag == t; }
    int layer() const { return m_layer; }
    void setLayer(int l) { m_layer = l; }

    bool activeSelf() const { return m_activeSelf; }
    // Active itself and every parent active; false once destroyed. Kept up to date on every
    // activation, parent change and destroy, because every frame phase asks it of every object.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool value);
    bool isDestroyed() const { return m_destroyed; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    template <class T> T* GetComponent() const {
        if constexpr (std::is_base_of_v<Transform, T>) {
            if (auto* t = dynamic_cast<T*>(m_transform.get())) return t;
        }
        for (auto& c : m_components)
            if (!c->m_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (!c->m_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (Transform* t = m_transform.get(); t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Engine side.
    Component* AttachComponent(std::unique_ptr<Component> c);
    // Swaps in another transform (a RectTransform, or a copy's), with its own local values, in
    // the same place in the hierarchy.
    void ReplaceTransform(std::unique_ptr<Transform> t);
    void MarkDestroyed();
    void RemoveDestroyedComponents();
    // After a parent change: report activation changes that it caused.
    void PropagateParentChange(bool wasActiveInHierarchy);
    void RefreshActiveInHierarchy();
    bool m_dontDestroyOnLoad = false;

private:
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* c : GetComponents<T>()) out.push_back(c);
        for (Transform* child : m_transform->children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    Scene* m_scene;
    std::unique_ptr<Transform> m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyed = false;

    friend class Scene;
};
