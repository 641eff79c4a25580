// The recipes behind the generated clips. Loops hold a whole number of periods of everything
// in them; one-shots fade in and out.
#pragma once

#include "player_car/car.hpp"
#include "scene/assets/synth.hpp"

#include <cstdint>
#include <vector>

namespace Assets::Recipes {

// Loops, one second long, starting at a zero crossing.
Synth::Buffer EngineLoop(EnumCarsType type);
Synth::Buffer HornLoop(EnumCarsType type);

// One-shots, and how long each lasts (known without making it).
inline constexpr float kScrapeSeconds = 0.7f;
inline constexpr float kCrashSeconds = 1.8f;
inline constexpr float kClickSeconds = 0.03f;
inline constexpr float kWhooshSeconds = 0.75f;
inline constexpr float BeepSeconds(bool go) {
    return go ? 0.6f : 0.25f;
}
inline float ChimeSeconds(size_t notes, float noteSeconds) {
    return noteSeconds * static_cast<float>(notes) + 1.0f;
}
Synth::Buffer Skid(float seconds, float pitch, std::uint32_t seed);
Synth::Buffer Scrape();
Synth::Buffer Crash();
Synth::Buffer Beep(bool go);
Synth::Buffer Click();
Synth::Buffer Whoosh();
Synth::Buffer Chime(const std::vector<int>& midiNotes, float noteSeconds);

// Music loops of a whole number of bars.
Synth::Buffer MenuMusic();
Synth::Buffer DrivingMusic();

// The loops' lengths in sample frames, known without making them.
int CarLoopFrames();
int MenuMusicFrames();
int DrivingMusicFrames();

} // namespace Assets::Recipes
