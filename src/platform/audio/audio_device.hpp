// What an audio backend implements. A voice is one playing sound: a source's main sound or
// one of its one-shots. The audio system owns the logic (positions, ends, loops); a device
// only makes the sound, so every call here is fire-and-forget.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class AudioClip;

using VoiceId = std::uint32_t;
// What CreateVoice returns when the device has no voice left; every call ignores it.
inline constexpr VoiceId kNoVoice = 0;

struct VoiceParams {
    float pitch = 1.0f; // playback rate, 0 or more
    float gain = 1.0f;  // 0..1, master volume and mute included
    bool loop = false;
    bool operator==(const VoiceParams&) const = default;
};

struct VoiceStart {
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
    bool oneShot = false;
    std::string source; // name of the source's object, for logs
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual VoiceId CreateVoice() = 0;
    // Silences the voice if it is still sounding and gives it back.
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Plays a clip on the voice from its start, replacing whatever the voice played.
    virtual void StartVoice(VoiceId voice, const VoiceStart& start) = 0;
    virtual void UpdateVoice(VoiceId voice, const VoiceParams& params) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    // Whether the device is still making the voice's sound.
    virtual bool IsVoicePlaying(VoiceId voice) const = 0;
    // Once per frame, after the voices have been updated.
    virtual void Update(float /*unscaledDeltaSeconds*/) {}
};
