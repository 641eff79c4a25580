// The device's local date and time, the one place wall-clock time enters the game (the daily
// reward reads it). Tests put in a clock of their own so any date and time can be set.
#pragma once

#include <memory>

struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // of the month
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    virtual LocalDateTime Now() const = 0;

    // What the game reads: the device's local time unless another clock is in use.
    static LocalDateTime LocalNow();
    // Null goes back to the device's own clock.
    static void Use(std::shared_ptr<const DeviceClock> clock);
    // The clock in use, to put back after a stretch on another.
    static std::shared_ptr<const DeviceClock> InUse();
};

// Says whatever it was last told.
class ManualClock : public DeviceClock {
public:
    explicit ManualClock(LocalDateTime now = {}) : m_now(now) {}
    LocalDateTime Now() const override { return m_now; }
    void Set(LocalDateTime now) { m_now = now; }

private:
    LocalDateTime m_now;
};
