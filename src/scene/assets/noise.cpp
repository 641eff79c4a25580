/*
 * Hashes the four corners of the lattice cell around a point and blends them, then sums such
 * blends at doubling frequencies. Nothing is stored, so equal arguments give equal results. Tiling
 * comes from wrapping corner indices before they are hashed, so cells on either side of a seam
 * share the same corner values.
 */
#include "scene/assets/noise.hpp"

#include <cmath>

namespace Assets {

namespace {
std::uint32_t Wrap(int i, int period) {
    if (period <= 0) return static_cast<std::uint32_t>(i);
    int m = i % period;
    return static_cast<std::uint32_t>(m < 0 ? m + period : m);
}

float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

float ValueNoise(float x, float y, int periodX, int periodY, std::uint32_t seed) {
    int ix = static_cast<int>(x), iy = static_cast<int>(y);
    // The cast truncates toward zero, so negative coordinates step down to the floor: -0.3 gives
    // 0, then -1, leaving 0.7 across the cell.
    if (x < static_cast<float>(ix)) --ix;
    if (y < static_cast<float>(iy)) --iy;
    const float tx = Smooth(x - static_cast<float>(ix)), ty = Smooth(y - static_cast<float>(iy));
    // One wrap per axis; the next cell along is found from it.
    const std::uint32_t x0 = Wrap(ix, periodX), y0 = Wrap(iy, periodY);
    const std::uint32_t x1 =
        periodX > 0 && x0 + 1 == static_cast<std::uint32_t>(periodX) ? 0 : x0 + 1;
    const std::uint32_t y1 =
        periodY > 0 && y0 + 1 == static_cast<std::uint32_t>(periodY) ? 0 : y0 + 1;
    const float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed);
    const float c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Fbm(float x, float y, int octaves, int periodX, int periodY, std::uint32_t seed) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * ValueNoise(x, y, periodX, periodY, seed + static_cast<std::uint32_t>(o));
        total += weight;
        x *= 2;
        y *= 2;
        // Periods double with the coordinates, so every octave closes over the same base distance;
        // 0 stays 0.
        periodX *= 2;
        periodY *= 2;
        weight *= 0.5f;
    }
    return sum / total;
}

} // namespace Assets
