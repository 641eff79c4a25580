// A sound player on a scene object: a main sound (the clip, optionally looped) with one-shots
// layered over it. Silent while its object is inactive or the component is disabled.
#pragma once

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_device.hpp"
#include "platform/scene/component.hpp"

#include <memory>
#include <optional>
#include <vector>

class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioSource();
    // Copies the settings; a copy starts silent.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    // A different clip stops the main sound (its loop too); one-shots play on.
    void setClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    // Playback rate; negative rates hold the sound still.
    float pitch() const { return m_pitch; }
    void setPitch(float pitch) { m_pitch = pitch; }
    float volume() const { return m_volume; }
    void setVolume(float volume); // clamped to 0..1
    bool mute() const { return m_mute; }
    void setMute(bool mute) { m_mute = mute; }
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool play) { m_playOnAwake = play; }

    // Plays the clip from its start (looping if `loop`); does nothing while silent by state.
    void Play();
    // Plays a clip once over the source without touching `clip`; follows pitch and volume.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // Ends the main sound and every one-shot.
    void Stop();
    // The main sound or any one-shot is still sounding.
    bool isPlaying() const { return m_main.has_value() || !m_oneShots.empty(); }
    // Position of the main sound in seconds of the clip (0 when it is not playing).
    float time() const { return m_main ? m_main->position : 0.0f; }

    void OnEnable() override;
    void OnDisable() override;

    // Engine side, called by the audio system.
    void Advance(float unscaledDeltaSeconds);
    // Forgets every voice without telling the device (it is being replaced).
    void DropVoices();

private:
    struct Playing {
        std::shared_ptr<AudioClip> clip;
        float position = 0.0f;
        float volumeScale = 1.0f;
        VoiceId voice = kNoVoice;
        VoiceParams pushed;
    };
    VoiceParams ParamsFor(const Playing& p, bool loop) const;
    VoiceStart StartFor(const Playing& p, bool loop, bool oneShot) const;
    // Moves a sound on; false once a sound that does not loop has run out.
    bool Step(Playing& p, bool loop, float seconds) const;
    void Push(Playing& p, bool loop);
    void StopMain();

    std::shared_ptr<AudioClip> m_clip;
    bool m_loop = false;
    float m_pitch = 1.0f;
    float m_volume = 1.0f;
    bool m_mute = false;
    bool m_playOnAwake = false;

    VoiceId m_mainVoice = kNoVoice; // kept between plays
    std::optional<Playing> m_main;
    std::vector<Playing> m_oneShots;
};
