// Behaviour attached to a scene object, called by the engine through its lifecycle.
#pragma once

#include "platform/scene/object.hpp"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

class GameObject;
class Transform;
class Collider;
struct Routine;
class CloneMap;

// What a contact report carries: the other object of the pair.
struct Collision {
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Collider* collider = nullptr;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other)
        : Object(other), m_enabled(other.m_enabled), m_methods(other.m_methods) {}
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool e);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default bodies note that the component has none, so later frames skip the call.
    virtual void Update() { m_noUpdate = true; }
    virtual void LateUpdate() { m_noLateUpdate = true; }
    virtual void OnGUI() { m_noGUI = true; }
    virtual void OnDisable() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnCollisionEnter(const Collision& /*other*/) {}
    virtual void OnCollisionExit(const Collision& /*other*/) {}
    virtual void OnDestroy() {}

    // Deep copy for Instantiate. Override OnCloned to re-point references into the copy.
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void OnCloned(const CloneMap& /*map*/) {}

    // Delayed calls by method name. A method is named with DefineMethod (usually in the
    // constructor; copies keep the names); Invoke of an unknown name does nothing but report a
    // wiring fault.
    using Method = std::function<void(Component&)>;
    void DefineMethod(const std::string& name, Method fn) { m_methods[name] = std::move(fn); }
    template <class T> void DefineMethod(const std::string& name, void (T::*fn)()) {
        m_methods[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    }
    void Invoke(const std::string& methodName, float delaySeconds);
    void InvokeRepeating(const std::string& methodName, float delaySeconds, float repeatSeconds);
    void CancelInvoke(const std::string& methodName);
    void CancelInvoke();
    bool IsInvoking(const std::string& methodName) const;
    bool HasMethod(const std::string& name) const { return m_methods.count(name) != 0; }
    // Runs a named method now; false when the name is unknown.
    bool CallMethod(const std::string& name);

    // Routines that resume after a wait; stopped when the object is deactivated or destroyed.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    // Engine bookkeeping.
    bool m_awoken = false;
    bool m_started = false;
    bool m_destroyed = false;
    bool m_noUpdate = false;
    bool m_noLateUpdate = false;
    bool m_noGUI = false;
    GameObject* m_gameObject = nullptr;

private:
    void CheckMethod(const std::string& methodName) const;

    bool m_enabled = true;
    std::unordered_map<std::string, Method> m_methods;
};

// Implements Clone by copy construction; components derive from ComponentOf<Self>.
template <class Derived, class Base = Component> class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Maps every object of an Instantiate source to its copy, so references can follow.
class CloneMap {
public:
    std::unordered_map<const Object*, Object*> map;
    template <class T> T* Remap(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(static_cast<const Object*>(original));
        return it == map.end() ? original : static_cast<T*>(it->second);
    }
    template <class T> void Fix(T*& ref) const { ref = Remap(ref); }
};
