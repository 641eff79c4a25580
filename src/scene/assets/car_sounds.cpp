// Engine and horn loops: sums of partials that all repeat within the loop, so it has no seam.
// The engine note is a stack of harmonics of the firing frequency shaped by an exhaust boom and
// an intake resonance, with half-order partials and a slow uneven throb for the growl.
#include "scene/assets/noise.hpp"
#include "scene/assets/sound_recipes.hpp"

#include <cmath>

namespace Assets::Recipes {

namespace {
using namespace Synth;
constexpr int kLoopFrames = kSampleRate; // one second: whole-hertz partials fit exactly

struct EngineVoice {
    int firing; // Hz at pitch 1; even, so the half orders fit the loop too
    float tilt;
    float boomHz, boomGain;
    float intakeHz, intakeGain;
    float halfOrders;
    float growl;
    float breath;
    std::uint32_t seed;
};

EngineVoice VoiceOf(EnumCarsType type) {
    switch (type) {
    case EnumCarsType::HATCH_BACK:
        return {136, 1.2f, 420, 1.2f, 1800, 0.6f, 0.1f, 0.1f, 0.06f, 2};
    case EnumCarsType::JEEP:
        return {92, 1.0f, 240, 1.8f, 900, 0.5f, 0.35f, 0.2f, 0.06f, 3};
    case EnumCarsType::OFF_ROAD:
        return {78, 0.9f, 200, 2.2f, 700, 0.6f, 0.45f, 0.25f, 0.08f, 4};
    case EnumCarsType::SPORTS:
        return {164, 1.15f, 520, 1.6f, 2400, 0.8f, 0.08f, 0.08f, 0.04f, 5};
    case EnumCarsType::VAN:
        return {104, 1.05f, 280, 1.4f, 1100, 0.5f, 0.2f, 0.12f, 0.07f, 6};
    case EnumCarsType::BUS:
        return {64, 0.95f, 160, 2.0f, 600, 0.5f, 0.3f, 0.15f, 0.09f, 7};
    case EnumCarsType::SEDAN:
    case EnumCarsType::OTHER:
        break;
    }
    return {118, 1.1f, 320, 1.5f, 1400, 0.5f, 0.15f, 0.12f, 0.05f, 1};
}

// A resonance bump on a log-frequency axis: 1 at the centre.
float Bump(float hz, float centre, float octaves) {
    const float d = std::log2(hz / centre) / octaves;
    return std::exp(-d * d);
}

struct Partial {
    std::int64_t cycles; // per loop
    float amplitude;
    double phase;
};

Buffer SumPartials(const LoopPartials& table, const std::vector<Partial>& partials) {
    Buffer out(static_cast<size_t>(table.frames()), 0.0f);
    for (const Partial& p : partials)
        table.Add(out, p.cycles, p.amplitude, p.phase);
    return out;
}

const LoopPartials& Table() {
    static const LoopPartials table(kLoopFrames);
    return table;
}
} // namespace

int CarLoopFrames() {
    return kLoopFrames;
}

Buffer EngineLoop(EnumCarsType type) {
    const EngineVoice v = VoiceOf(type);
    Rng rng(v.seed * 7877u);
    std::vector<Partial> partials;
    auto shape = [&](float hz) {
        return (1 + v.boomGain * Bump(hz, v.boomHz, 0.8f) +
                v.intakeGain * Bump(hz, v.intakeHz, 0.6f)) *
               (1 - SmoothStep(2500, 4800, hz));
    };
    for (int h = 1; h * v.firing < 4800; ++h) {
        const float hz = static_cast<float>(h * v.firing);
        partials.push_back(
            {h * v.firing, std::pow(static_cast<float>(h), -v.tilt) * shape(hz), rng.Uniform()});
        const float half = hz - v.firing * 0.5f;
        if (half > 2500) continue; // the growl lives low down
        partials.push_back({static_cast<std::int64_t>(half),
                            v.halfOrders * std::pow(h - 0.5f, -v.tilt) * shape(half),
                            rng.Uniform()});
    }
    Buffer s = SumPartials(Table(), partials);

    // The throb: a slow uneven swell made of whole-hertz waves, so it loops as well.
    const int rates[] = {5, 7, 11, 13, 17, 23};
    std::vector<Partial> throb;
    float total = 0;
    for (int r : rates) {
        const float w = rng.Range(0.3f, 1.0f);
        throb.push_back({r, w, rng.Uniform()});
        total += w;
    }
    for (Partial& p : throb)
        p.amplitude *= v.growl / total;
    const Buffer swell = SumPartials(Table(), throb);

    // Breath: noise puffs on every firing, filtered around the loop so it has no seam either.
    WhiteNoise noise(v.seed);
    Buffer air(s.size());
    for (float& a : air)
        a = noise.Next();
    OnePole lp(2500);
    for (int pass = 0; pass < 2; ++pass)
        for (float& a : air)
            a = lp.LowPass(a);
    float peak = 0;
    for (float x : s)
        peak = std::max(peak, std::fabs(x));
    for (int i = 0; i < kLoopFrames; ++i) {
        const float c = 0.5f + 0.5f * Table().Sin(v.firing, i, 0.25);
        const float pulse = c * c * c;
        s[static_cast<size_t>(i)] = (s[static_cast<size_t>(i)] +
                                     v.breath * peak * 4 * pulse * air[static_cast<size_t>(i)]) *
                                    (1 + swell[static_cast<size_t>(i)]);
    }
    Normalize(s, 0.7f);
    StartAtZeroCrossing(s, 4000);
    return s;
}

Buffer HornLoop(EnumCarsType type) {
    struct Horn {
        int low, high;
        float brass, formant;
    };
    Horn h{415, 523, 1.8f, 2300};
    switch (type) {
    case EnumCarsType::HATCH_BACK:
        h = {494, 622, 1.6f, 2700};
        break;
    case EnumCarsType::JEEP:
        h = {349, 440, 2.0f, 2000};
        break;
    case EnumCarsType::OFF_ROAD:
        h = {294, 370, 2.4f, 1700};
        break;
    case EnumCarsType::SPORTS:
        h = {440, 554, 1.7f, 2900};
        break;
    case EnumCarsType::VAN:
        h = {370, 466, 1.9f, 2100};
        break;
    case EnumCarsType::BUS:
        h = {233, 294, 2.2f, 1500};
        break;
    default:
        break;
    }
    Rng rng(static_cast<std::uint32_t>(h.low * 31 + h.high));
    std::vector<Partial> partials;
    // Each tone with a slightly sharp twin: a slow beat, as two real horns never quite agree.
    const std::pair<int, float> tones[] = {
        {h.low, 1.0f}, {h.low + 2, 0.3f}, {h.high, 0.9f}, {h.high + 3, 0.3f}};
    for (const auto& [f, weight] : tones) {
        for (int k = 1; k * f < 6000; ++k) {
            const float hz = static_cast<float>(k * f);
            const float a = weight * std::pow(static_cast<float>(k), -0.8f) *
                            (1 + 2.5f * Bump(hz, h.formant, 0.5f));
            partials.push_back({k * f, a, rng.Uniform()});
        }
    }
    Buffer s = SumPartials(Table(), partials);
    Normalize(s, 1.0f);
    const float norm = SoftClip(h.brass);
    for (float& x : s)
        x = SoftClip(h.brass * x) / norm;
    Normalize(s, 0.6f);
    StartAtZeroCrossing(s, 4000);
    return s;
}

} // namespace Assets::Recipes
