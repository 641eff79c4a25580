// A sound: mono PCM samples in [-1, 1] at a sample rate, with a name. Clips never change once
// made, so a backend may upload one once and reuse it for as long as the clip lives.
//
// A clip may also be made only when its samples are first needed: the game's generated sounds
// take a fifth of a second to synthesise, and a run without a sound device never needs them.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AudioClip {
public:
    using Generator = std::function<std::vector<float>()>;

    // Samples outside [-1, 1] are clipped and NaN becomes silence; the rate must be positive.
    AudioClip(std::string name, std::vector<float> samples, int frequency);
    // Samples made by `make` when first asked for. `frames` is the length when known ahead
    // (what the audio step and the silent device need), or -1 to make the samples as soon as
    // the length is asked for; a generator that makes another length is cut or padded to it.
    AudioClip(std::string name, int frequency, int frames, Generator make);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The usual way to make one: clips are shared between sources and the sound tables.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int frequency);
    static std::shared_ptr<AudioClip> CreateDeferred(std::string name, int frequency, int frames,
                                                     Generator make);

    const std::string& name() const { return m_name; }
    int frequency() const { return m_frequency; }
    // Number of sample frames (mono: one sample each).
    int samples() const;
    // The samples, made now if they are not yet (waiting for a background start to finish).
    const std::vector<float>& data() const;
    // Seconds at pitch 1.
    float length() const;

    // Whether the samples exist, so that data() returns at once.
    bool ready() const { return m_ready.load(std::memory_order_acquire); }
    // Starts making the samples on another thread (once); data() waits for it when asked.
    void PrepareInBackground() const;

private:
    void Make() const;

    std::string m_name;
    int m_frequency;
    int m_frames; // -1 until known
    mutable Generator m_make;
    mutable std::vector<float> m_data;
    mutable std::once_flag m_made;
    mutable std::atomic<bool> m_ready{false};
    mutable std::mutex m_backgroundLock;
    // Last, so it is waited for before anything it writes goes away.
    mutable std::future<void> m_background;
};
