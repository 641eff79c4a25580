// Deterministic noise for generated content: integer hashes, a small random stream, and smooth
// lattice noise that tiles with whole-number periods. Independent of the game's random numbers,
// so content never changes with the seed or with what the game drew before.
#pragma once

#include <cstdint>

namespace Assets {

inline std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// In [0, 1).
inline float Hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

class Rng {
public:
    explicit Rng(std::uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // In [0, 1).
    float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    // In [-1, 1).
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

private:
    std::uint32_t m_state;
};

// 0 below edge0, 1 above edge1, a smooth S between (edges may be given high to low).
inline float SmoothStep(float edge0, float edge1, float x) {
    float t = (x - edge0) / (edge1 - edge0);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return t * t * (3 - 2 * t);
}

// Smooth noise in [0, 1] on a unit lattice, repeating every periodX by periodY cells
// (a period of 0 does not repeat).
float ValueNoise(float x, float y, int periodX, int periodY, std::uint32_t seed);
// Octaves of ValueNoise, each twice the frequency and half the weight; tiles like its base.
float Fbm(float x, float y, int octaves, int periodX, int periodY, std::uint32_t seed);

} // namespace Assets
