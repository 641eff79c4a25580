/*
 * Keeps the one clock that local time is read from: LocalNow asks whichever clock Use last put in
 * place, beginning with the system's.
 */
#include "game_flow/device_clock.hpp"

#include <ctime>

namespace {
class SystemClock : public DeviceClock {
public:
    LocalDateTime Now() const override {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        // std::tm counts years from 1900 and months from 0, while LocalDateTime holds the full
        // year and months from 1.
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour,        local.tm_min,     local.tm_sec};
    }
};

// The static is built on first use, so even a call made during another file's static
// initialisation finds a clock.
std::shared_ptr<const DeviceClock>& Current() {
    static std::shared_ptr<const DeviceClock> clock = std::make_shared<SystemClock>();
    return clock;
}
} // namespace

LocalDateTime DeviceClock::LocalNow() {
    return Current()->Now();
}

void DeviceClock::Use(std::shared_ptr<const DeviceClock> clock) {
    Current() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

std::shared_ptr<const DeviceClock> DeviceClock::InUse() {
    return Current();
}
