// The command line of `lanerush`: parsing and dispatch to the desktop game or the headless runner.
#pragma once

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
    std::string steering;
    std::string menu;           // a screen to open after the start-up
    std::string report;         // CSV, one row per run of an autopilot session
    std::string traffic;        // "one-way" or "two-way" for this run
    std::optional<int> density; // live-traffic cap for this run
    std::string record;         // input recording to write
    std::string replay;         // input recording to play back
    // The options as given that shape the session (what a recording keeps), in order.
    std::vector<std::string> sessionArgs;
    std::string environment; // any case
};

// Parses argv; on a bad option returns nullopt and sets `error` to one clear line.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
std::string UsageText();
// The whole program: returns the exit code.
int RunLaneRush(int argc, char** argv);
