#include "platform/scheduler.hpp"

#include "platform/scene/game_object.hpp"
#include "platform/time.hpp"

#include <algorithm>

namespace {
// Frame times add up with rounding: a wait of t seconds must not take one frame more than t.
constexpr float kTolerance = 1e-4f;
} // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

Scheduler& Scheduler::Get() {
    static Scheduler s;
    return s;
}

void Scheduler::Invoke(Component* owner, const std::string& method, float delay, float repeat) {
    m_calls.push_back({ObjectRef<Component>(owner), owner, method,
                       Time::time() + std::max(delay, 0.0f) - kTolerance, repeat, m_seq++});
}

void Scheduler::Cancel(const Component* owner, const std::string& method) {
    for (auto& c : m_calls)
        if (c.ownerKey == owner && (method.empty() || c.method == method)) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& method) const {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const Call& c) {
        return !c.cancelled && c.ownerKey == owner && c.owner.get() && c.method == method;
    });
}

void Scheduler::Arm(Running& r) {
    const RoutineWait& w = r.handle.promise().wait;
    r.realtime = w.kind == RoutineWait::Kind::RealSeconds;
    r.startFrame = Time::frameCount();
    r.due = w.kind == RoutineWait::Kind::NextFrame ? 0.0f
            : r.realtime                           ? Time::unscaledTime() + w.seconds
                                                   : Time::time() + w.seconds;
    // Rounding must not make a wait of t seconds take one frame more than t.
    if (r.due > 0.0f) r.due -= kTolerance;
}

void Scheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    // Like the engine, the routine runs at once up to its first wait.
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    Running r{ObjectRef<Component>(owner), owner, h, 0.0f, false, 0};
    Arm(r);
    m_routines.push_back(r);
}

void Scheduler::StopRoutines(const Component* owner) {
    for (auto& r : m_routines)
        if (r.ownerKey == owner) r.stopped = true;
}

void Scheduler::RunDue() {
    // Delayed calls, earliest first, then in the order they were made.
    std::vector<Call> due;
    float now = Time::time();
    for (auto& c : m_calls)
        if (!c.cancelled && c.due <= now) due.push_back(c);
    std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    m_calls.erase(std::remove_if(m_calls.begin(), m_calls.end(),
                                 [&](const Call& c) { return c.cancelled || c.due <= now; }),
                  m_calls.end());
    for (auto& c : due) {
        Component* owner = c.owner.get();
        if (!owner || owner->m_destroyed) continue; // dropped with its object
        if (c.repeat > 0.0f)
            m_calls.push_back({c.owner, c.ownerKey, c.method, c.due + c.repeat, c.repeat, m_seq++});
        owner->CallMethod(c.method);
    }
    ResumeRoutines();
}

void Scheduler::ResumeRoutines() {
    size_t count = m_routines.size(); // routines started while resuming wait for next frame
    for (size_t i = 0; i < count; ++i) {
        Running& r = m_routines[i];
        if (r.stopped) continue;
        Component* owner = r.owner.get();
        if (!owner || owner->m_destroyed) {
            r.stopped = true;
            continue;
        }
        // Never on the frame the wait began, then once its time has come.
        bool ready = Time::frameCount() > r.startFrame &&
                     (r.realtime ? Time::unscaledTime() : Time::time()) >= r.due;
        if (!ready) continue;
        Routine::Handle h = r.handle;
        h.resume(); // may start new routines: m_routines can grow and `r` can move
        Running& again = m_routines[i];
        if (h.done())
            again.stopped = true;
        else
            Arm(again);
    }
    for (auto& r : m_routines)
        if (r.stopped && r.handle) {
            r.handle.destroy();
            r.handle = nullptr;
        }
    m_routines.erase(std::remove_if(m_routines.begin(), m_routines.end(),
                                    [](const Running& r) { return r.handle == nullptr; }),
                     m_routines.end());
}

void Scheduler::Clear() {
    for (auto& r : m_routines)
        if (r.handle) r.handle.destroy();
    m_routines.clear();
    m_calls.clear();
}
