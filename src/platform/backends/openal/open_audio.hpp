// Chooses the sound output of the desktop game.
#pragma once

#include "platform/audio/audio_device.hpp"

#include <functional>
#include <memory>
#include <string>

using AudioOpener = std::function<std::unique_ptr<AudioDevice>(std::string& error)>;

// The default OpenAL device, or the silent one when there is none; the first failure in a
// run says so on stderr, once.
std::unique_ptr<AudioDevice> OpenAudioOrSilence();
// Same, with another way of opening the device (tests).
std::unique_ptr<AudioDevice> OpenAudioOrSilence(const AudioOpener& open);

// Whether this process has already said it plays without sound. Tests that open the device
// put it back as they found it.
bool NoAudioNoticeGiven();
void SetNoAudioNoticeGiven(bool given);
