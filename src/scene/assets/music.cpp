// The two music loops: a relaxed one for the menus and a driving one for the road. Notes are
// rendered once per pitch and length and mixed in; tails past the end wrap to the start, and
// the echoes run around the loop, so the loop point cannot be heard.
#include "scene/assets/noise.hpp"
#include "scene/assets/sound_recipes.hpp"

#include <cmath>
#include <map>
#include <tuple>

namespace Assets::Recipes {

namespace {
using namespace Synth;

// Voices with a release in ReleaseOf are held: their notes are cut to length. The others play out
// in full, and of those only Pluck uses the note's pitch.
enum class Voice {
    Pad,
    Keys,
    SoftBass,
    Pluck,
    SynthBass,
    Lead,
    Kick,
    Snare,
    Brush,
    Clap,
    Hat,
    OpenHat
};

float Seconds(int i) {
    return static_cast<float>(i) / kSampleRate;
}

// How long a held voice takes to die away once its note ends; 0 for voices that play out.
float ReleaseOf(Voice voice) {
    switch (voice) {
    case Voice::Pad:
        return 0.9f;
    case Voice::Keys:
        return 0.25f;
    case Voice::SoftBass:
        return 0.1f;
    case Voice::SynthBass:
        return 0.04f;
    case Voice::Lead:
        return 0.15f;
    default:
        // With 0, AddNote mixes the whole rendered buffer however short the note is.
        return 0;
    }
}
// In seconds, applied in HoldFrames. At 90 beats a minute it equals 2.7 beats, so the two-beat
// notes of the menu tune, at 1.33 s, stay below it.
constexpr float kLongestKeysNote = 1.8f;

Buffer Pad(double hz, float hold) {
    const float release = ReleaseOf(Voice::Pad);
    Buffer s(static_cast<size_t>(Frames(hold + release)));
    // Two saws detuned up and down by 0.35 percent drift against each other, about 1.5 times a
    // second at 220 Hz, which gives the pad its slow movement. The sine an octave lower adds
    // weight.
    Oscillator a(hz * 1.0035, 0.1), b(hz / 1.0035, 0.6), sub(hz * 0.5, 0.3);
    StateVariable lp(1400, 0.6);
    Envelope env(0.4f, 0.6f, 0.75f, release, hold);
    for (size_t i = 0; i < s.size(); ++i) {
        lp.Process(a.Saw() + b.Saw() + 0.4f * sub.Sine());
        s[i] = lp.low * env.Next();
    }
    return s;
}

// An electric piano: a sine whose modulation (brightness) fades faster than the note.
Buffer Keys(double hz, float hold) {
    const float release = ReleaseOf(Voice::Keys);
    Buffer s(static_cast<size_t>(Frames(hold + release)));
    Oscillator modulator(hz), tine(7 * hz);
    double carrier = 0;
    Decay brightness(0.4, 1.6f), ping(0.05, 0.12f), fade(1.2);
    Envelope env(0.002f, 0, 1, release, hold);
    for (size_t i = 0; i < s.size(); ++i) {
        // The added 0.2 leaves some modulation once the brightness has gone, so a long note does
        // not thin out to a bare sine.
        const float index = brightness.Next() + 0.2f;
        // SinTurns counts in whole turns while the index is in radians, hence the division by
        // kTwoPi.
        float v = SinTurns(carrier + index * modulator.Sine() / kTwoPi);
        v += ping.Next() * tine.Sine();
        carrier += hz / kSampleRate;
        if (carrier >= 1) carrier -= 1;
        s[i] = v * fade.Next() * env.Next();
    }
    return s;
}

Buffer SoftBass(double hz, float hold) {
    const float release = ReleaseOf(Voice::SoftBass);
    Buffer s(static_cast<size_t>(Frames(hold + release)));
    Oscillator o(hz), o2(hz * 2);
    Envelope env(0.006f, 0.4f, 0.55f, release, hold);
    for (size_t i = 0; i < s.size(); ++i) {
        // Clipping comes before the envelope, so the harmonics it adds stay the same while the
        // note fades.
        const float v = SoftClip(1.5f * (o.Sine() + 0.3f * o2.Sine()));
        s[i] = v * env.Next();
    }
    return s;
}

Buffer Pluck(double hz) {
    Buffer s(static_cast<size_t>(Frames(0.45)));
    Oscillator saw(hz), square(hz * 1.002);
    StateVariable lp(4800, 1.1);
    Decay fade(0.22);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        // The cutoff closes from 4800 to 600 Hz, passing about 2145 after 0.07 s, which makes the
        // bright attack of a plucked string. Setting it once every 32 frames saves an exponential
        // and a filter update on the rest.
        if (i % 32 == 0) lp.Set(600 + 4200 * std::exp(-t / 0.07f), 1.1);
        lp.Process(0.6f * saw.Saw() + 0.4f * square.Square());
        s[i] = lp.low * fade.Next() * std::min(1.0f, t / 0.002f);
    }
    // The note is cut off at 0.45 s, so its last 20 ms are tapered to avoid a click.
    FadeEdges(s, 0, 0.02f);
    return s;
}

Buffer SynthBass(double hz, float hold) {
    const float release = ReleaseOf(Voice::SynthBass);
    Buffer s(static_cast<size_t>(Frames(hold + release)));
    Oscillator saw(hz), square(hz * 0.999);
    StateVariable lp(1800, 1.3);
    Envelope env(0.003f, 0.1f, 0.8f, release, hold);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        // Closes faster and lower than the pluck: 1850 Hz at the start, about 840 after 0.06 s,
        // then toward 250.
        if (i % 32 == 0) lp.Set(250 + 1600 * std::exp(-t / 0.06f), 1.3);
        lp.Process(saw.Saw() + 0.5f * square.Square());
        s[i] = lp.low * env.Next();
    }
    return s;
}

Buffer Lead(double hz, float hold) {
    const float release = ReleaseOf(Voice::Lead);
    Buffer s(static_cast<size_t>(Frames(hold + release)));
    Oscillator saw(hz), square(hz);
    StateVariable lp(2600, 0.9);
    Envelope env(0.01f, 0.15f, 0.8f, release, hold);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        // Vibrato eases in once the note has sounded a moment.
        if (i % 16 == 0) {
            // Depth is in semitones and grows to a quarter between 0.2 and 0.5 s, so short notes
            // stay steady. At full depth 440 Hz swings up to about 446, 5.5 times a second.
            const float depth = 0.25f * SmoothStep(0.2f, 0.5f, t);
            const double f = hz * std::exp2(depth * SinTurns(5.5 * t) / 12.0);
            saw.SetFrequency(f);
            square.SetFrequency(f);
        }
        lp.Process(0.5f * saw.Saw() + 0.5f * square.Square());
        s[i] = lp.low * env.Next();
    }
    return s;
}

Buffer Kick() {
    Buffer s(static_cast<size_t>(Frames(0.45)));
    WhiteNoise noise(1);
    OnePole click(3000);
    double phase = 0;
    Decay sweep(0.04, 110), fade(0.28);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        // The pitch drops toward 48 Hz, and adding each frame's share of a turn keeps the wave
        // continuous while it does. Multiplying the momentary frequency by the time would bend the
        // phase.
        phase += (48 + sweep.Next()) / kSampleRate;
        float v = SinTurns(phase) * fade.Next();
        // A burst of filtered noise in the first 3 ms gives the beater's click.
        if (t < 0.003f) v += 0.4f * click.LowPass(noise.Next());
        s[i] = v * std::min(1.0f, t / 0.001f);
    }
    FadeEdges(s, 0, 0.03f);
    return s;
}

// Noise drums; `tone` adds a drum body, `decay` sets the length.
Buffer NoiseDrum(double bandHz, double q, float decay, float toneHz, float toneLevel,
                 std::uint32_t seed) {
    // Five decay times, so the noise has nearly gone by the end: 0.45 s for the snare and 0.6 s
    // for the brush.
    Buffer s(static_cast<size_t>(Frames(decay * 5)));
    WhiteNoise noise(seed);
    StateVariable band(bandHz, q);
    Decay fade(decay), body(0.05, toneLevel);
    Oscillator tone(toneHz);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        band.Process(noise.Next());
        float v = band.band * fade.Next();
        // A level of 0 leaves out the body altogether, as for the brush, which passes 0 Hz as
        // well.
        if (toneLevel > 0) v += body.Next() * tone.Sine();
        s[i] = v * std::min(1.0f, t / 0.001f);
    }
    FadeEdges(s, 0, 0.02f);
    return s;
}

Buffer Clap() {
    Buffer s(static_cast<size_t>(Frames(0.5)));
    WhiteNoise noise(5);
    StateVariable band(1500, 1.0);
    Decay room(0.12);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        band.Process(noise.Next());
        // Three quick slaps, then the room.
        float env = room.Next();
        // Each slap falls in a straight line from 1 to 0 over 10 ms, with 1 ms between slaps.
        // Taking the larger value means a slap can only lift the level, never dip it below the
        // room.
        for (float at : {0.0f, 0.011f, 0.022f})
            if (t >= at && t < at + 0.01f) env = std::max(env, 1 - (t - at) / 0.01f);
        s[i] = band.band * env * std::min(1.0f, t / 0.0005f);
    }
    FadeEdges(s, 0, 0.02f);
    return s;
}

Buffer Hat(float decay, std::uint32_t seed) {
    // The extra 10 ms make room for the fade at the end: 0.13 s for the closed hat, 0.81 s for the
    // open one.
    Buffer s(static_cast<size_t>(Frames(decay * 4 + 0.01f)));
    WhiteNoise noise(seed);
    OnePole a(7000), b(7000);
    Decay fade(decay);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Seconds(static_cast<int>(i));
        // Two filters in a row cut the low part of the noise more steeply than one.
        const float x = b.HighPass(a.HighPass(noise.Next()));
        s[i] = x * fade.Next() * std::min(1.0f, t / 0.0005f);
    }
    FadeEdges(s, 0, 0.01f);
    return s;
}

// How a voice enters the mix. `gain` is multiplied by the velocity of each note, and ducking
// touches the direct sound but not what is sent to the echoes.
struct VoiceMix {
    float gain;
    float echo;  // share sent to the echoes
    bool ducked; // pumps with the beat (driving pad)
};

// A beat may be a fractional number of frames; only the whole loop is rounded. Sixteen bars last
// 42.67 s at 90 beats a minute and 32 s at 120.
struct Tempo {
    double bpm;
    int bars; // of four beats
    double beatFrames() const { return 60.0 / bpm * kSampleRate; }
    int frames() const { return static_cast<int>(std::lround(beatFrames() * bars * 4)); }
};
constexpr Tempo kMenuTempo{90, 16};
constexpr Tempo kDrivingTempo{120, 16};

// Collects the notes of a piece in beats, then renders and mixes them in Mix. All notes have to be
// added before that call, since it first looks through them for the longest of each pitch.
class Arranger {
public:
    explicit Arranger(Tempo tempo) : m_beat(tempo.beatFrames()), m_frames(tempo.frames()) {}

    double beatSeconds() const { return m_beat / kSampleRate; }
    // `beat` counts from the start of the loop. `beats` shapes held voices only and `midi` means
    // nothing to the drums, so drum calls leave both at their defaults; that also gives them one
    // cache entry per drum.
    void Add(Voice voice, double beat, double beats = 1, int midi = 60, float velocity = 1) {
        m_notes.push_back({voice, beat, beats, midi, velocity});
    }

    Buffer Mix(const std::map<Voice, VoiceMix>& mix, double echoBeats, float echoFeedback) {
        // Each pitch of a held voice is rendered once, held as long as its longest note; the
        // shorter notes are cut from it with the voice's own release.
        std::map<std::pair<Voice, int>, int> longest;
        for (const Note& n : m_notes)
            if (ReleaseOf(n.voice) > 0) {
                // A new entry starts at 0. In the menu piece Keys pitch 73 is rendered once for
                // its two-beat note, and the half-beat chord notes at the same pitch are cut from
                // that.
                int& most = longest[{n.voice, n.midi}];
                most = std::max(most, HoldFrames(n));
            }
        // Three silent buffers as long as the loop: the direct sound, the part that pumps, and the
        // input of the echoes.
        Buffer dry(static_cast<size_t>(m_frames), 0.0f), ducked = dry, send = dry;
        for (const Note& n : m_notes) {
            const auto it = mix.find(n.voice);
            // A voice without an entry in the table is silent, so a new voice in a piece needs a
            // line in its mix too.
            if (it == mix.end()) continue;
            const bool held = ReleaseOf(n.voice) > 0;
            const Buffer& sound =
                Render(n.voice, n.midi, held ? longest[{n.voice, n.midi}] : HoldFrames(n));
            // Rounded from the note's absolute position, so errors do not add up along the piece.
            const long at = std::lround(n.beat * m_beat);
            const VoiceMix& m = it->second;
            const int release = held ? Frames(ReleaseOf(n.voice)) : 0;
            AddNote(m.ducked ? ducked : dry, sound, at, m.gain * n.velocity, HoldFrames(n),
                    release);
            if (m.echo > 0)
                AddNote(send, sound, at, m.gain * m.echo * n.velocity, HoldFrames(n), release);
        }
        // The pump: every beat the ducked voices dip and swell back.
        std::vector<float> pump(static_cast<size_t>(std::ceil(m_beat)) + 1);
        // Tabulated for one beat, to spare an exponential per frame. The gain is 0.45 on the beat,
        // about 0.80 after 0.11 s and 0.99 after half a second, a full beat at 120.
        for (size_t k = 0; k < pump.size(); ++k)
            pump[k] = static_cast<float>(
                1 - 0.55 * std::exp(-static_cast<double>(k) / kSampleRate / 0.11));
        // Stays fractional like the note positions, so the dips keep falling on the kicks to the
        // end of the loop. The first beat needs no reset because sinceBeat starts at 0.
        double nextBeat = m_beat;
        size_t sinceBeat = 0;
        for (int i = 0; i < m_frames; ++i, ++sinceBeat) {
            if (i >= nextBeat) {
                nextBeat += m_beat;
                sinceBeat = 0;
            }
            ducked[static_cast<size_t>(i)] *= pump[std::min(sinceBeat, pump.size() - 1)];
        }
        // Both pieces pass 0.75 beats: 0.5 s at 90 beats a minute, 0.375 s at 120.
        const Buffer echoes = CircularEchoes(
            send, static_cast<int>(std::lround(echoBeats * m_beat)), echoFeedback, 6);
        Buffer out(dry.size());
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = dry[i] + ducked[i] + echoes[i];
        // A gentle squeeze on the peaks; pointwise, so the loop stays seamless.
        Normalize(out, 1.0f);
        for (float& v : out)
            v = SoftClip(1.3f * v);
        // Clipping changes the peak, so the level is set again. The first pass to 1 had another
        // purpose: it makes the clip work equally hard however many voices were summed.
        Normalize(out, 0.75f);
        StartAtZeroCrossing(out, Frames(0.004));
        return out;
    }

private:
    struct Note {
        Voice voice;
        double beat, beats;
        int midi;
        float velocity;
    };

    // The length of a note before its release, in frames. The same figure serves as the render
    // length and the cutting point, so the two agree to the frame.
    int HoldFrames(const Note& n) const {
        double seconds = n.beats * m_beat / kSampleRate;
        if (n.voice == Voice::Keys)
            seconds = std::min(seconds, static_cast<double>(kLongestKeysNote));
        return static_cast<int>(std::lround(seconds * kSampleRate));
    }

    // A note cut to `hold` frames, then faded out over `release` frames (all of it when 0).
    static void AddNote(Buffer& dst, const Buffer& sound, long at, float gain, int hold,
                        int release) {
        // `hold` is ignored here; the sound carries its own ending.
        if (release <= 0) {
            AddWrapped(dst, sound, at, gain);
            return;
        }
        const size_t plain = std::min(sound.size(), static_cast<size_t>(hold));
        AddWrapped(dst, sound.data(), plain, at, gain);
        const long n = static_cast<long>(dst.size());
        // The fade goes on where the held part stopped, wrapped into the loop. With 100 frames, a
        // start at 95 and 10 held frames it begins at 5; adding n before the second remainder also
        // handles a negative start.
        long j = ((at + static_cast<long>(plain)) % n + n) % n;
        const float step = 1.0f / static_cast<float>(release);
        // Starts at full gain, so it joins the held part without a step, and falls in a straight
        // line. The size check ends it early if the sound runs out first.
        for (int k = 0; k < release && plain + static_cast<size_t>(k) < sound.size(); ++k) {
            dst[static_cast<size_t>(j)] +=
                sound[plain + static_cast<size_t>(k)] * gain * (1 - static_cast<float>(k) * step);
            if (++j == n) j = 0;
        }
    }

    // Renders a sound on first use and returns the stored one after that. The reference stays good
    // while more are added, because a map does not move its elements.
    const Buffer& Render(Voice voice, int midi, int holdFrames) {
        // The hold is part of the key, so Pluck and the drums, which ignore it, are rendered again
        // for each different note length.
        const auto key = std::make_tuple(static_cast<int>(voice), midi, holdFrames);
        auto it = m_cache.find(key);
        if (it != m_cache.end()) return it->second;
        const double hz = MidiToHz(midi);
        const float hold = static_cast<float>(holdFrames) / kSampleRate;
        Buffer b;
        switch (voice) {
        case Voice::Pad:
            b = Pad(hz, hold);
            break;
        case Voice::Keys:
            b = Keys(hz, hold);
            break;
        case Voice::SoftBass:
            b = SoftBass(hz, hold);
            break;
        case Voice::Pluck:
            b = Pluck(hz);
            break;
        case Voice::SynthBass:
            b = SynthBass(hz, hold);
            break;
        case Voice::Lead:
            b = Lead(hz, hold);
            break;
        case Voice::Kick:
            b = Kick();
            break;
        case Voice::Snare:
            // Snare and brush are the same recipe: the snare has a 190 Hz body, the brush a higher
            // band and no body. Fixed seeds make every run produce the same sound.
            b = NoiseDrum(2500, 0.8, 0.09f, 190, 0.5f, 11);
            break;
        case Voice::Brush:
            b = NoiseDrum(4500, 0.6, 0.12f, 0, 0, 12);
            break;
        case Voice::Clap:
            b = Clap();
            break;
        case Voice::Hat:
            b = Hat(0.03f, 13);
            break;
        case Voice::OpenHat:
            b = Hat(0.2f, 14);
            break;
        }
        return m_cache.emplace(key, std::move(b)).first->second;
    }

    double m_beat; // frames per beat
    int m_frames;
    std::vector<Note> m_notes;
    std::map<std::tuple<int, int, int>, Buffer> m_cache;
};

// Notes as MIDI numbers, the pad's lowest first, since the pieces treat pad[0] specially. `root`
// is the bass note.
struct Chord {
    std::vector<int> pad;
    int root;
};
} // namespace

// The length of the loop without rendering it, taken from the same tempo that MenuMusic uses.
int MenuMusicFrames() {
    return kMenuTempo.frames();
}

int DrivingMusicFrames() {
    return kDrivingTempo.frames();
}

Buffer MenuMusic() {
    // D major, 90 beats a minute, two bars per chord: Dmaj7, Bm7, Gmaj7, Asus4 then A.
    Arranger a(kMenuTempo);
    const Chord chords[] = {{{50, 54, 57, 61}, 38},
                            {{50, 54, 57, 59}, 35},
                            {{50, 54, 55, 59}, 43},
                            {{50, 52, 57, 64}, 45}};
    // Times are in beats from the start of the two-bar pair, so a row covers 0 to 8.
    struct MelodyNote {
        double at, len;
        int midi;
    };
    const std::vector<MelodyNote> melody[] = {
        {{0, 1.5, 78}, {1.5, 0.5, 76}, {2, 2, 74}, {4.5, 0.5, 73}, {5, 1, 74}, {6, 2, 69}},
        {{0, 1.5, 74}, {1.5, 0.5, 73}, {2, 2, 71}, {4.5, 0.5, 69}, {5, 1, 71}, {6, 2, 66}},
        {{0, 1.5, 71}, {1.5, 0.5, 74}, {2, 2, 79}, {4.5, 0.5, 78}, {5, 1, 76}, {6, 2, 74}},
        {{0, 1, 73}, {1, 1, 76}, {2, 2, 81}, {4, 1, 79}, {5, 1, 76}, {6, 2, 73}},
    };
    // Positions in the chord's pad list, rising and falling; every menu chord therefore needs four
    // notes.
    const int arpeggio[] = {0, 1, 2, 3, 2, 1, 2, 3};
    // Eight pairs of eight beats fill the 64-beat loop, and the four chords go round twice.
    for (int pair = 0; pair < 8; ++pair) {
        const Chord& c = chords[pair % 4];
        const double start = pair * 8.0;
        // The pad breathes in again every bar; the suspension resolves halfway, D to C sharp.
        for (int bar = 0; bar < 2; ++bar)
            for (size_t k = 0; k < c.pad.size(); ++k) {
                const bool resolve = pair % 4 == 3 && k == 0 && bar == 1;
                a.Add(Voice::Pad, start + bar * 4, 4, resolve ? 49 : c.pad[k]);
            }
        // Bass: a lazy two-bar figure on the root and fifth.
        const int r = c.root;
        a.Add(Voice::SoftBass, start + 0, 1.5, r);
        a.Add(Voice::SoftBass, start + 1.5, 0.5, r, 0.7f);
        // Seven semitones up is the fifth and twelve the octave: on D the bass plays 38, 45 and
        // 50.
        a.Add(Voice::SoftBass, start + 2, 1.5, r + 7, 0.85f);
        a.Add(Voice::SoftBass, start + 3.5, 0.5, r, 0.7f);
        a.Add(Voice::SoftBass, start + 4, 2, r);
        a.Add(Voice::SoftBass, start + 6.5, 0.5, r + 12, 0.7f);
        a.Add(Voice::SoftBass, start + 7, 1, r + 7, 0.8f);
        // Keys: broken chords, thinner once the tune comes in.
        const bool tune = pair >= 4;
        for (int e = 0; e < 16; ++e) {
            // Under the tune only the on-beat notes remain, eight of sixteen, and they are also
            // played at 0.7 of their level.
            if (tune && e % 2 == 1) continue;
            const int tone = c.pad[static_cast<size_t>(arpeggio[e % 8])] + 12;
            a.Add(Voice::Keys, start + e * 0.5, 0.5, tone,
                  (e % 4 == 0 ? 0.8f : 0.55f) * (tune ? 0.7f : 1.0f));
        }
        if (tune)
            for (const MelodyNote& m : melody[pair % 4])
                a.Add(Voice::Keys, start + m.at, m.len, m.midi, 1.0f);
    }
    for (int bar = 0; bar < 16; ++bar) {
        const double b = bar * 4.0;
        a.Add(Voice::Kick, b + 0);
        a.Add(Voice::Kick, b + 2, 1, 60, 0.8f);
        // Every second bar gets a softer extra kick, which leads back to the next bar.
        if (bar % 2 == 1) a.Add(Voice::Kick, b + 2.5, 1, 60, 0.5f);
        a.Add(Voice::Brush, b + 1);
        a.Add(Voice::Brush, b + 3);
        // Swung hats: the off-beats lean late.
        for (int beat = 0; beat < 4; ++beat) {
            a.Add(Voice::Hat, b + beat, 1, 60, 0.5f);
            // The off-beat falls at 0.583 instead of 0.5, a twelfth of a beat late, or about 56 ms
            // at this tempo.
            a.Add(Voice::Hat, b + beat + 0.5 + 1.0 / 12, 1, 60, 0.32f);
        }
        // In bars 8 and 16 four brush strokes grow from 0.4 to 0.85 and lead into the next half or
        // back to the start.
        if (bar % 8 == 7)
            for (int k = 0; k < 4; ++k)
                a.Add(Voice::Brush, b + 3 + k * 0.25, 1, 60, 0.4f + 0.15f * k);
    }
    // Each entry is gain, echo share and ducking. Nothing pumps here, and only the keys feed the
    // echoes.
    return a.Mix({{Voice::Pad, {0.22f, 0.0f, false}},
                  {Voice::Keys, {0.3f, 0.3f, false}},
                  {Voice::SoftBass, {0.45f, 0.0f, false}},
                  {Voice::Kick, {0.5f, 0.0f, false}},
                  {Voice::Brush, {0.25f, 0.0f, false}},
                  {Voice::Hat, {0.1f, 0.0f, false}}},
                 0.75, 0.35f);
}

Buffer DrivingMusic() {
    // A minor, 120 beats a minute, a chord a bar: Am, F, C, G.
    Arranger a(kDrivingTempo);
    // The chords are turned so that the pad moves little: from Am to F only 64 goes to 65, while
    // the bass takes the roots.
    const Chord chords[] = {
        {{57, 60, 64}, 33}, {{57, 60, 65}, 29}, {{55, 60, 64}, 36}, {{55, 59, 62}, 31}};
    // Bass steps are semitones above the root. Pluck steps are positions in `tones`, built below,
    // so they must stay within 0 to 3.
    const int bassSteps[] = {0, 0, 12, 0, 0, 12, 0, 7};
    const int pluckSteps[] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 2, 1};
    struct MelodyNote {
        double at, len;
        int midi;
    };
    // One row for each bar of the second half, in beats from the start of that bar.
    const std::vector<MelodyNote> melody[] = {
        {{0, 1, 76}, {1, 0.5, 74}, {1.5, 0.5, 72}, {2, 2, 69}},
        {{0, 1, 72}, {1, 1, 74}, {2, 1.5, 76}, {3.5, 0.5, 77}},
        {{0, 2, 79}, {2, 1, 76}, {3, 1, 74}},
        {{0, 1.5, 74}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 71}},
        {{0, 1, 81}, {1, 0.5, 79}, {1.5, 0.5, 76}, {2, 2, 69}},
        {{0, 1, 77}, {1, 1, 76}, {2, 1, 72}, {3, 1, 69}},
        {{0, 1, 67}, {1, 1, 72}, {2, 1, 76}, {3, 1, 79}},
        {{0, 2, 71}, {2, 1, 74}, {3, 1, 71}},
    };
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& c = chords[bar % 4];
        const double b = bar * 4.0;
        for (int note : c.pad)
            a.Add(Voice::Pad, b, 4, note, 1);
        // Notes of 0.42 beats leave 0.08 beats free, 40 ms at this tempo, which is exactly the
        // bass's release: one note has died away when the next begins.
        for (int e = 0; e < 8; ++e)
            a.Add(Voice::SynthBass, b + e * 0.5, 0.42, c.root + bassSteps[e],
                  e % 2 == 0 ? 1.0f : 0.8f);
        std::vector<int> tones = c.pad;
        // The lowest note an octave up makes a fourth tone. Am gives 57, 60, 64, 69, and the pluck
        // plays them another octave higher.
        tones.push_back(c.pad[0] + 12);
        for (int s = 0; s < 16; ++s)
            a.Add(Voice::Pluck, b + s * 0.25, 0.25, tones[static_cast<size_t>(pluckSteps[s])] + 12,
                  s % 2 == 0 ? 0.9f : 0.6f);
        // The second eight bars add the lead and quiet hats on the sixteenths between the beats.
        const bool second = bar >= 8;
        for (int beat = 0; beat < 4; ++beat) {
            a.Add(Voice::Kick, b + beat);
            if (beat % 2 == 1) {
                // Snare and clap together on the second and fourth beat of the bar.
                a.Add(Voice::Snare, b + beat);
                a.Add(Voice::Clap, b + beat, 1, 60, 0.8f);
            }
            // The last four bars open the off-beat hats for a final lift.
            const bool open = bar >= 12;
            a.Add(open ? Voice::OpenHat : Voice::Hat, b + beat + 0.5, 1, 60, 0.6f);
            if (second) {
                a.Add(Voice::Hat, b + beat + 0.25, 1, 60, 0.22f);
                a.Add(Voice::Hat, b + beat + 0.75, 1, 60, 0.22f);
            }
        }
        // A snare roll over the last beat and a half of bars 8 and 16, rising from 0.35 to 0.85.
        if (bar % 8 == 7)
            for (int k = 0; k < 6; ++k)
                a.Add(Voice::Snare, b + 2.5 + k * 0.25, 1, 60, 0.35f + 0.1f * k);
        if (second)
            for (const MelodyNote& m : melody[bar - 8])
                a.Add(Voice::Lead, b + m.at, m.len * 0.92, m.midi, 1);
    }
    // Only the pad pumps with the kick. Lead, pluck and a little of the clap go to the echoes,
    // while bass and kick stay dry so the low end keeps its outline.
    return a.Mix({{Voice::Pad, {0.16f, 0.0f, true}},
                  {Voice::Pluck, {0.16f, 0.25f, false}},
                  {Voice::SynthBass, {0.42f, 0.0f, false}},
                  {Voice::Lead, {0.22f, 0.35f, false}},
                  {Voice::Kick, {0.7f, 0.0f, false}},
                  {Voice::Snare, {0.3f, 0.0f, false}},
                  {Voice::Clap, {0.25f, 0.1f, false}},
                  {Voice::Hat, {0.12f, 0.0f, false}},
                  {Voice::OpenHat, {0.1f, 0.0f, false}}},
                 0.75, 0.3f);
}

} // namespace Assets::Recipes
