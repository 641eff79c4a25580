// The environments as content/environments.toml describes them: what each looks like, when it
// unlocks and which building kinds line its rows.
#pragma once

#include "platform/math.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One building kind of a row. Field names follow the file's keys.
struct BuildingKindContent {
    std::string model;       // a generated building model
    std::string first_model; // middle rows: the model of the row's first building, if any
    float x = 0;             // across the road, metres (the kind's place)
    float size = 10;         // metres along the road one building takes
    int min = 1;             // run length in [min, max); equal bounds give min
    int max = 1;
    float remove_below = -45; // world z behind the camera where a building is removed
    int line = 0;
};

struct EnvironmentContent {
    std::string type; // CITY, DESERT, GREEN_VILLAGE, JUNGLE or SNOWY
    float unlock_km = 0;
    std::string ground;         // a generated ground texture
    bool ground_normal = false; // with that ground's normal map
    std::string road;           // a generated road texture
    Color sky_zenith{0.27f, 0.5f, 0.86f, 1};
    Color sky_horizon{0.78f, 0.85f, 0.92f, 1}; // also the fog colour
    float clouds = 0.5f;
    Color sun{1.0f, 0.97f, 0.9f, 1};
    Color ambient{0.42f, 0.45f, 0.5f, 1};
    std::vector<std::string> roadside; // scenery strips of its own: "trees", "bushes", ...
    std::vector<BuildingKindContent> left, right, middle;
    int line = 0;
};

// Every [[environment]] of the file, in EnumEnvironment order, each named once. Throws
// ContentError naming the file, the line and the key.
std::vector<EnvironmentContent> ParseEnvironmentsContent(std::string_view text,
                                                         const std::string& sourceName);
std::vector<EnvironmentContent> LoadEnvironmentsContent(const std::filesystem::path& file);
