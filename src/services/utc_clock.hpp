// Coordinated universal time for what ages by the hour (a loaded app-open advert). Tests put
// in a clock of their own.
#pragma once

#include <chrono>
#include <functional>

class UtcClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    // Empty goes back to the system clock.
    static void Use(std::function<TimePoint()> clock);
};
