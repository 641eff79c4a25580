/*
 * Owns the current device and steps the registered sources once per frame. Update advances the
 * sources first and the device after them, so the device works from this frame's parameters.
 * Sources are held as plain pointers, which stay valid because each source unregisters in its
 * destructor.
 */
#include "platform/audio/audio_system.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/backends/null_audio/null_audio_device.hpp"

#include <algorithm>

AudioSystem& AudioSystem::Get() {
    static AudioSystem s;
    return s;
}

AudioSystem::AudioSystem() : m_device(std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    // Voices belong to the old device, which goes away with them.
    for (AudioSource* s : m_sources)
        s->DropVoices();
    m_device = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

NullAudioDevice* AudioSystem::nullDevice() {
    return dynamic_cast<NullAudioDevice*>(m_device.get());
}

void AudioSystem::Update(float unscaledDeltaSeconds) {
    // A negative or NaN step counts as 0, so sound time never runs backwards.
    float dt = unscaledDeltaSeconds > 0.0f ? unscaledDeltaSeconds : 0.0f;
    m_time += dt;
    // Goes by index, so a source registered during the loop cannot invalidate it.
    for (size_t i = 0; i < m_sources.size(); ++i)
        m_sources[i]->Advance(dt);
    m_device->Update(dt);
}

void AudioSystem::setMasterVolume(float volume) {
    m_masterVolume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

void AudioSystem::Register(AudioSource* source) {
    m_sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase(m_sources, source);
}
