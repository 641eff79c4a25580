/*
 * Supplies building blocks for generated sound: sine tables, filter and envelope coefficients, and
 * operations on whole sample buffers. Times in seconds are turned into sample frames or per-sample
 * factors up front. The loop tools treat a buffer as a circle, so what runs past the end lands at
 * the start, and partials complete a whole number of cycles per loop.
 */
#include "scene/assets/synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace Assets::Synth {

const float* SineTable() {
    static const auto table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSineTableSize));
        return t;
    }();
    return table.data();
}

int Frames(double seconds) {
    return std::max(0, static_cast<int>(std::lround(seconds * kSampleRate)));
}

double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

LoopPartials::LoopPartials(int frames)
    : m_frames(std::max(frames, 1)), m_table(static_cast<size_t>(m_frames)) {
    for (int i = 0; i < m_frames; ++i)
        m_table[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / m_frames));
}

// phase is in turns, so 0.25 starts at the peak. Each frame moves `cycles` entries along the
// table: with 8 frames and 3 cycles the order is 0, 3, 6, 1, 4, 7, 2, 5, then 0 again, so the loop
// closes exactly.
float LoopPartials::Sin(std::int64_t cycles, int i, double phase) const {
    const std::int64_t offset = static_cast<std::int64_t>(std::llround(phase * m_frames));
    std::int64_t k = (cycles * i + offset) % m_frames;
    if (k < 0) k += m_frames;
    return m_table[static_cast<size_t>(k)];
}

void LoopPartials::Add(std::vector<float>& out, std::int64_t cycles, float amplitude,
                       double phase) const {
    const std::int64_t n = m_frames;
    // With step and k both in [0, n), k + step stays below 2n, so a single subtraction wraps it
    // and no division is needed per sample.
    const std::int64_t step = ((cycles % n) + n) % n;
    std::int64_t k = ((static_cast<std::int64_t>(std::llround(phase * n)) % n) + n) % n;
    const size_t count = std::min(out.size(), static_cast<size_t>(n));
    for (size_t i = 0; i < count; ++i) {
        out[i] += amplitude * m_table[static_cast<size_t>(k)];
        k += step;
        if (k >= n) k -= n;
    }
}

Decay::Decay(double seconds, float start)
    : m_value(start),
      m_factor(static_cast<float>(std::exp(-1.0 / (std::max(seconds, 1e-6) * kSampleRate)))) {}

void OnePole::SetCutoff(double hz) {
    m_a = static_cast<float>(
        1.0 - std::exp(-kTwoPi * std::clamp(hz, 1.0, kSampleRate * 0.49) / kSampleRate));
}

void StateVariable::Set(double cutoffHz, double q) {
    // The clamp keeps tan short of its pole at half the sample rate, where g would blow up.
    const double g =
        std::tan(3.141592653589793 * std::clamp(cutoffHz, 5.0, kSampleRate * 0.45) / kSampleRate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    m_k = static_cast<float>(k);
    m_a1 = static_cast<float>(a1);
    m_a2 = static_cast<float>(g * a1);
    m_a3 = static_cast<float>(g * g * a1);
}

// Stage ends are frame counts from the note's start. A zero-length attack or decay gets step 0,
// and release lasts at least one frame so its inverse is finite.
Envelope::Envelope(float attack, float decay, float sustain, float release, float noteLength)
    : m_attackEnd(Frames(attack)), m_decayEnd(Frames(attack) + Frames(decay)),
      m_noteEnd(Frames(noteLength)), m_sustain(sustain),
      m_releaseFrames(static_cast<float>(std::max(Frames(release), 1))) {
    m_releaseInv = 1.0f / m_releaseFrames;
    m_attackStep = m_attackEnd > 0 ? 1.0f / static_cast<float>(m_attackEnd) : 0.0f;
    const long decayFrames = m_decayEnd - m_attackEnd;
    m_decayStep = decayFrames > 0 ? (1 - sustain) / static_cast<float>(decayFrames) : 0.0f;
}

void FadeEdges(Buffer& b, float fadeIn, float fadeOut) {
    const int n = static_cast<int>(b.size());
    const int in = std::min(Frames(fadeIn), n), out = std::min(Frames(fadeOut), n);
    // The outermost sample becomes exactly 0: a fade of four frames scales by 0, 0.25, 0.5, 0.75.
    // A zero-length fade skips the loop and its division.
    for (int i = 0; i < in; ++i)
        b[static_cast<size_t>(i)] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i)
        b[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / out;
}

void Normalize(Buffer& b, float peak) {
    float most = 0;
    for (float v : b)
        most = std::max(most, std::fabs(v));
    if (most <= 0) return;
    const float k = peak / most;
    for (float& v : b)
        v *= k;
}

void AddWrapped(Buffer& dst, const Buffer& src, long at, float gain) {
    AddWrapped(dst, src.data(), src.size(), at, gain);
}

void AddWrapped(Buffer& dst, const float* src, size_t count, long at, float gain) {
    const long n = static_cast<long>(dst.size());
    if (n == 0) return;
    // Brings negative starts into range: -3 in a loop of 10 gives 7.
    long j = ((at % n) + n) % n;
    // In straight runs up to the end of the loop and on from its start: easy to vectorise.
    size_t done = 0;
    while (done < count) {
        const size_t run = std::min(count - done, static_cast<size_t>(n - j));
        float* out = dst.data() + j;
        const float* in = src + done;
        for (size_t k = 0; k < run; ++k)
            out[k] += in[k] * gain;
        done += run;
        j = 0;
    }
}

// Looks back from the end for the quietest sign change and starts the loop there, if that is
// quieter than the current start. Rotation keeps the cyclic order, so the repeating sound is
// unchanged apart from where it begins.
void StartAtZeroCrossing(Buffer& loop, int searchFrames) {
    const int n = static_cast<int>(loop.size());
    if (n < 2) return;
    int best = 0;
    float bestLevel = std::fabs(loop[0]);
    for (int back = 1; back <= std::min(searchFrames, n - 1); ++back) {
        const int i = n - back, prev = i - 1;
        const bool crosses =
            (loop[static_cast<size_t>(prev)] <= 0) != (loop[static_cast<size_t>(i)] <= 0);
        const float level = std::fabs(loop[static_cast<size_t>(i)]);
        if (crosses && level < bestLevel) {
            best = i;
            bestLevel = level;
        }
    }
    std::rotate(loop.begin(), loop.begin() + best, loop.end());
}

// Returns the echoes alone, without the dry input. The first has full gain: feedback 0.5 gives 1,
// 0.5, 0.25. Reading from `in` while writing to `out` keeps echoes from being echoed again.
Buffer CircularEchoes(const Buffer& in, int delayFrames, float feedback, int echoes) {
    Buffer out(in.size(), 0.0f);
    float gain = 1;
    for (int e = 1; e <= echoes; ++e) {
        AddWrapped(out, in, static_cast<long>(delayFrames) * e, gain);
        gain *= feedback;
    }
    return out;
}

} // namespace Assets::Synth
