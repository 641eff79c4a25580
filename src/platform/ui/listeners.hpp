// A list of callbacks an interface widget fires: click, press, release, value changed.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

template <class... Args> class Listeners {
public:
    using Callback = std::function<void(Args...)>;

    void AddListener(Callback fn) {
        if (fn) m_callbacks.push_back(std::move(fn));
    }
    void RemoveAllListeners() { m_callbacks.clear(); }
    std::size_t listenerCount() const { return m_callbacks.size(); }

    // Runs a snapshot: a listener may add or remove listeners (or clear the list it is in)
    // without disturbing this call.
    void Invoke(Args... args) const {
        if (m_callbacks.empty()) return;
        std::vector<Callback> snapshot = m_callbacks;
        for (auto& fn : snapshot)
            fn(args...);
    }

private:
    std::vector<Callback> m_callbacks;
};
