// The audio side of the engine: the current device, the master volume and the per-frame step
// that moves every playing sound on.
#pragma once

#include "platform/audio/audio_device.hpp"

#include <memory>
#include <vector>

class AudioSource;
class NullAudioDevice;

class AudioSystem {
public:
    static AudioSystem& Get();

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Everything playing stops; null means the silent device that records what would sound.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *m_device; }
    // The current device when it is the silent one (tests read its events), else null.
    NullAudioDevice* nullDevice();

    // Once per frame: moves positions on, ends finished sounds, sends pitch and volume.
    void Update(float unscaledDeltaSeconds);
    // Seconds of sound time since the start (the sum of Update steps).
    double time() const { return m_time; }

    float masterVolume() const { return m_masterVolume; }
    void setMasterVolume(float volume); // clamped to 0..1

    // Engine side: every source registers itself for the step.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

private:
    std::unique_ptr<AudioDevice> m_device;
    std::vector<AudioSource*> m_sources;
    float m_masterVolume = 1.0f;
    double m_time = 0.0;
};
