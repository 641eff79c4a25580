// The headless quick run: the game scene without a window or sound device, a run started at
// once with the last selected car, stepped at 60 frames per second, and a summary of the run.
#pragma once

#include "app/headless_loop.hpp"
#include "game_flow/quick_run.hpp"
#include "menus/menu_manager.hpp"
#include "player_car/car.hpp"
#include "scene/content.hpp"
#include "world/environment_manager.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct Options;

struct QuickRunOptions {
    uint32_t seed = 1;
    int frames = 60;
    bool autopilot = false;
    // False runs the game from its start-up instead: loading screen, then the start menu.
    bool quickRun = true;
    // A screen to open once the start-up has reached the start menu.
    std::optional<EnumMenus> menu;
    // Steering mode, traffic mode and density for this run only (not saved).
    QuickRunChoices choices;
};

struct QuickRunSummary {
    uint32_t seed = 0;
    double sim_seconds = 0;
    int frames = 0;
    std::string state;
    std::string menu; // the EnumMenus name of the screen shown at the end
    float distance_km = 0;
    float top_speed_kmh = 0; // of this run
    float time_above_100_s = 0;
    int gear = 0;
    int money = 0;
    int close_calls = 0;
    bool crashed = false; // the run ended in a crash
    std::string traffic_mode;
    int density = 0;
    int traffic_spawned = 0;

    // One line: {"seed": ..., ..., "traffic_spawned": ...}
    std::string ToJson() const;
};

// Follows a drive frame by frame and sums it up (the headless run and the window share it).
class QuickRunTracker {
public:
    // True once the run is over: crashed, and the game-over screen reached.
    bool AfterFrame();
    // While the scene still exists.
    QuickRunSummary Finish(uint32_t seed, int frames) const;

private:
    float m_topSpeed = 0;
    bool m_crashed = false;
};

// Runs on the current preferences store (open it first to keep what the run saves). With
// `exitCode`, what the frame runner returned.
QuickRunSummary RunQuickRun(const GameContent& content, const QuickRunOptions& options,
                            const FrameRunner& runFrames = RunFramesHeadless,
                            int* exitCode = nullptr);

// `lanerush --headless ...`: returns the exit code (2 for bad options or content).
int RunHeadless(const Options& options);
// The same session on other frames: a headless recording shown in a window plays exactly as
// it played headless, drawn as it goes (--screenshot is then allowed).
int RunHeadlessSession(const Options& options, const FrameRunner& runFrames);
