/*
 * Imitates the timing of a sound output without making a sound. StartVoice fills a voice's entry
 * in m_voices, Update moves time on and wraps or ends what has run out, and StopVoice ends a voice
 * early. Starts, changes and stops go through Record, which stamps them with m_clock while the
 * list is kept; a sound that runs out by itself leaves no event.
 */
#include "platform/backends/null_audio/null_audio_device.hpp"

#include "platform/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>

const char* ToString(AudioEvent::Kind kind) {
    switch (kind) {
    case AudioEvent::Kind::Play:
        return "Play";
    case AudioEvent::Kind::OneShot:
        return "OneShot";
    case AudioEvent::Kind::Stop:
        return "Stop";
    case AudioEvent::Kind::Change:
        return "Change";
    }
    return "?";
}

VoiceId NullAudioDevice::CreateVoice() {
    // Ids count up, so a destroyed voice's id is not handed to the next one.
    VoiceId id = m_next++;
    m_voices[id] = Voice{};
    return id;
}

void NullAudioDevice::DestroyVoice(VoiceId voice) {
    m_voices.erase(voice);
}

void NullAudioDevice::StartVoice(VoiceId voice, const VoiceStart& start) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    // A voice that is already sounding is restarted from position 0 with the new clip, and no Stop
    // is recorded for the old one.
    Voice& v = it->second;
    v.source = start.source;
    v.clip = start.clip ? start.clip->name() : std::string();
    v.length = start.clip ? start.clip->length() : 0.0f;
    v.position = 0.0f;
    v.params = start.params;
    v.sounding = true;
    Record(v, start.oneShot ? AudioEvent::Kind::OneShot : AudioEvent::Kind::Play);
}

void NullAudioDevice::UpdateVoice(VoiceId voice, const VoiceParams& params) {
    auto it = m_voices.find(voice);
    // Changes to a silent voice are dropped without an event; the next StartVoice brings its own
    // parameters.
    if (it == m_voices.end() || !it->second.sounding) return;
    it->second.params = params;
    Record(it->second, AudioEvent::Kind::Change);
}

void NullAudioDevice::StopVoice(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || !it->second.sounding) return;
    it->second.sounding = false;
    Record(it->second, AudioEvent::Kind::Stop);
}

bool NullAudioDevice::IsVoicePlaying(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it != m_voices.end() && it->second.sounding;
}

void NullAudioDevice::Update(float unscaledDeltaSeconds) {
    m_clock += unscaledDeltaSeconds;
    for (auto& [id, v] : m_voices) {
        if (!v.sounding) continue;
        // Pitch scales the speed through the clip: 0.5 s at pitch 2 moves the position by 1 s.
        v.position += unscaledDeltaSeconds * v.params.pitch;
        if (v.position < v.length) continue;
        // A loop keeps its overshoot: position 2.3 in a clip of 2.0 s wraps to 0.3, so long frames
        // do not make it drift.
        if (v.params.loop)
            v.position = std::fmod(v.position, v.length);
        else
            v.sounding = false;
    }
}

int NullAudioDevice::soundingVoices() const {
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(),
                                          [](auto& kv) { return kv.second.sounding; }));
}

void NullAudioDevice::KeepEvents(bool keep) {
    m_keepEvents = keep;
    if (!keep) m_events = {};
}

void NullAudioDevice::Record(const Voice& v, AudioEvent::Kind kind) {
    if (!m_keepEvents) return;
    m_events.push_back(
        {m_clock, v.source, v.clip, kind, v.params.loop, v.params.pitch, v.params.gain});
}
