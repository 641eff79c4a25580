/*
 * Gives the current time from a replaceable function when one is set, and from the system clock
 * when it is empty.
 */
#include "services/utc_clock.hpp"

namespace {
std::function<UtcClock::TimePoint()>& Override() {
    static std::function<UtcClock::TimePoint()> clock;
    return clock;
}
} // namespace

UtcClock::TimePoint UtcClock::Now() {
    auto& clock = Override();
    return clock ? clock() : std::chrono::system_clock::now();
}

void UtcClock::Use(std::function<TimePoint()> clock) {
    Override() = std::move(clock);
}
