/*
 * Tries an opener and falls back to NullAudioDevice, so callers always receive a device. The flag
 * for the notice is shared by the whole process.
 */
#include "platform/backends/openal/open_audio.hpp"

#include "platform/backends/null_audio/null_audio_device.hpp"
#include "platform/backends/openal/openal_audio_device.hpp"

#include <cstdio>

std::unique_ptr<AudioDevice> OpenAudioOrSilence() {
    return OpenAudioOrSilence(&OpenALAudioDevice::Open);
}

namespace {
bool s_warned = false;
} // namespace

bool NoAudioNoticeGiven() {
    return s_warned;
}

void SetNoAudioNoticeGiven(bool given) {
    s_warned = given;
}

std::unique_ptr<AudioDevice> OpenAudioOrSilence(const AudioOpener& open) {
    std::string error;
    // Calling an empty std::function would throw, so it is treated as a failed open; its error
    // text stays empty and is reported as "unknown reason".
    std::unique_ptr<AudioDevice> device = open ? open(error) : nullptr;
    if (device) return device;
    if (!s_warned) {
        s_warned = true;
        if (error.empty()) error = "unknown reason";
        std::fprintf(stderr, "lanerush: no audio device (%s); playing without sound\n",
                     error.c_str());
    }
    return std::make_unique<NullAudioDevice>();
}
