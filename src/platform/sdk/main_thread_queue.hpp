// Hands work from any thread to the game's main thread: SDKs post their callbacks here and the
// frame loop runs them between frames, so game state is only ever touched on the main thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

class MainThreadQueue {
public:
    static MainThreadQueue& Get();

    // Any thread.
    void Post(std::function<void()> work);
    // Main thread, between frames: runs what was posted so far, in order. Work posted while
    // these run waits for the next call. Returns how many ran.
    int RunPending();
    // Drops what is waiting (a new run of the game in this process, tests).
    void Clear();
    bool empty() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_pending;
};
