/*
 * Ties each clip name to the function that synthesises it, its length and whether it loops. The
 * lookups all go through one table, built at the first call and unchanged after that. Building it
 * stores functions and makes no sound; samples come into being when a recipe runs. A clip is given
 * its length before its samples exist, so the two must agree for each entry.
 */
#include "scene/assets/game_sounds.hpp"

#include "platform/audio/audio_clip.hpp"
#include "scene/assets/sound_recipes.hpp"

#include <functional>
#include <map>

namespace Assets {

namespace {
using Recipe = std::function<Synth::Buffer()>;

// `frames` has to return the size of the buffer that `make` returns, as a clip is created from the
// first alone.
struct ClipRecipe {
    Recipe make;
    bool loops;
    // The length, so the silent device and the audio step never make the clip, and a sound
    // device can start it as soon as it is made in the background.
    std::function<int()> frames;
};

// The types with clips of their own. OTHER is left out because TypeSuffix gives it the sedan's
// name, so it finds the sedan's entries.
constexpr EnumCarsType kBodyTypes[] = {
    EnumCarsType::SEDAN,  EnumCarsType::HATCH_BACK, EnumCarsType::JEEP, EnumCarsType::OFF_ROAD,
    EnumCarsType::SPORTS, EnumCarsType::VAN,        EnumCarsType::BUS};

const char* TypeSuffix(EnumCarsType type) {
    switch (type) {
    case EnumCarsType::HATCH_BACK:
        return "hatch_back";
    case EnumCarsType::JEEP:
        return "jeep";
    case EnumCarsType::OFF_ROAD:
        return "off_road";
    case EnumCarsType::SPORTS:
        return "sports";
    case EnumCarsType::VAN:
        return "van";
    case EnumCarsType::BUS:
        return "bus";
    case EnumCarsType::SEDAN:
    case EnumCarsType::OTHER:
        break;
    }
    // Also catches values outside the enum. A new body type needs a case above and a place in
    // kBodyTypes; with the case alone its name would have no entry in the table.
    return "sedan";
}

const std::map<std::string, ClipRecipe>& Table() {
    static const std::map<std::string, ClipRecipe> kRecipes = [] {
        std::map<std::string, ClipRecipe> r;
        for (EnumCarsType type : kBodyTypes) {
            // `type` is captured by value, since the recipe runs long after this loop has ended.
            r[EngineClipName(type)] = {[type] { return Recipes::EngineLoop(type); }, true,
                                       Recipes::CarLoopFrames};
            r[HornClipName(type)] = {[type] { return Recipes::HornLoop(type); }, true,
                                     Recipes::CarLoopFrames};
        }
        // One-shots, with their lengths: nothing is made before it first sounds.
        auto lasting = [](float seconds) { return [seconds] { return Synth::Frames(seconds); }; };
        // The length is written twice, for the recipe and for `lasting`; change both together.
        r["skid"] = {[] { return Recipes::Skid(1.6f, 880, 11); }, false, lasting(1.6f)};
        r["skid_short"] = {[] { return Recipes::Skid(0.4f, 1050, 23); }, false, lasting(0.4f)};
        r["scrape"] = {Recipes::Scrape, false, lasting(Recipes::kScrapeSeconds)};
        r["crash"] = {Recipes::Crash, false, lasting(Recipes::kCrashSeconds)};
        r["beep"] = {[] { return Recipes::Beep(false); }, false,
                     lasting(Recipes::BeepSeconds(false))};
        r["beep_go"] = {[] { return Recipes::Beep(true); }, false,
                        lasting(Recipes::BeepSeconds(true))};
        r["click"] = {Recipes::Click, false, lasting(Recipes::kClickSeconds)};
        r["close_call"] = {Recipes::Whoosh, false, lasting(Recipes::kWhooshSeconds)};
        // The 2 in ChimeSeconds below is the number of notes in this list, and the 4 further down
        // counts those of "achievement". Adding a note means raising the count as well.
        r["purchase"] = {[] {
                             return Recipes::Chime({83, 88}, 0.09f);
                         },
                         false, lasting(Recipes::ChimeSeconds(2, 0.09f))};
        r["achievement"] = {[] {
                                return Recipes::Chime({72, 76, 79, 84}, 0.11f);
                            },
                            false, lasting(Recipes::ChimeSeconds(4, 0.11f))};
        r["music_menu"] = {[] { return Recipes::MenuMusic(); }, true, Recipes::MenuMusicFrames};
        r["music_gameplay"] = {[] { return Recipes::DrivingMusic(); }, true,
                               Recipes::DrivingMusicFrames};
        return r;
    }();
    return kRecipes;
}
} // namespace

// Builds the table's keys as well as the names callers look up, so the two cannot differ.
std::string EngineClipName(EnumCarsType type) {
    return std::string("engine_") + TypeSuffix(type);
}

std::string HornClipName(EnumCarsType type) {
    return std::string("horn_") + TypeSuffix(type);
}

const std::vector<std::string>& SoundClipNames() {
    // Sorted by name, because a std::map is walked in key order.
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (const auto& [name, recipe] : Table())
            names.push_back(name);
        return names;
    }();
    return kNames;
}

// Runs the whole synthesis on each call and keeps nothing.
std::vector<float> MakeSoundSamples(const std::string& name) {
    const auto it = Table().find(name);
    return it == Table().end() ? std::vector<float>{} : it->second.make();
}

int SoundClipFrames(const std::string& name) {
    const auto it = Table().find(name);
    return it == Table().end() ? 0 : it->second.frames();
}

std::shared_ptr<AudioClip> MakeSoundClip(const std::string& name) {
    const auto it = Table().find(name);
    if (it == Table().end()) return nullptr;
    const ClipRecipe& recipe = it->second;
    // Passes the recipe on without running it. The length was counted by the Synth helpers, so
    // kSoundSampleRate must equal the rate they use.
    return AudioClip::CreateDeferred(name, kSoundSampleRate, recipe.frames(), recipe.make);
}

bool IsLoopingClip(const std::string& name) {
    const auto it = Table().find(name);
    // An unknown name counts as a one-shot.
    return it != Table().end() && it->second.loops;
}

} // namespace Assets
