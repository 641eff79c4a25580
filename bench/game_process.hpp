// The game binary built beside the benchmarks, run as a fresh child process: how long it took
// and its own peak memory, read while it runs.
#pragma once

#include <string>
#include <vector>

struct GameRun {
    bool ok = false; // ran to its end and exited 0
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of all its threads
    double peakMegabytes = 0;
};

struct GameRunOptions {
    std::vector<std::string> args;
    // On SDL's offscreen driver (Mesa's software rasteriser, no screen).
    bool offscreen = false;
    // Extra NAME=VALUE entries for its environment.
    std::vector<std::string> env;
    // Where its standard output goes; empty silences it (standard error always is).
    std::string output;
    // The data folder; empty gives the benchmarks' shared scratch folder.
    std::string dataDir;
};

GameRun RunGame(const GameRunOptions& options);

// A temporary folder of this benchmark run, made on first use.
std::string ScratchDir();
