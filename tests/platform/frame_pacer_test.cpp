// The frame pacer's due times, on a clock the test moves by hand.
#include "platform/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {
using Clock = FramePacer::Clock;
using Ms = std::chrono::duration<double, std::milli>;

// Each frame's work in milliseconds; the pacer asked after each, the clock moved to what it
// said. Gives the times at which frames started, from the first, which starts as the one
// before it ends.
std::vector<double> FrameStarts(FramePacer& pacer, const std::vector<double>& work) {
    Clock::time_point now{};
    const Clock::time_point origin = now;
    pacer.Due(now);
    std::vector<double> starts;
    for (double w : work) {
        starts.push_back(Ms(now - origin).count());
        now += std::chrono::duration_cast<Clock::duration>(Ms(w));
        now = std::max(now, pacer.Due(now));
    }
    return starts;
}
} // namespace

TEST(FramePacerTest, FramesStartOnePeriodApartWhateverTheyCost) {
    struct Case {
        const char* what;
        double hz;
        std::vector<double> work;
        std::vector<double> starts;
    };
    const double p = 1000.0 / 60.0;
    const Case cases[] = {
        {"short frames are held to the rate, evenly", 60, {1, 9, 4, 0.2}, {0, p, 2 * p, 3 * p}},
        {"a long frame is followed at once and the count starts from its end, with no burst",
         60,
         {2, 40, 2, 2},
         {0, p, p + 40, 2 * p + 40}},
        {"a frame a hair short of the period (a display slightly faster than it says) is whole",
         60,
         {p - 0.3, p - 0.3, 1},
         {0, p - 0.3, 2 * p - 0.6}},
        {"another rate", 144, {1, 1, 1}, {0, 1000.0 / 144, 2000.0 / 144}},
        {"no rate never waits", 0, {1, 2, 3}, {0, 1, 3}},
    };
    for (const Case& c : cases) {
        FramePacer pacer(c.hz);
        const std::vector<double> starts = FrameStarts(pacer, c.work);
        ASSERT_EQ(starts.size(), c.starts.size()) << c.what;
        for (size_t i = 0; i < starts.size(); ++i)
            EXPECT_NEAR(starts[i], c.starts[i], 1e-3) << c.what << ", frame " << i;
    }
}

TEST(FramePacerTest, ANewRateStartsTheCountAgain) {
    FramePacer pacer(60);
    Clock::time_point now{};
    pacer.Due(now);
    pacer.SetRate(30);
    // The first frame at the new rate waits for nothing: it has no start to count from.
    now += std::chrono::milliseconds(1);
    EXPECT_EQ(pacer.Due(now), now);
    now += std::chrono::milliseconds(1);
    EXPECT_NEAR(Ms(pacer.Due(now) - now).count(), 1000.0 / 30 - 1, 1e-3);
}
