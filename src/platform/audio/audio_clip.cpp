/*
 * Holds a clip's samples, either given at construction or produced later by a generator. Both
 * data() and a background start lead to Make, where a once flag lets a single thread run the
 * generator while others wait. The ready flag is raised last, after which the samples are read
 * without a lock.
 */
#include "platform/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
void Sanitise(std::vector<float>& samples) {
    for (float& s : samples)
        s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
}

void CheckRate(const std::string& name, int frequency) {
    if (frequency <= 0)
        throw std::invalid_argument("audio clip '" + name + "': sample rate must be positive");
}
} // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : m_name(std::move(name)), m_frequency(frequency), m_data(std::move(samples)) {
    CheckRate(m_name, frequency);
    Sanitise(m_data);
    m_frames = static_cast<int>(m_data.size());
    // Spends the once flag, so a later Make cannot call the empty generator.
    std::call_once(m_made, [] {});
    m_ready.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int frequency, int frames, Generator make)
    : m_name(std::move(name)), m_frequency(frequency), m_frames(frames < 0 ? -1 : frames),
      m_make(std::move(make)) {
    CheckRate(m_name, frequency);
    if (!m_make) throw std::invalid_argument("audio clip '" + m_name + "': nothing makes it");
}

AudioClip::~AudioClip() {
    // The background task uses this object, so it must end before the members go.
    if (m_background.valid()) m_background.wait();
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency);
}

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int frequency, int frames,
                                                     Generator make) {
    return std::make_shared<AudioClip>(std::move(name), frequency, frames, std::move(make));
}

void AudioClip::Make() const {
    // If the generator throws, the flag stays unspent and the generator is kept, so the next call
    // tries again.
    std::call_once(m_made, [this] {
        std::vector<float> samples = m_make();
        Sanitise(samples);
        // With 1000 frames promised and 900 made, 100 zeros of silence are added.
        if (m_frames >= 0) samples.resize(static_cast<size_t>(m_frames), 0.0f);
        m_data = std::move(samples);
        m_make = nullptr;
        // Release pairs with the acquire in ready(): a thread that sees true also sees the
        // finished samples.
        m_ready.store(true, std::memory_order_release);
    });
}

int AudioClip::samples() const {
    if (m_frames < 0) Make();
    return m_frames < 0 ? static_cast<int>(m_data.size()) : m_frames;
}

const std::vector<float>& AudioClip::data() const {
    if (!ready()) Make();
    return m_data;
}

float AudioClip::length() const {
    // An unknown length makes the samples here; 44100 frames at 22050 give 2 seconds.
    return static_cast<float>(static_cast<double>(samples()) / m_frequency);
}

void AudioClip::PrepareInBackground() const {
    if (ready()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without worker threads makes the clip when it is first played.
    return;
#endif
    // Two callers at once would otherwise both find no future and both start a task.
    std::lock_guard<std::mutex> lock(m_backgroundLock);
    if (!m_background.valid()) m_background = std::async(std::launch::async, [this] { Make(); });
}
