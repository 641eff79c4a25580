// The authored content of the game scene, read from content/*.toml into plain records. A file
// that cannot be used throws ContentError naming the file, the line and the key.
#pragma once

#include "presentation/sounds_manager.hpp"
#include "scene/animation_content.hpp"
#include "scene/car_builder.hpp"
#include "scene/links_content.hpp"
#include "scene/environment_content.hpp"
#include "scene/traffic_builder.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One row of a sound table: a sound (or music) member and the generated clip it plays.
template <class Member> struct SoundTableRow {
    Member type;
    std::string clip;
};

struct SoundContent {
    std::vector<SoundTableRow<EnumSounds>> sounds;
    std::vector<SoundTableRow<EnumMusic>> musics;
};

struct GameContent {
    std::vector<CarContent> cars;
    SoundContent sounds;
    AnimationsContent animations;
    TrafficContent traffic;
    std::vector<EnvironmentContent> environments;
    LinkContent links;
};

// $LANERUSH_CONTENT_DIR when set, else the content folder of the source tree.
std::filesystem::path DefaultContentDir();

// cars.toml, sounds.toml, animations.toml, traffic.toml and environments.toml of `dir`.
GameContent LoadGameContent(const std::filesystem::path& dir);

SoundContent ParseSoundsContent(std::string_view text, const std::string& sourceName);
SoundContent LoadSoundsContent(const std::filesystem::path& file);
