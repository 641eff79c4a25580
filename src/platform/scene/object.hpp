// The base of everything the scene owns, and the weak reference that reads null once it is gone.
#pragma once

#include <memory>
#include <string>

class Object {
public:
    Object() : m_alive(std::make_shared<char>(0)) {}
    Object(const Object& other) : m_alive(std::make_shared<char>(0)), m_objectName(other.m_objectName) {}
    Object& operator=(const Object& other) {
        m_objectName = other.m_objectName;
        return *this;
    }
    virtual ~Object() = default;

    const std::string& name() const { return m_objectName; }
    void setName(std::string n) { m_objectName = std::move(n); }

    // The token weak references watch; it ends when the object is freed.
    std::weak_ptr<void> LifeToken() const { return m_alive; }

protected:
    std::shared_ptr<char> m_alive;
    std::string m_objectName;
};

// A reference that may outlive its object: reads as null once the object has been freed.
template <class T> class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* p) { reset(p); }
    template <class U> ObjectRef(const ObjectRef<U>& other) { reset(other.get()); }

    ObjectRef& operator=(T* p) {
        reset(p);
        return *this;
    }
    void reset(T* p = nullptr) {
        m_ptr = p;
        m_token = p ? static_cast<const Object*>(p)->LifeToken() : std::weak_ptr<void>{};
    }
    T* get() const { return m_token.expired() ? nullptr : m_ptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* m_ptr = nullptr;
    std::weak_ptr<void> m_token;
};
