// One-shot effects: tyre squeals, the fence scrape, the crash, beeps, the click, the close-call
// whoosh and the purchase chimes. Each starts and ends at rest.
#include "scene/assets/noise.hpp"
#include "scene/assets/sound_recipes.hpp"

#include <cmath>
#include <vector>

namespace Assets::Recipes {

namespace {
using namespace Synth;

float Seconds(int i) {
    return static_cast<float>(i) / kSampleRate;
}

// Smooth random wobble in [-1, 1] at about `rate` changes per second.
float Wobble(float t, float rate, std::uint32_t seed) {
    // The y coordinate stays at 0.5, so time walks along a single row of the noise; doubling and
    // subtracting 1 moves its 0..1 range to -1..1. The same seed and rate give the same curve
    // again.
    return ValueNoise(t * rate, 0.5f, 0, 0, seed) * 2 - 1;
}

// A bell-like note: a sine whose brightness (frequency modulation) dies away faster than it.
void Bell(Buffer& out, int at, double hz, float level, float decay) {
    const int n = Frames(decay * 5);
    // A modulator at 3.5 times the carrier puts the side tones at 2.5 and 4.5 times `hz`, off the
    // harmonic series, which is what makes it ring like metal.
    Oscillator modulator(3.5 * hz);
    double carrier = 0;
    Decay index(0.15, 2.0f), fade(decay, level);
    for (int i = 0; i < n && at + i < static_cast<int>(out.size()); ++i) {
        // The modulation depth is in radians while SinTurns counts whole turns, hence the division
        // by kTwoPi.
        const float v = SinTurns(carrier + index.Next() * modulator.Sine() / kTwoPi);
        carrier += hz / kSampleRate;
        // One subtraction is enough to stay below 1 as long as `hz` is under the sample rate.
        if (carrier >= 1) carrier -= 1;
        // A 3 ms rise from zero, so the note does not start with a tick.
        const float attack = std::min(1.0f, Seconds(i) / 0.003f);
        out[static_cast<size_t>(at + i)] += attack * fade.Next() * v;
    }
}
} // namespace

Buffer Skid(float seconds, float pitch, std::uint32_t seed) {
    Buffer s(static_cast<size_t>(Frames(seconds)));
    WhiteNoise noise(seed);
    StateVariable hiss(2200, 1.5);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        // The squeal slides down a little as the car slows, and wanders as the grip does.
        const float hz = pitch * (1 - 0.12f * t / seconds) *
                         (1 + 0.04f * Wobble(t, 6, seed) + 0.012f * std::sin(6.2832f * 7.3f * t));
        // The phase is summed frame by frame because `hz` keeps changing; taking the sine of hz *
        // t would bend the pitch more and more as t grows.
        phase += hz / kSampleRate;
        const float tone =
            SinTurns(phase) + 0.35f * SinTurns(2 * phase) + 0.15f * SinTurns(3 * phase);
        // Loudness moves between 0.5 and 1. The next seed gives it a curve of its own, apart from
        // the pitch wobble.
        const float chatter = 0.75f + 0.25f * Wobble(t, 25, seed + 1);
        hiss.Process(noise.Next());
        s[i] = (0.55f * tone + 0.8f * hiss.band) * chatter;
    }
    Normalize(s, 0.7f);
    // The tail scales with the length: 0.56 s for a skid of 1.6 s, 0.14 s for one of 0.4 s.
    FadeEdges(s, 0.04f, seconds * 0.35f);
    return s;
}

Buffer Scrape() {
    const float seconds = kScrapeSeconds;
    Buffer s(static_cast<size_t>(Frames(seconds)));
    WhiteNoise noise(91);
    StateVariable low(900, 2), high(3100, 3);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        // Drawn once and fed to both filters, so the low and the high band are parts of one noise;
        // a second Next() would give them unrelated ones.
        const float x = noise.Next();
        low.Process(x);
        high.Process(x);
        // Ranges from 0.2 to 1 and acts on the noise bands alone; the two steady ring tones are
        // added outside it.
        const float grind = 0.6f + 0.4f * Wobble(t, 40, 92);
        const float ring =
            0.12f * std::sin(6.2832f * 1210 * t) + 0.08f * std::sin(6.2832f * 2570 * t);
        s[i] = (low.band + 0.7f * high.band) * grind + ring;
    }
    Normalize(s, 0.6f);
    FadeEdges(s, 0.01f, 0.25f);
    return s;
}

Buffer Crash() {
    const float seconds = kCrashSeconds;
    Buffer s(static_cast<size_t>(Frames(seconds)), 0.0f);
    WhiteNoise noise(47);
    OnePole crunchTone(3000);
    double thump = 0;
    const float metal[] = {317, 563, 871, 1240, 1797, 2433};
    const float ring[] = {0.9f, 0.7f, 0.6f, 0.45f, 0.35f, 0.3f};
    // One fixed-seed generator serves the six metal tones first and the glass pings after them, so
    // an extra draw up here changes all the pings.
    Rng rng(48);
    std::vector<Oscillator> clang;
    std::vector<Decay> fades;
    for (int k = 0; k < 6; ++k) {
        clang.emplace_back(metal[k], rng.Uniform());
        fades.emplace_back(ring[k], 0.15f);
    }
    // `sweep` is in hertz: the thump starts near 40 + 80 = 120 Hz and sinks toward 40 Hz.
    Decay thumpFade(0.18, 0.9f), sweep(0.05, 80), crunchFade(0.25, 0.6f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        thump += (40 + sweep.Next()) / kSampleRate;
        float v = thumpFade.Next() * SinTurns(thump);
        // Scales the crunch by 0.4 to 1.6, which breaks the smooth noise into bursts.
        const float crackle = 1 + 0.6f * Wobble(t, 90, 49);
        v += crunchFade.Next() * crunchTone.LowPass(noise.Next()) * crackle;
        for (int k = 0; k < 6; ++k)
            v += fades[static_cast<size_t>(k)].Next() * clang[static_cast<size_t>(k)].Sine();
        s[i] = v;
    }
    // Glass: short high pings scattered over the first part.
    for (int k = 0; k < 18; ++k) {
        // Each ping lasts at most 5 * 0.04 = 0.2 s. The pings are added to the finished layers, so
        // they have to come before Normalize.
        const int at = Frames(rng.Range(0.03f, 0.7f));
        Bell(s, at, rng.Range(3000, 7000), rng.Range(0.05f, 0.12f), 0.04f);
    }
    Normalize(s, 0.9f);
    FadeEdges(s, 0.002f, 0.3f);
    return s;
}

Buffer Beep(bool go) {
    const float seconds = BeepSeconds(go);
    Buffer s(static_cast<size_t>(Frames(seconds)));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        float v;
        if (go) // a bright fifth that rings a little longer
            v = (SinTurns(1318.5 * t) + 0.6f * SinTurns(1975.5 * t) +
                 0.15f * SinTurns(2637.0 * t)) *
                std::exp(-t / 0.3f);
        else
            v = (SinTurns(880.0 * t) + 0.25f * SinTurns(1760.0 * t) +
                 0.08f * SinTurns(2640.0 * t)) *
                std::exp(-t / 0.12f);
        // The 4 ms rise already starts the beep at zero, which is why FadeEdges below gets no
        // fade-in.
        s[i] = v * std::min(1.0f, t / 0.004f);
    }
    Normalize(s, go ? 0.7f : 0.6f);
    FadeEdges(s, 0.0f, 0.02f);
    return s;
}

Buffer Click() {
    Buffer s(static_cast<size_t>(Frames(kClickSeconds)));
    WhiteNoise noise(7);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        s[i] = SinTurns(2200.0 * t) * std::exp(-t / 0.006f) +
               0.5f * SinTurns(1100.0 * t) * std::exp(-t / 0.01f) +
               (t < 0.001f ? 0.3f * noise.Next() : 0.0f);
    }
    Normalize(s, 0.5f);
    FadeEdges(s, 0.001f, 0.005f);
    return s;
}

Buffer Whoosh() {
    const float seconds = kWhooshSeconds;
    Buffer s(static_cast<size_t>(Frames(seconds)));
    WhiteNoise noise(303);
    StateVariable band(300, 1.2);
    OnePole body(400);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i)), u = t / seconds;
        // The band sweeps up as the car comes alongside and down as it falls behind.
        const float peak = 0.42f;
        // A triangle: 0 at the start, 1 at `peak`, 0 at the end. At u = 0.71 it is 1 - 0.29 / 0.58
        // = 0.5, which tunes the band to 400 + 2200 * 0.25 = 950 Hz.
        const float sweep = u < peak ? u / peak : 1 - (u - peak) / (1 - peak);
        // Retuned once per 32 frames instead of at each one; frame 0 counts, so the 300 Hz given
        // at construction is replaced before any sound passes.
        if (i % 32 == 0) band.Set(400 + 2200 * sweep * sweep, 1.2);
        const float x = noise.Next();
        band.Process(x);
        // The power 0.8 moves the loudest moment from the middle to u = 0.5^1.25 = 0.42, the same
        // point as `peak`. Change one and the other has to follow.
        const float swell = std::pow(std::sin(3.14159f * std::pow(u, 0.8f)), 2.0f);
        s[i] = (band.band + 0.5f * body.LowPass(x)) * swell;
    }
    Normalize(s, 0.6f);
    FadeEdges(s, 0.005f, 0.05f);
    return s;
}

Buffer Chime(const std::vector<int>& midiNotes, float noteSeconds) {
    const float seconds = ChimeSeconds(midiNotes.size(), noteSeconds);
    // Must start at zero, because Bell adds to what is there. Note k starts at k * noteSeconds
    // while earlier ones still ring.
    Buffer s(static_cast<size_t>(Frames(seconds)), 0.0f);
    for (size_t k = 0; k < midiNotes.size(); ++k)
        Bell(s, Frames(noteSeconds * static_cast<float>(k)), MidiToHz(midiNotes[k]), 1.0f, 0.5f);
    Normalize(s, 0.6f);
    FadeEdges(s, 0.0f, 0.2f);
    return s;
}

} // namespace Assets::Recipes
