// Small synthesis toolkit for the generated sounds: oscillators, filters, envelopes and the
// helpers that keep loops seamless. Mono float samples at kSampleRate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Assets::Synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kTwoPi = 6.283185307179586;
using Buffer = std::vector<float>;

int Frames(double seconds);
double MidiToHz(double note);

// The sine table behind SinTurns: one turn in kSineTableSize steps, plus a closing entry.
inline constexpr int kSineTableSize = 4096;
const float* SineTable();

// sin(2 pi * turns), from a table; accurate to about 1e-5.
inline float SinTurns(double turns) {
    double t = turns;
    if (t < 0 || t >= 1) {
        auto whole = static_cast<long long>(t);
        if (t < static_cast<double>(whole)) --whole;
        t -= static_cast<double>(whole);
        if (t >= 1) t = 0;
    }
    const double pos = t * kSineTableSize;
    const int i = static_cast<int>(pos);
    const float frac = static_cast<float>(pos - i);
    const float* table = SineTable();
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// Partials that repeat exactly every `frames` samples: sin(2 pi * cycles * i / frames + phase),
// for whole numbers of cycles. Sums of them loop without any seam.
class LoopPartials {
public:
    explicit LoopPartials(int frames);
    int frames() const { return m_frames; }
    // `phase` in turns.
    float Sin(std::int64_t cycles, int i, double phase = 0) const;
    // Adds amplitude * sin(...) for every sample of a loop-long buffer.
    void Add(std::vector<float>& out, std::int64_t cycles, float amplitude, double phase) const;

private:
    int m_frames;
    std::vector<float> m_table;
};

// A band-limited oscillator (PolyBLEP edges) with its own phase.
class Oscillator {
public:
    explicit Oscillator(double hz = 440, double phase = 0) : m_phase(phase) { SetFrequency(hz); }
    void SetFrequency(double hz) { m_step = hz / kSampleRate; }
    float Sine() {
        const float v = SinTurns(m_phase);
        Advance();
        return v;
    }
    float Saw() {
        const float v = static_cast<float>(2.0 * m_phase - 1.0) - Blep(m_phase);
        Advance();
        return v;
    }
    float Square() {
        float v = m_phase < 0.5 ? 1.0f : -1.0f;
        v += Blep(m_phase);
        v -= Blep(m_phase < 0.5 ? m_phase + 0.5 : m_phase - 0.5);
        Advance();
        return v;
    }

private:
    // The correction that takes the alias out of a step at phase 0.
    float Blep(double t) const {
        const double dt = m_step;
        if (t < dt) {
            t /= dt;
            return static_cast<float>(t + t - t * t - 1.0);
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return static_cast<float>(t * t + t + t + 1.0);
        }
        return 0;
    }
    void Advance() {
        m_phase += m_step;
        if (m_phase >= 1) m_phase -= 1;
    }
    double m_phase;
    double m_step = 0;
};

// An exponential fall, one sample at a time: value() starts at `start` and loses 1/e every
// `seconds`.
class Decay {
public:
    Decay(double seconds, float start = 1);
    float Next() {
        const float v = m_value;
        m_value *= m_factor;
        return v;
    }

private:
    float m_value;
    float m_factor;
};

// One-pole low- and high-pass.
class OnePole {
public:
    explicit OnePole(double cutoffHz = 1000) { SetCutoff(cutoffHz); }
    void SetCutoff(double hz);
    float LowPass(float x) {
        m_z += m_a * (x - m_z);
        return m_z;
    }
    float HighPass(float x) { return x - LowPass(x); }

private:
    float m_a = 0;
    float m_z = 0;
};

// A state-variable filter (trapezoidal, stable at any setting): low, band and high outputs.
class StateVariable {
public:
    StateVariable(double cutoffHz = 1000, double q = 0.707) { Set(cutoffHz, q); }
    void Set(double cutoffHz, double q);
    void Process(float x) {
        const float v3 = x - m_ic2;
        const float v1 = m_a1 * m_ic1 + m_a2 * v3;
        const float v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
        m_ic1 = 2 * v1 - m_ic1;
        m_ic2 = 2 * v2 - m_ic2;
        low = v2;
        band = v1;
        high = x - m_k * v1 - v2;
    }
    float low = 0, band = 0, high = 0;

private:
    float m_k = 1, m_a1 = 0, m_a2 = 0, m_a3 = 0;
    float m_ic1 = 0, m_ic2 = 0;
};

// A small deterministic white-noise source in [-1, 1).
class WhiteNoise {
public:
    explicit WhiteNoise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t m_state;
};

// Attack, decay to sustain, hold until `noteLength`, then release; times in seconds.
inline float Adsr(float t, float attack, float decay, float sustain, float release,
                  float noteLength) {
    auto held = [&](float at) {
        if (at < attack) return attack > 0 ? at / attack : 1.0f;
        const float d = at - attack;
        if (d < decay) return 1.0f - (1.0f - sustain) * (d / decay);
        return sustain;
    };
    if (t < 0) return 0;
    if (t < noteLength) return held(t);
    const float r = t - noteLength;
    if (r >= release) return 0;
    return held(noteLength) * (1.0f - r / release);
}

// The same shape as Adsr, one sample at a time and without a division per sample.
class Envelope {
public:
    Envelope(float attack, float decay, float sustain, float release, float noteLength);
    float Next() {
        const auto f = static_cast<float>(m_frame);
        float v;
        if (m_frame < m_noteEnd) {
            if (m_frame < m_attackEnd)
                v = f * m_attackStep;
            else if (m_frame < m_decayEnd)
                v = 1 - (f - static_cast<float>(m_attackEnd)) * m_decayStep;
            else
                v = m_sustain;
            m_held = v;
        } else {
            const auto r = static_cast<float>(m_frame - m_noteEnd);
            v = r < m_releaseFrames ? m_held * (1 - r * m_releaseInv) : 0;
        }
        ++m_frame;
        return v;
    }

private:
    long m_frame = 0;
    long m_attackEnd, m_decayEnd, m_noteEnd;
    float m_attackStep, m_decayStep, m_sustain, m_releaseFrames;
    float m_releaseInv;
    float m_held = 0;
};

// Linear fades over the first and last seconds of a one-shot, so it starts and ends at rest.
void FadeEdges(Buffer& b, float fadeIn, float fadeOut);
// Scales so the loudest sample is `peak`.
void Normalize(Buffer& b, float peak);
// Adds `src` times `gain` into `dst` from `at` on, wrapping past the end (a loop's tails land
// at its start, so the loop stays seamless).
void AddWrapped(Buffer& dst, const Buffer& src, long at, float gain);
void AddWrapped(Buffer& dst, const float* src, std::size_t count, long at, float gain);
// tanh-like saturation, cheaper than tanh: a rational fit, smooth, odd, flat beyond +-3.
inline float SoftClip(float x) {
    if (x > 3) return 1;
    if (x < -3) return -1;
    const float x2 = x * x;
    return x * (27 + x2) / (27 + 9 * x2);
}
// Turns a loop so it starts where it crosses zero, searching the last `searchFrames`: the first
// play then starts from rest, and the loop is as seamless as before.
void StartAtZeroCrossing(Buffer& loop, int searchFrames);
// Echoes of a loop: each `delayFrames` later and `feedback` times weaker, wrapping around.
Buffer CircularEchoes(const Buffer& in, int delayFrames, float feedback, int echoes);

} // namespace Assets::Synth
