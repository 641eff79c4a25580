/*
 * Ties a component to its owning object and to the Scheduler. While m_gameObject is null, lookups
 * through it give null, an empty tag or false, and coroutines do not start. Delayed calls go to
 * the Scheduler by method name with the component as their key; CallMethod turns a name back into
 * the function stored by DefineMethod.
 */
#include "platform/scene/component.hpp"

#include "platform/log.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scheduler.hpp"

Component::~Component() = default;

Transform* Component::transform() const {
    return m_gameObject ? m_gameObject->transform() : nullptr;
}

const std::string& Component::tag() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return m_gameObject ? m_gameObject->tag() : none;
}

bool Component::CompareTag(const std::string& t) const {
    return m_gameObject && m_gameObject->CompareTag(t);
}

bool Component::isActiveAndEnabled() const {
    // A component marked destroyed counts as inactive even if its flag and its object are still
    // on.
    return m_enabled && !m_destroyed && m_gameObject && m_gameObject->activeInHierarchy();
}

void Component::setEnabled(bool e) {
    if (e == m_enabled) return;
    m_enabled = e;
    // The new flag is kept, but neither hook runs before m_awoken is set or while the object is
    // inactive.
    if (!m_awoken || !m_gameObject || !m_gameObject->activeInHierarchy()) return;
    if (e)
        OnEnable();
    else
        OnDisable();
}

void Component::Invoke(const std::string& methodName, float delaySeconds) {
    CheckMethod(methodName);
    Scheduler::Get().Invoke(this, methodName, delaySeconds);
}

void Component::InvokeRepeating(const std::string& methodName, float delaySeconds,
                                float repeatSeconds) {
    CheckMethod(methodName);
    // A period that is not above zero, NaN included, is passed on as -1.
    Scheduler::Get().Invoke(this, methodName, delaySeconds,
                            repeatSeconds > 0.0f ? repeatSeconds : -1.0f);
}

void Component::CheckMethod(const std::string& methodName) const {
    if (HasMethod(methodName)) return;
    const std::string on = m_gameObject ? " on \"" + m_gameObject->name() + "\"" : "";
    Debug::WiringFault("Invoke of \"" + methodName + "\"" + on + ", which defines no such method");
}

void Component::CancelInvoke(const std::string& methodName) {
    if (!methodName.empty()) Scheduler::Get().Cancel(this, methodName);
}

void Component::CancelInvoke() {
    Scheduler::Get().Cancel(this, "");
}

bool Component::IsInvoking(const std::string& methodName) const {
    return Scheduler::Get().IsInvoking(this, methodName);
}

bool Component::CallMethod(const std::string& name) {
    auto it = m_methods.find(name);
    if (it == m_methods.end()) return false;
    auto fn = it->second; // the method may redefine itself
    fn(*this);
    return true;
}

void Component::StartCoroutine(Routine routine) {
    // Like the engine: a routine cannot start on an inactive object.
    if (!m_gameObject || !m_gameObject->activeInHierarchy()) return;
    Scheduler::Get().Start(this, std::move(routine));
}

void Component::StopAllCoroutines() {
    Scheduler::Get().StopRoutines(this);
}
