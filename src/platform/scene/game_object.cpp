/*
 * Keeps the cached active flag of an object and its subtree up to date, and tells the scene when
 * the object's own value flips so that it can run the component callbacks. Destruction takes two
 * steps: objects and components are first only marked, and their memory is released later, when
 * the scene sweeps them.
 */
#include "platform/scene/game_object.hpp"

#include "platform/scene/scene.hpp"

#include <algorithm>

GameObject::GameObject(Scene* scene, std::string name)
    : m_scene(scene), m_transform(std::make_unique<Transform>()) {
    setName(std::move(name));
    m_transform->m_gameObject = this;
}

GameObject::~GameObject() {
    // Components go before the transform so that their destructors may still read it.
    m_components.clear();
    m_transform.reset();
}

// Reads the parent's cached flag instead of walking to the root, so the parent must be current
// first; the recursion then goes top down.
void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = m_transform->parent();
    m_activeInHierarchy =
        m_activeSelf && !m_destroyed && (!parent || parent->gameObject()->m_activeInHierarchy);
    for (Transform* c : m_transform->children()) c->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool value) {
    if (value == m_activeSelf) return;
    bool was = activeInHierarchy();
    m_activeSelf = value;
    RefreshActiveInHierarchy();
    bool now = activeInHierarchy();
    // Under an inactive parent the flag changes but the effective state stays false, so nothing is
    // reported.
    if (!m_scene || was == now) return;
    if (now)
        m_scene->OnObjectActivated(this);
    else
        m_scene->OnObjectDeactivated(this);
}

void GameObject::PropagateParentChange(bool wasActiveInHierarchy) {
    RefreshActiveInHierarchy();
    bool now = activeInHierarchy();
    if (!m_scene || now == wasActiveInHierarchy) return;
    if (now)
        m_scene->OnObjectActivated(this);
    else
        m_scene->OnObjectDeactivated(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_gameObject = this;
    m_components.push_back(std::move(c));
    // While loading, or on an inactive object, waking is left to Load or to OnObjectActivated.
    if (m_scene && !m_scene->isLoading() && activeInHierarchy()) m_scene->WakeComponent(raw);
    return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    t->m_gameObject = this; // the new transform keeps its own local values
    Transform* parent = m_transform->parent();
    // A copy, because detaching the children changes the list being walked. It and the sibling
    // index must be taken before the old transform is freed.
    std::vector<Transform*> kids = m_transform->children();
    int index = m_transform->GetSiblingIndex();
    for (Transform* k : kids) k->SetParent(nullptr, false);
    m_transform->SetParent(nullptr, false);
    m_transform = std::move(t);
    if (parent) {
        m_transform->SetParent(parent, false);
        m_transform->SetSiblingIndex(index);
    }
    for (Transform* k : kids) k->SetParent(m_transform.get(), false);
}

void GameObject::MarkDestroyed() {
    m_destroyed = true;
    m_activeInHierarchy = false;
    for (Transform* c : m_transform->children()) c->gameObject()->MarkDestroyed();
}

void GameObject::RemoveDestroyedComponents() {
    m_components.erase(std::remove_if(m_components.begin(), m_components.end(),
                                      [](const std::unique_ptr<Component>& c) { return c->m_destroyed; }),
                       m_components.end());
}
