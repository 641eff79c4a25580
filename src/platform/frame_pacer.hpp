// Holds a window to the display's rate when its swap does not wait for the display (no vsync,
// Xvfb, a compositor that ignores the swap interval, the offscreen driver): without it the
// loop draws as fast as the rasteriser goes and takes every core it can get.
#pragma once

#include <chrono>

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // A rate of 0 or less never waits (an uncapped window).
    explicit FramePacer(double hz = 0) { SetRate(hz); }
    void SetRate(double hz);
    double rate() const { return m_hz; }

    // Once a frame, after the swap: the time to wait until, or `now` when the frame already
    // took a whole period. The waits are laid from one due time to the next, so the frames
    // stay even however late each wake-up comes; a frame that ran long starts the count again
    // from its end rather than hurrying the next ones to catch up.
    Clock::time_point Due(Clock::time_point now);

    // Due(now), then waits for it: a sleep, and a short spin at the end where the sleep's
    // wake-up is too coarse for an even frame.
    void Wait();

private:
    double m_hz = 0;
    Clock::duration m_period{};
    Clock::duration m_slack{};
    Clock::time_point m_start{};
    bool m_started = false;
};
