// The command line's options, each read once into the value it means: what the loops and the
// headless runner act on.
#pragma once

#include "game_flow/game_manager.hpp"
#include "game_flow/quick_run.hpp"
#include "menus/menu_manager.hpp"
#include "player_car/car.hpp"
#include "world/environment_manager.hpp"

#include <optional>
#include <string>
#include <vector>

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool quickRun = false;
    bool autopilot = false;
    bool fullscreen = false;
    bool verbose = false;
    bool uncapped = false; // frames as fast as they are drawn, no vsync
    std::optional<unsigned> seed;
    std::optional<double> simSeconds;
    std::optional<int> frames;
    std::optional<int> width, height;
    std::string dataDir;
    std::string screenshot;
    std::string summary;
    std::optional<enumSteeringControls> steering;
    std::optional<EnumMenus> menu;          // a screen to open after the start-up
    std::string report;                     // CSV, one row per run of an autopilot session
    std::optional<EnumTrafficMode> traffic; // for this run
    std::optional<int> density;             // live-traffic cap for this run
    std::string record;                     // input recording to write
    std::string replay;                     // input recording to play back
    // The options as given that shape the session (what a recording keeps), in order.
    std::vector<std::string> sessionArgs;
    std::optional<EnumEnvironment> environment;
};

// This run's choices for a drive started at once.
inline QuickRunChoices ChoicesOf(const Options& options) {
    return {options.steering, options.traffic, options.density, options.environment};
}
