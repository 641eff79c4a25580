/*
 * Draws all numbers from one shared generator with a fixed starting seed, so the same seed and the
 * same order of calls repeat the same results.
 */
#include "platform/random.hpp"

#include <random>

namespace {
std::mt19937& Engine() {
    static std::mt19937 engine(12345u);
    return engine;
}
} // namespace

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

uint32_t Random::Next() { return Engine()(); }

int Random::Range(int min, int max) {
    // An empty range returns without using up a draw.
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int. For Range(0, 10) the span is 10,
    // and a draw of 2147483648 gives 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift keeps the draw unbiased enough and the same on every platform.
    uint64_t r = (static_cast<uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(min + static_cast<int64_t>(r));
}

float Random::value() { return static_cast<float>(Next() / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }
