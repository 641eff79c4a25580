// Deterministic noise for generated content: integer hashes, a small random stream, and smooth
// lattice noise that tiles with whole-number periods. Independent of the game's random numbers,
// so content never changes with the seed or with what the game drew before.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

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

// A smooth field over an image, worked out every `step` pixels and read back bilinearly: the
// cheap way to paint noise that has no detail finer than a few pixels. Columns wrap (the width
// must be a multiple of the step), so a field that tiles across stays tiled.
class CoarseField {
public:
    // field(x, y) is asked at pixel centres x, y (floats) on the coarse grid.
    template <class F> CoarseField(int width, int height, int step, F&& field) : m_step(step) {
        m_cols = std::max(width / step, 1);
        m_rows = height / step + 2;
        m_values.resize(static_cast<size_t>(m_cols * m_rows));
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_cols; ++c)
                m_values[static_cast<size_t>(r * m_cols + c)] =
                    field(static_cast<float>(c * step) + 0.5f, static_cast<float>(r * step) + 0.5f);
    }
    float At(int x, int y) const {
        const int c = x / m_step, r = std::min(y / m_step, m_rows - 2);
        const float tx = static_cast<float>(x - c * m_step) / m_step;
        const float ty = static_cast<float>(y - r * m_step) / m_step;
        const int c0 = c % m_cols, c1 = (c + 1) % m_cols;
        const float a = Value(c0, r), b = Value(c1, r), d = Value(c0, r + 1), e = Value(c1, r + 1);
        const float top = a + (b - a) * tx, bottom = d + (e - d) * tx;
        return top + (bottom - top) * ty;
    }

private:
    float Value(int c, int r) const { return m_values[static_cast<size_t>(r * m_cols + c)]; }
    int m_step, m_cols = 1, m_rows = 2;
    std::vector<float> m_values;
};

} // namespace Assets
