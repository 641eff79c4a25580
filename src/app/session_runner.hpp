// Whole-game autopilot sessions: the game scene from its start, played through its screens by
// the session player with the autopilot at the wheel, for a number of game seconds; a summary
// of the session and, when asked, one CSV row per run.
#pragma once

#include "app/headless_loop.hpp"
#include "game_flow/device_clock.hpp"
#include "game_flow/session_player.hpp"
#include "scene/content.hpp"

#include <cstdint>
#include <string>

struct SessionOptions {
    uint32_t seed = 1;
    int frames = 60;
};

struct SessionSummary {
    uint32_t seed = 0;
    double sim_seconds = 0;
    int frames = 0;
    std::string menu; // the screen shown at the end
    SessionTally tally;
    float total_distance_km = 0;
    int high_score = 0;
    int cars_owned = 0;
    int environments_unlocked = 0;
    int money = 0;

    // One line: {"seed": ..., "runs": ..., ..., "screens": ...}
    std::string ToJson() const;
    // A header line, then one line per run.
    std::string ReportCsv() const;
};

struct Options;

// Where a session's clock starts: on the day after the saved daily-reward record, at its clock
// time (a player coming back the next day), or on a fixed first day for a new player. Read from
// the open preferences store, never from the device's clock, so that a seed and a data folder
// give the same session on any day.
LocalDateTime SessionStartClock();

// Runs on the current preferences store (open it first to keep what the session saves). With
// `exitCode`, what the frame runner returned.
SessionSummary RunSession(const GameContent& content, const SessionOptions& options,
                          const FrameRunner& runFrames = RunFramesHeadless,
                          int* exitCode = nullptr);

// `lanerush --headless --autopilot ...` without --quick-run: returns the exit code (2 for bad
// options or content, 1 when the report cannot be written).
int RunSessionCommand(const Options& options, const FrameRunner& runFrames = RunFramesHeadless);
