// The single-instance accessor every controller offers: found in the active scene on first
// use, and found again once the cached one is gone (after a scene reload).
#pragma once

#include "platform/scene/scene.hpp"

#include <typeinfo>

// A controller asked for in a scene built whole, which lacks it: a wiring fault.
void ReportMissingInstance(const std::type_info& type);

template <class T> T* FindInstance() {
    static ObjectRef<T> cached;
    if (T* p = cached.get(); p && !p->m_destroyed) return p;
    Scene* scene = Scene::Active();
    T* found = scene ? scene->FindObjectOfType<T>(true) : nullptr;
    cached = found;
    if (!found && scene && scene->isComplete()) ReportMissingInstance(typeid(T));
    return found;
}
