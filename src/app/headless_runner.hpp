// The headless quick run: the game scene without a window or sound device, a run started at
// once with the last selected car, stepped at 60 frames per second, and a summary of the run.
#pragma once

#include "player_car/car.hpp"
#include "scene/content.hpp"

#include <cstdint>
#include <optional>
#include <string>

struct Options;

struct QuickRunOptions {
    uint32_t seed = 1;
    int frames = 60;
    bool autopilot = false;
    // A steering mode for this run only (not saved); the saved one otherwise.
    std::optional<enumSteeringControls> steering;
};

struct QuickRunSummary {
    uint32_t seed = 0;
    double sim_seconds = 0;
    int frames = 0;
    std::string state;
    float distance_km = 0;
    float top_speed_kmh = 0; // of this run
    float time_above_100_s = 0;
    int gear = 0;
    int money = 0;

    // One line: {"seed": ..., ..., "money": ...}
    std::string ToJson() const;
};

inline constexpr float kQuickRunFrameTime = 1.0f / 60.0f;

// Picks the last selected car, applies the control modes, prepares the car, saves its record
// and the last selected car, and opens the driving screen: what choosing an environment does.
void StartQuickRun(std::optional<enumSteeringControls> steering = std::nullopt);

// Runs on the current preferences store (open it first to keep what the run saves).
QuickRunSummary RunQuickRun(const GameContent& content, const QuickRunOptions& options);

// `lanerush --headless ...`: returns the exit code (2 for bad options or content).
int RunHeadless(const Options& options);
