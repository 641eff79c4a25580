/*
 * Collects callables under a mutex and runs them in batches outside it.
 */
#include "platform/sdk/main_thread_queue.hpp"

MainThreadQueue& MainThreadQueue::Get() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(work));
}

int MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(m_mutex);
        // Swapping the list out releases the lock before any work runs, so work can call Post
        // without deadlocking on the mutex.
        batch.swap(m_pending);
    }
    for (auto& work : batch)
        work();
    return static_cast<int>(batch.size());
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(m_mutex);
    m_pending.clear();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(m_mutex);
    return m_pending.empty();
}
