// A sound: mono PCM samples in [-1, 1] at a sample rate, with a name. Clips never change once
// made, so a backend may upload one once and reuse it for as long as the clip lives.
#pragma once

#include <memory>
#include <string>
#include <vector>

class AudioClip {
public:
    // Samples outside [-1, 1] are clipped and NaN becomes silence; the rate must be positive.
    AudioClip(std::string name, std::vector<float> samples, int frequency);

    // The usual way to make one: clips are shared between sources and the sound tables.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int frequency);

    const std::string& name() const { return m_name; }
    int frequency() const { return m_frequency; }
    // Number of sample frames (mono: one sample each).
    int samples() const { return static_cast<int>(m_data.size()); }
    const std::vector<float>& data() const { return m_data; }
    // Seconds at pitch 1.
    float length() const;

private:
    std::string m_name;
    std::vector<float> m_data;
    int m_frequency;
};
