// Delayed calls by method name, and routines that resume after a wait.
//
//   Routine Component::Blink() { for (;;) { Toggle(); co_await WaitForSeconds(0.5f); } }
//   StartCoroutine(Blink());
#pragma once

#include "platform/coroutine.hpp"
#include "platform/scene/component.hpp"

#include <cstdint>
#include <string>
#include <vector>

// What a routine waits for before it resumes.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds } kind = Kind::NextFrame;
    float seconds = 0.0f;
};

struct Routine {
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    Handle release() {
        Handle h = handle;
        handle = nullptr;
        return h;
    }

    Handle handle;
};

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
// Resume after `seconds` of game time (scaled).
inline WaitAwaiter WaitForSeconds(float seconds) {
    return {{RoutineWait::Kind::ScaledSeconds, seconds}};
}
// Resume after `seconds` of real time (ignores the time scale).
inline WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {{RoutineWait::Kind::RealSeconds, seconds}};
}
// Resume next frame.
inline WaitAwaiter NextFrame() {
    return {{RoutineWait::Kind::NextFrame, 0.0f}};
}

class Scheduler {
public:
    static Scheduler& Get();

    void Invoke(Component* owner, const std::string& method, float delay, float repeat = -1.0f);
    void Cancel(const Component* owner, const std::string& method); // empty name: all of them
    bool IsInvoking(const Component* owner, const std::string& method) const;

    void Start(Component* owner, Routine routine);
    void StopRoutines(const Component* owner);
    size_t routineCount() const { return m_routines.size(); }

    // Runs every delayed call and routine that is due at the current time. Calls scheduled
    // while running wait for a later frame.
    void RunDue();
    // Drops everything (a scene reload frees every owner anyway; tests start clean).
    void Clear();

private:
    struct Call {
        ObjectRef<Component> owner;
        const Component* ownerKey;
        std::string method;
        float due;
        float repeat;
        uint64_t seq;
        bool cancelled = false;
    };
    struct Running {
        ObjectRef<Component> owner;
        const Component* ownerKey;
        Routine::Handle handle;
        float due; // in the clock of `realtime`
        bool realtime;
        int startFrame; // a routine waiting for the next frame resumes on a later frame
        bool stopped = false;
    };
    void Arm(Running& r);
    void ResumeRoutines();

    std::vector<Call> m_calls;
    std::vector<Running> m_routines;
    uint64_t m_seq = 0;
};
