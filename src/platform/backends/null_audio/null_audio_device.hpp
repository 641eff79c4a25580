// The silent device: plays nothing, keeps the voices that would be sounding now and, when asked,
// a readable list of what would have sounded.
#pragma once

#include "platform/audio/audio_device.hpp"

#include <string>
#include <unordered_map>
#include <vector>

struct AudioEvent {
    enum class Kind { Play, OneShot, Stop, Change };
    double time = 0.0; // device clock: the sum of its Update steps
    std::string source;
    std::string clip;
    Kind kind = Kind::Play;
    bool loop = false;
    float pitch = 1.0f;
    float volume = 1.0f; // the gain sent to the device
};

const char* ToString(AudioEvent::Kind kind);

class NullAudioDevice final : public AudioDevice {
public:
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void StartVoice(VoiceId voice, const VoiceStart& start) override;
    void UpdateVoice(VoiceId voice, const VoiceParams& params) override;
    void StopVoice(VoiceId voice) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    // Moves the clock on and lets sounds that do not loop run out, as a real device would.
    void Update(float unscaledDeltaSeconds) override;

    // The list is off unless switched on (tests do): a silent game runs for hours, and a list of
    // every start, change and stop would grow for as long.
    void KeepEvents(bool keep);
    bool keepsEvents() const { return m_keepEvents; }
    const std::vector<AudioEvent>& events() const { return m_events; }
    void ClearEvents() { m_events.clear(); }
    // Voices that would be sounding now.
    int soundingVoices() const;

private:
    struct Voice {
        std::string source;
        std::string clip;
        float length = 0.0f;
        float position = 0.0f;
        VoiceParams params;
        bool sounding = false;
    };
    void Record(const Voice& v, AudioEvent::Kind kind);

    std::unordered_map<VoiceId, Voice> m_voices;
    std::vector<AudioEvent> m_events;
    bool m_keepEvents = false;
    VoiceId m_next = kNoVoice + 1;
    double m_clock = 0.0;
};
