// Sound through OpenAL Soft. Each clip is uploaded once into a buffer; voices come from a pool
// of sources. The loopback variant renders into memory instead of a sound card (tests).
#pragma once

#include "platform/audio/audio_device.hpp"

#include <memory>
#include <string>

class OpenALAudioDevice final : public AudioDevice {
public:
    // The system's default output; null with `error` set when there is none.
    static std::unique_ptr<AudioDevice> Open(std::string& error);
    // A device that mixes only when asked, through RenderSamples (mono floats).
    static std::unique_ptr<OpenALAudioDevice> OpenLoopback(int sampleRate, std::string& error);

    ~OpenALAudioDevice() override;
    OpenALAudioDevice(const OpenALAudioDevice&) = delete;
    OpenALAudioDevice& operator=(const OpenALAudioDevice&) = delete;

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void StartVoice(VoiceId voice, const VoiceStart& start) override;
    void UpdateVoice(VoiceId voice, const VoiceParams& params) override;
    void StopVoice(VoiceId voice) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void Update(float unscaledDeltaSeconds) override;

    // Loopback only: mixes the next `frames` samples; false (and silence) on a real device.
    bool RenderSamples(float* out, int frames);
    int uploadedClips() const;

private:
    struct Impl;
    explicit OpenALAudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};
