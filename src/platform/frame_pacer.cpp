#include "platform/frame_pacer.hpp"

#include <thread>

namespace {
// A sleep can wake this much late on an idle machine; the rest is spun.
constexpr auto kSpin = std::chrono::microseconds(500);
} // namespace

void FramePacer::SetRate(double hz) {
    if (hz == m_hz) return;
    m_hz = hz > 0 ? hz : 0;
    m_period =
        m_hz > 0
            ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_hz))
            : Clock::duration{};
    // A swap that waits for a display a hair faster than its reported whole-number rate ends
    // its frame just short of the period: waiting out that hair would slide each frame a little
    // later against the display until one missed it. Such a frame counts as whole.
    m_slack = m_period / 32;
    m_started = false;
}

FramePacer::Clock::time_point FramePacer::Due(Clock::time_point now) {
    if (m_period == Clock::duration{}) return now;
    const Clock::time_point due = m_started ? m_start + m_period : now;
    m_started = true;
    if (due - now <= m_slack) {
        m_start = now;
        return now;
    }
    m_start = due;
    return due;
}

void FramePacer::Wait() {
    const Clock::time_point due = Due(Clock::now());
    if (Clock::now() >= due) return;
    std::this_thread::sleep_until(due - kSpin);
    while (Clock::now() < due)
        std::this_thread::yield();
}
