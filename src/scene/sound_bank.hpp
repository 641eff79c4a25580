// The game's sounds and music, synthesised at start-up so the repository holds no audio files.
// Every clip is made the same way each time: same name, same samples.
#pragma once

#include <memory>
#include <string>
#include <vector>

class AudioClip;

namespace SoundBank {
inline constexpr int kSampleRate = 22050;

// Every clip name MakeClip knows, in a stable order.
const std::vector<std::string>& ClipNames();
// The clip of that name, or null for a name it does not know.
std::shared_ptr<AudioClip> MakeClip(const std::string& name);
} // namespace SoundBank
