#include "scene/assets/game_sounds.hpp"

#include "platform/audio/audio_clip.hpp"
#include "scene/assets/sound_recipes.hpp"

#include <functional>
#include <map>

namespace Assets {

namespace {
using Recipe = std::function<Synth::Buffer()>;

struct ClipRecipe {
    Recipe make;
    bool loops;
    // A loop's length, so the silent device and the audio step never make it; one-shots are
    // short and made when first played.
    std::function<int()> frames = nullptr;
};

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
    return "sedan";
}

const std::map<std::string, ClipRecipe>& Table() {
    static const std::map<std::string, ClipRecipe> kRecipes = [] {
        std::map<std::string, ClipRecipe> r;
        for (EnumCarsType type : kBodyTypes) {
            r[EngineClipName(type)] = {[type] { return Recipes::EngineLoop(type); }, true,
                                       Recipes::CarLoopFrames};
            r[HornClipName(type)] = {[type] { return Recipes::HornLoop(type); }, true,
                                     Recipes::CarLoopFrames};
        }
        r["skid"] = {[] { return Recipes::Skid(1.6f, 880, 11); }, false};
        r["skid_short"] = {[] { return Recipes::Skid(0.4f, 1050, 23); }, false};
        r["scrape"] = {[] { return Recipes::Scrape(); }, false};
        r["crash"] = {[] { return Recipes::Crash(); }, false};
        r["beep"] = {[] { return Recipes::Beep(false); }, false};
        r["beep_go"] = {[] { return Recipes::Beep(true); }, false};
        r["click"] = {[] { return Recipes::Click(); }, false};
        r["close_call"] = {[] { return Recipes::Whoosh(); }, false};
        r["purchase"] = {[] { return Recipes::Chime({83, 88}, 0.09f); }, false};
        r["achievement"] = {[] { return Recipes::Chime({72, 76, 79, 84}, 0.11f); }, false};
        r["music_menu"] = {[] { return Recipes::MenuMusic(); }, true, Recipes::MenuMusicFrames};
        r["music_gameplay"] = {[] { return Recipes::DrivingMusic(); }, true,
                               Recipes::DrivingMusicFrames};
        return r;
    }();
    return kRecipes;
}
} // namespace

std::string EngineClipName(EnumCarsType type) {
    return std::string("engine_") + TypeSuffix(type);
}

std::string HornClipName(EnumCarsType type) {
    return std::string("horn_") + TypeSuffix(type);
}

const std::vector<std::string>& SoundClipNames() {
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (const auto& [name, recipe] : Table())
            names.push_back(name);
        return names;
    }();
    return kNames;
}

std::shared_ptr<AudioClip> MakeSoundClip(const std::string& name) {
    const auto it = Table().find(name);
    if (it == Table().end()) return nullptr;
    const ClipRecipe& recipe = it->second;
    return AudioClip::CreateDeferred(name, kSoundSampleRate, recipe.frames ? recipe.frames() : -1,
                                     recipe.make);
}

bool IsLoopingClip(const std::string& name) {
    const auto it = Table().find(name);
    return it != Table().end() && it->second.loops;
}

} // namespace Assets
