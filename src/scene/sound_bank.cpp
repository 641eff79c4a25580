// Simple synthesis: engine hums are stacked harmonics with a slow wobble (the engine pitch is
// the source's pitch, so one loop per body type is enough); horns are two detuned square-ish
// tones; skids are filtered noise; music is a short chord loop with a bass line.
#include "scene/sound_bank.hpp"

#include "platform/audio/audio_clip.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr int kRate = SoundBank::kSampleRate;

// A small deterministic noise source, independent of the game's random numbers.
class Noise {
public:
    // A zero state would stay zero through every shift and xor, so a zero seed becomes 1.
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 1u) {}
    // One xorshift step, then the 32-bit state is scaled from 0..2^32 to about -1..1. The same
    // seed gives the same sequence, so a clip sounds identical each time it is made.
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t m_state;
};

int Frames(float seconds) {
    return static_cast<int>(seconds * kRate);
}

// Linear attack and release, so clips start and end without clicks.
float Envelope(int i, int n, float attack, float release) {
    // The gain is 0 at the first frame and just above 0 at the last. With a release of 0.08 s, a
    // frame 0.04 s before the end is at half gain. An attack or release of 0 switches that ramp
    // off.
    float t = static_cast<float>(i) / kRate;
    float left = static_cast<float>(n - i) / kRate;
    float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    float r = release > 0 ? std::min(1.0f, left / release) : 1.0f;
    return a * r;
}

// An engine loop whose length holds a whole number of periods of every component, so it
// loops without a seam.
std::vector<float> Engine(float base, float roughness, float seconds) {
    int n = Frames(seconds);
    // Round the base so the loop holds whole cycles.
    float cycles = std::round(base * seconds);
    // The half-frequency part below completes only cycles / 2 turns, so the seam closes when the
    // rounded count is even, as with the recipes' 90, 110, 70, 60 and 130 over one second.
    float f = cycles / seconds;
    // Three wobbles per loop whatever its length, so the loudness also meets itself at the seam.
    float wobble = 1.0f / seconds * 3.0f;
    std::vector<float> s(n);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float amp = 1.0f + 0.15f * std::sin(kTwoPi * wobble * t);
        float v = 0.5f * std::sin(kTwoPi * f * t) + 0.25f * std::sin(kTwoPi * 2 * f * t) +
                  roughness * std::sin(kTwoPi * 3 * f * t) +
                  0.08f * std::sin(kTwoPi * 0.5f * f * t);
        // No Envelope here, since a fade would be heard at every repeat. At roughness 0.22 the
        // parts add up to at most 1.05, and with the wobble's 1.15 and this gain the peak stays
        // below 0.67.
        s[i] = 0.55f * amp * v;
    }
    return s;
}

std::vector<float> Horn(float f1, float f2, float seconds) {
    int n = Frames(seconds);
    std::vector<float> s(n);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // Soft-clipped sines: brassy without harsh aliasing.
        float v = std::tanh(2.5f * std::sin(kTwoPi * f1 * t)) +
                  std::tanh(2.5f * std::sin(kTwoPi * f2 * t));
        // Each tanh stays within 1, so two tones at 0.3 can't exceed 0.6.
        s[i] = 0.3f * v * Envelope(i, n, 0.01f, 0.01f);
    }
    return s;
}

// Noise through a one-pole band filter with a sliding centre: a tyre squeal.
std::vector<float> Skid(float seconds, float pitch, uint32_t seed) {
    int n = Frames(seconds);
    Noise noise(seed);
    std::vector<float> s(n);
    // The filter's memory, carried from sample to sample, so it must live outside the loop.
    float low = 0, band = 0;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // Falls by a fifth over the clip: a pitch of 900 ends at 720.
        float centre = pitch * (1.0f - 0.2f * t / seconds);
        // The filter's step size for this centre; the pitch must stay well below the sample rate
        // or the feedback grows without limit.
        float g = 2.0f * std::sin(3.14159f * centre / kRate);
        float x = noise.Next();
        // Order matters: the band step uses the low value just updated. The 0.3 is the damping,
        // and a smaller one rings longer and louder around the centre.
        low += g * band;
        band += g * (x - low - 0.3f * band);
        float tone = 0.3f * std::sin(kTwoPi * centre * t);
        s[i] = (0.6f * band + tone) * Envelope(i, n, 0.02f, 0.08f);
    }
    return s;
}

// The decay is per second: 4 over 0.25 s leaves about 37% of the level, while the click's 60 over
// 0.05 s leaves about 5%. The envelope then takes the remainder to near zero.
std::vector<float> Tone(float freq, float seconds, float decay) {
    int n = Frames(seconds);
    std::vector<float> s(n);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        s[i] = 0.6f * std::sin(kTwoPi * freq * t) * std::exp(-decay * t) *
               Envelope(i, n, 0.003f, 0.02f);
    }
    return s;
}

std::vector<float> Crash(float seconds, uint32_t seed) {
    int n = Frames(seconds);
    Noise noise(seed);
    std::vector<float> s(n);
    float low = 0;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        // Moves a fifth of the way towards each new noise value, which dulls the hiss to a rumble.
        // Smoothing also lowers the level, hence the extra factor of 3 in the mix.
        low += 0.2f * (noise.Next() - low);
        // The outer decay applies to the thump too, so it fades at 11 per second in all, well
        // before the rumble's 3.
        float thump = std::sin(kTwoPi * 55.0f * t) * std::exp(-8.0f * t);
        s[i] = (0.7f * low * 3.0f + 0.6f * thump) * std::exp(-3.0f * t) *
               Envelope(i, n, 0.002f, 0.05f);
    }
    return s;
}

// Two or three rising notes: purchases and the close call.
std::vector<float> Arpeggio(const std::vector<float>& notes, float noteSeconds) {
    std::vector<float> s;
    for (float f : notes) {
        std::vector<float> t = Tone(f, noteSeconds, 6.0f);
        // Each note brings its own fade in and out, so the notes can be joined end to end without
        // a click.
        s.insert(s.end(), t.begin(), t.end());
    }
    return s;
}

// A loop of four chords with a bass note each, a whole number of beats long.
std::vector<float> Music(const std::vector<std::vector<float>>& chords, float beatSeconds,
                         int beatsPerChord, float brightness) {
    // The menu loop has 2 s per chord and 8 s in all, the gameplay loop 1.5 s and 6 s.
    int perChord = Frames(beatSeconds * beatsPerChord);
    int perBeat = Frames(beatSeconds);
    std::vector<float> s(perChord * chords.size());
    for (size_t c = 0; c < chords.size(); ++c) {
        for (int i = 0; i < perChord; ++i) {
            float t = static_cast<float>(i) / kRate;
            // Restarts on each beat, which strikes the decaying bass and tick again while the pad
            // sounds on through the chord.
            float beatT = static_cast<float>(i % perBeat) / kRate;
            float pad = 0;
            for (float f : chords[c])
                pad += std::sin(kTwoPi * f * t) + brightness * std::sin(kTwoPi * 2 * f * t);
            // Divides by the number of notes so that larger chords aren't louder; three notes get
            // 0.12 each. A chord must not be empty, as its size is the divisor here and its first
            // note leads the bass.
            pad *= 0.12f / chords[c].size() * 3.0f;
            // An octave below the chord's first note, so 220 gives a bass of 110. List the
            // intended root first.
            float bass =
                0.3f * std::sin(kTwoPi * chords[c][0] * 0.5f * t) * std::exp(-3.0f * beatT);
            float tick = 0.05f * std::sin(kTwoPi * 2000.0f * beatT) * std::exp(-60.0f * beatT);
            // The fade is per chord, which hides the jump in phase both between chords and where
            // the loop restarts. At brightness 0.45 the three parts peak below 0.88.
            s[c * perChord + i] = (pad + bass + tick) * Envelope(i, perChord, 0.01f, 0.01f);
        }
    }
    return s;
}

using Recipe = std::function<std::vector<float>()>;

// Built on first use and holding functions rather than samples, so listing the names synthesises
// nothing.
const std::map<std::string, Recipe>& Recipes() {
    static const std::map<std::string, Recipe> kRecipes = {
        {"engine_sedan", [] { return Engine(90.0f, 0.10f, 1.0f); }},
        {"engine_hatch_back", [] { return Engine(110.0f, 0.08f, 1.0f); }},
        {"engine_jeep", [] { return Engine(70.0f, 0.18f, 1.0f); }},
        {"engine_off_road", [] { return Engine(60.0f, 0.22f, 1.0f); }},
        {"engine_sports", [] { return Engine(130.0f, 0.14f, 1.0f); }},
        {"horn_sedan", [] { return Horn(400.0f, 500.0f, 0.6f); }},
        {"horn_hatch_back", [] { return Horn(480.0f, 600.0f, 0.6f); }},
        {"horn_jeep", [] { return Horn(330.0f, 415.0f, 0.6f); }},
        {"horn_off_road", [] { return Horn(300.0f, 380.0f, 0.6f); }},
        {"horn_sports", [] { return Horn(520.0f, 655.0f, 0.6f); }},
        {"skid", [] { return Skid(1.6f, 900.0f, 11u); }},
        {"skid_short", [] { return Skid(0.35f, 1100.0f, 23u); }},
        {"scrape", [] { return Skid(0.5f, 300.0f, 31u); }},
        {"crash", [] { return Crash(1.2f, 47u); }},
        {"beep", [] { return Tone(880.0f, 0.25f, 4.0f); }},
        {"beep_go", [] { return Tone(1320.0f, 0.4f, 3.0f); }},
        {"click", [] { return Tone(1500.0f, 0.05f, 60.0f); }},
        {"close_call",
         [] {
             return Arpeggio({660.0f, 990.0f}, 0.08f);
         }},
        {"purchase",
         [] {
             return Arpeggio({523.0f, 659.0f, 784.0f}, 0.1f);
         }},
        {"achievement",
         [] {
             return Arpeggio({523.0f, 784.0f, 1046.0f}, 0.12f);
         }},
        {"music_menu",
         [] {
             return Music({{220.0f, 277.2f, 329.6f},
                           {196.0f, 246.9f, 293.7f},
                           {174.6f, 220.0f, 261.6f},
                           {196.0f, 246.9f, 293.7f}},
                          0.5f, 4, 0.2f);
         }},
        {"music_gameplay",
         [] {
             return Music({{164.8f, 207.7f, 246.9f},
                           {146.8f, 185.0f, 220.0f},
                           {130.8f, 164.8f, 196.0f},
                           {146.8f, 185.0f, 220.0f}},
                          0.375f, 4, 0.45f);
         }},
    };
    return kRecipes;
}
} // namespace

namespace SoundBank {

const std::vector<std::string>& ClipNames() {
    // Collected once from the map, so the names come in alphabetical order and a new recipe
    // appears here by itself.
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (const auto& [name, recipe] : Recipes())
            names.push_back(name);
        return names;
    }();
    return kNames;
}

// An unknown name gives null. A known one is synthesised anew on each call, so keep the clip
// rather than asking again.
std::shared_ptr<AudioClip> MakeClip(const std::string& name) {
    auto it = Recipes().find(name);
    if (it == Recipes().end()) return nullptr;
    return AudioClip::Create(name, it->second(), kRate);
}

} // namespace SoundBank
