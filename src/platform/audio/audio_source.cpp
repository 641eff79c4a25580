/*
 * Plays one main sound and any number of one-shots, tracking each position itself rather than
 * asking the device. Play and PlayOneShot start a voice and remember the parameters sent; Advance
 * then sends changes, moves the positions and ends what has run out. The main voice is reused
 * between plays, while each one-shot has its own, given back when it ends. The source registers
 * with the audio system for its whole life, which is how Advance reaches it.
 */
#include "platform/audio/audio_source.hpp"

#include "platform/audio/audio_system.hpp"
#include "platform/scene/game_object.hpp"

#include <algorithm>
#include <cmath>

namespace {
// NaN and negatives read as 0, so a bad value never reaches a device.
float NonNegative(float v) {
    return v > 0.0f ? v : 0.0f;
}
} // namespace

AudioSource::AudioSource() {
    AudioSystem::Get().Register(this);
}

// Voices and playing sounds are left at their defaults, since two sources must not drive the same
// voice.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other), m_clip(other.m_clip), m_loop(other.m_loop),
      m_pitch(other.m_pitch), m_volume(other.m_volume), m_mute(other.m_mute),
      m_playOnAwake(other.m_playOnAwake) {
    AudioSystem::Get().Register(this);
}

AudioSource::~AudioSource() {
    Stop();
    if (m_mainVoice != kNoVoice) AudioSystem::Get().device().DestroyVoice(m_mainVoice);
    AudioSystem::Get().Unregister(this);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves the sound running.
    if (clip == m_clip) return;
    StopMain();
    m_clip = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    m_volume = std::min(NonNegative(volume), 1.0f);
}

VoiceParams AudioSource::ParamsFor(const Playing& p, bool loop) const {
    VoiceParams params;
    params.pitch = NonNegative(m_pitch);
    float gain = AudioSystem::Get().masterVolume() * m_volume * p.volumeScale;
    // A volumeScale above 1 can make up for a low volume, but the product is capped at 1. Master
    // 0.5, volume 0.8 and scale 0.5 give 0.2. A muted sound keeps moving on at gain 0, so unmuting
    // picks it up further along.
    params.gain = m_mute ? 0.0f : std::min(NonNegative(gain), 1.0f);
    params.loop = loop;
    return params;
}

VoiceStart AudioSource::StartFor(const Playing& p, bool loop, bool oneShot) const {
    VoiceStart start;
    start.clip = p.clip;
    start.params = ParamsFor(p, loop);
    start.oneShot = oneShot;
    if (gameObject()) start.source = gameObject()->name();
    return start;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    // An empty clip must not start: looping it would make Step take a remainder by a length of 0.
    if (!m_clip || m_clip->samples() == 0) {
        StopMain();
        return;
    }
    AudioDevice& device = AudioSystem::Get().device();
    if (m_mainVoice == kNoVoice) m_mainVoice = device.CreateVoice();
    // Starting the voice again replaces what it played; no stop in between.
    Playing p{m_clip, 0.0f, 1.0f, m_mainVoice, {}};
    VoiceStart start = StartFor(p, m_loop, false);
    p.pushed = start.params;
    device.StartVoice(m_mainVoice, start);
    m_main = std::move(p);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip || clip->samples() == 0) return;
    AudioDevice& device = AudioSystem::Get().device();
    // A fresh voice each time lets one-shots overlap one another and the main sound.
    Playing p{clip, 0.0f, volumeScale, device.CreateVoice(), {}};
    VoiceStart start = StartFor(p, false, true);
    p.pushed = start.params;
    device.StartVoice(p.voice, start);
    m_oneShots.push_back(std::move(p));
}

void AudioSource::StopMain() {
    if (!m_main) return;
    AudioSystem::Get().device().StopVoice(m_mainVoice);
    m_main.reset();
}

void AudioSource::Stop() {
    StopMain();
    AudioDevice& device = AudioSystem::Get().device();
    for (Playing& p : m_oneShots) {
        device.StopVoice(p.voice);
        device.DestroyVoice(p.voice);
    }
    m_oneShots.clear();
}

void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Push(Playing& p, bool loop) {
    VoiceParams params = ParamsFor(p, loop);
    // Only differences are sent, so a steady sound costs the device no calls per frame.
    if (params == p.pushed) return;
    AudioSystem::Get().device().UpdateVoice(p.voice, params);
    p.pushed = params;
}

bool AudioSource::Step(Playing& p, bool loop, float seconds) const {
    // Uses the pitch last sent to the device, so the position follows what is heard: 0.02 s at
    // pitch 1.5 moves it 0.03 s.
    p.position += seconds * p.pushed.pitch;
    float length = p.clip->length();
    if (p.position < length) return true;
    if (!loop) return false;
    // Keeps the overshoot, so the loop does not drift: position 2.3 in a 2 s clip becomes 0.3. A
    // step longer than the clip wraps correctly too.
    p.position = std::fmod(p.position, length);
    return true;
}

void AudioSource::Advance(float unscaledDeltaSeconds) {
    if (!isPlaying()) return;
    // Catches sources that went inactive without being told (never woken, for one).
    if (!isActiveAndEnabled()) {
        Stop();
        return;
    }
    float dt = NonNegative(unscaledDeltaSeconds);
    if (m_main) {
        // Pushed before stepping, so a new pitch already counts for this step.
        Push(*m_main, m_loop);
        // A main sound that runs out ends on the device by itself.
        if (!Step(*m_main, m_loop, dt)) m_main.reset();
    }
    AudioDevice& device = AudioSystem::Get().device();
    std::erase_if(m_oneShots, [&](Playing& p) {
        Push(p, false);
        if (Step(p, false, dt)) return false;
        device.DestroyVoice(p.voice);
        return true;
    });
}

void AudioSource::DropVoices() {
    m_main.reset();
    m_oneShots.clear();
    // The id means nothing to the next device; clearing it makes the next Play ask for a new
    // voice.
    m_mainVoice = kNoVoice;
}
