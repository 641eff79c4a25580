#include "platform/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : m_name(std::move(name)), m_data(std::move(samples)), m_frequency(frequency) {
    if (frequency <= 0)
        throw std::invalid_argument("audio clip '" + m_name + "': sample rate must be positive");
    for (float& s : m_data)
        s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency);
}

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(m_data.size()) / m_frequency);
}
