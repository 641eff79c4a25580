// Every sound and music clip of the game, synthesised on request: mono, 44100 Hz, the same
// samples every time. The names are the ones the sound tables (content/sounds.toml) use.
#pragma once

#include "player_car/car.hpp"

#include <memory>
#include <string>
#include <vector>

class AudioClip;

namespace Assets {

inline constexpr int kSoundSampleRate = 44100;

// Every clip name, in a stable order.
const std::vector<std::string>& SoundClipNames();
// The samples of that clip, made now (empty for a name it does not know), and its length in
// sample frames, known without making it.
std::vector<float> MakeSoundSamples(const std::string& name);
int SoundClipFrames(const std::string& name);
// The clip of that name, its samples made when first needed; null for a name it does not know.
std::shared_ptr<AudioClip> MakeSoundClip(const std::string& name);
// Whether the clip is meant to loop (engines, horns, music): it then holds whole periods and
// joins its end to its start without a seam.
bool IsLoopingClip(const std::string& name);

// "engine_sedan", "horn_jeep", ... for a body type (VAN and BUS have their own; OTHER is a
// sedan).
std::string EngineClipName(EnumCarsType type);
std::string HornClipName(EnumCarsType type);

} // namespace Assets
