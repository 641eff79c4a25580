/*
 * Turns the sound tables into typed rows and gathers all the game's content into one GameContent.
 * LoadGameContent runs one loader per file in a folder, usually the one DefaultContentDir picks.
 * For sounds, the text is parsed into a TOML table, and ReadTable then matches each key against a
 * map of enum members and each value against the names of the generated clips. The name maps are
 * built on first use and do not change afterwards. Bad input leaves as a ContentError, so a caller
 * gets either complete content or none.
 */
#include "scene/content.hpp"

#include "scene/assets/game_sounds.hpp"
#include "scene/toml_source.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {
using TomlSource::LineOf;

// Sounds that name a clip; FROM_PARAMETER and NONE are requests, not table rows.
const std::map<std::string, EnumSounds>& SoundMembers() {
    // The keys are the enumerators' exact spellings, mixed case and odd forms included, and the
    // lookup is case-sensitive. A sounds file has to write ACHEIVMENT or CarChange just as they
    // stand here.
    static const std::map<std::string, EnumSounds> kMembers = {
        {"BUTTON", EnumSounds::BUTTON},
        {"ACHEIVMENT", EnumSounds::ACHEIVMENT},
        {"CAR_ACCELEARATE", EnumSounds::CAR_ACCELEARATE},
        {"CAR_SKIT", EnumSounds::CAR_SKIT},
        {"COLLISION_WITH_CAR", EnumSounds::COLLISION_WITH_CAR},
        {"COLLISION_WITH_SIDE", EnumSounds::COLLISION_WITH_SIDE},
        {"ACC_SEDAN", EnumSounds::ACC_SEDAN},
        {"ACC_HATCH_BACK", EnumSounds::ACC_HATCH_BACK},
        {"ACC_OFF_ROAD", EnumSounds::ACC_OFF_ROAD},
        {"ACC_JEEP", EnumSounds::ACC_JEEP},
        {"ACC_SPORTS", EnumSounds::ACC_SPORTS},
        {"HORN_SEDAN", EnumSounds::HORN_SEDAN},
        {"HORN_HATCH_BACK", EnumSounds::HORN_HATCH_BACK},
        {"HORN_OFF_ROAD", EnumSounds::HORN_OFF_ROAD},
        {"HORN_JEEP", EnumSounds::HORN_JEEP},
        {"HORN_SPORTS", EnumSounds::HORN_SPORTS},
        {"CAR_SKITShort", EnumSounds::CAR_SKITShort},
        {"CLOSE_CALL", EnumSounds::CLOSE_CALL},
        {"CarChange", EnumSounds::CarChange},
        {"TyreChange", EnumSounds::TyreChange},
        {"PaintChange", EnumSounds::PaintChange},
        {"Three21Go", EnumSounds::Three21Go},
    };
    return kMembers;
}

const std::map<std::string, EnumMusic>& MusicMembers() {
    static const std::map<std::string, EnumMusic> kMembers = {
        {"MENU", EnumMusic::MENU},
        {"GAMEPLAY", EnumMusic::GAMEPLAY},
    };
    return kMembers;
}

// Joins the names for an error message: {"a", "b"} becomes "a, b", and an empty list gives an
// empty string.
std::string Known(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Serves both tables; the member map decides which enum the rows carry, and `what` only words the
// errors. Each key yields one row, and TOML forbids repeating a key within a table, so no member
// gets two rows. A member the file leaves out gets no row and raises no error.
template <class Member>
std::vector<SoundTableRow<Member>> ReadTable(const std::string& file, const toml::table& table,
                                             const std::string& tableName, const std::string& what,
                                             const std::map<std::string, Member>& members) {
    std::vector<SoundTableRow<Member>> rows;
    const std::vector<std::string>& clips = Assets::SoundClipNames();
    for (const auto& [key, node] : table) {
        std::string name(key.str());
        auto member = members.find(name);
        if (member == members.end())
            throw ContentError(file, LineOf(key.source()), tableName + "." + name,
                               "unknown " + what + " name");
        const toml::value<std::string>* clip = node.as_string();
        if (!clip)
            throw ContentError(file, LineOf(node.source()), tableName + "." + name,
                               "expected a clip name in quotes");
        // Checking the clip here makes a misspelt name stop loading at its line, and the message
        // lists the names that would work.
        if (std::find(clips.begin(), clips.end(), clip->get()) == clips.end())
            throw ContentError(file, LineOf(node.source()), tableName + "." + name,
                               "unknown clip \"" + clip->get() + "\" (" + Known(clips) + ")");
        rows.push_back({member->second, clip->get()});
    }
    return rows;
}
} // namespace

std::filesystem::path DefaultContentDir() {
    // A variable that is set but empty counts as unset. The null test must come before the
    // dereference.
    if (const char* dir = std::getenv("LANERUSH_CONTENT_DIR"); dir && *dir) return dir;
    return std::filesystem::path(LANERUSH_SOURCE_DIR) / "content";
}

// Either table may be missing, and its list then stays empty. The name is checked before the
// shape, so a stray foo = 1 is reported as an unknown key and not as something that should be a
// table.
SoundContent ParseSoundsContent(std::string_view text, const std::string& sourceName) {
    const toml::table root = TomlSource::Parse(text, sourceName);
    SoundContent content;
    for (const auto& [key, node] : root) {
        std::string name(key.str());
        const toml::table* table = node.as_table();
        if (name != "sounds" && name != "music")
            throw ContentError(sourceName, LineOf(key.source()), name,
                               "unknown key (the tables are [sounds] and [music])");
        if (!table) throw ContentError(sourceName, LineOf(node.source()), name, "expected a table");
        if (name == "sounds")
            content.sounds = ReadTable(sourceName, *table, name, "sound", SoundMembers());
        else
            content.musics = ReadTable(sourceName, *table, name, "music", MusicMembers());
    }
    return content;
}

SoundContent LoadSoundsContent(const std::filesystem::path& file) {
    return ParseSoundsContent(TomlSource::ReadFile(file), file.string());
}

GameContent LoadGameContent(const std::filesystem::path& dir) {
    GameContent content;
    // The files are read in this order and the first error ends the load, so with several bad
    // files only the earliest is reported.
    content.cars = LoadCarsContent(dir / "cars.toml");
    content.sounds = LoadSoundsContent(dir / "sounds.toml");
    content.animations = LoadAnimationsContent(dir / "animations.toml");
    content.traffic = LoadTrafficContent(dir / "traffic.toml");
    content.environments = LoadEnvironmentsContent(dir / "environments.toml");
    content.links = LoadLinksContent(dir / "links.toml");
    return content;
}
