// The window as a player leaves it running: the game in a child process on the offscreen driver
// (whose swap, like Xvfb's, returns at once), its frames held to the display's rate. Each
// frame's time and the process's CPU time then come from its frame log (LANERUSH_FRAME_LOG):
// the CPU share is the CPU time of every thread, the rasteriser's included, over the wall time
// of the frames measured, and the gaps are those between frames shown.
#include "game_process.hpp"
#include "platform/backends/sqlite/sqlite_leaderboard_store.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
constexpr int kMeasured = 600;

struct Pacing {
    bool ok = false;
    double cores = 0, fps = 0, medianMs = 0, p99Ms = 0;
};

// The last kMeasured frames of a frame log.
Pacing ReadFrameLog(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::pair<double, double>> rows;
    for (double wall, cpu; in >> wall >> cpu;)
        rows.emplace_back(wall, cpu);
    Pacing p;
    if (rows.size() < kMeasured + 1) return p;
    rows.erase(rows.begin(), rows.end() - (kMeasured + 1));
    std::vector<double> gaps;
    for (size_t i = 1; i < rows.size(); ++i)
        gaps.push_back((rows[i].first - rows[i - 1].first) * 1e3);
    std::sort(gaps.begin(), gaps.end());
    const double wall = rows.back().first - rows.front().first;
    p.cores = (rows.back().second - rows.front().second) / wall;
    p.fps = kMeasured / wall;
    p.medianMs = gaps[gaps.size() / 2];
    p.p99Ms = gaps[gaps.size() * 99 / 100];
    p.ok = wall > 0;
    return p;
}

void MeasureWindow(benchmark::State& state, std::vector<std::string> args, int frames) {
    // A returning player signed in, and no adverts: the screens themselves.
    const std::string dir = ScratchDir() + "/window";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string error;
    SqliteLeaderboardStore(dir + "/prefs.sqlite3").SaveProfileName("Bench", error);
    const std::string log = dir + "/frames.txt", summary = dir + "/summary.json";
    args.insert(args.end(), {"--frames", std::to_string(frames), "--summary", "json"});
    Pacing pacing;
    for (auto _ : state) {
        GameRunOptions options;
        options.args = args;
        options.offscreen = true;
        options.env = {"LANERUSH_FRAME_LOG=" + log, "LANERUSH_ADS=off"};
        options.output = summary;
        options.dataDir = dir;
        const GameRun run = RunGame(options);
        pacing = ReadFrameLog(log);
        if (!run.ok || !pacing.ok) {
            state.SkipWithError("the game did not run its frames (is a display driver missing?)");
            return;
        }
        state.SetIterationTime(kMeasured / pacing.fps);
    }
    state.counters["cores"] = pacing.cores;
    // Where the frames came slower than the display's 60 a second (a loaded machine), what the
    // same CPU a frame would come to at 60.
    state.counters["cores_at_60"] = pacing.fps > 0 ? pacing.cores * 60 / pacing.fps : 0;
    state.counters["fps"] = pacing.fps;
    state.counters["gap_median_ms"] = pacing.medianMs;
    state.counters["gap_p99_ms"] = pacing.p99Ms;
    // Where the frames ended: a drive that crashed measured the game over screen.
    std::ifstream in(summary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    state.counters["crashed"] = text.find("\"crashed\": true") != std::string::npos;
}

// The start menu, its last 600 frames past the loading screen's five seconds.
void BM_WindowStartMenu(benchmark::State& state) {
    MeasureWindow(state, {"--seed", "1"}, 360 + kMeasured);
}
BENCHMARK(BM_WindowStartMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A drive at the saved traffic settings, the autopilot at the wheel.
void BM_WindowDriving(benchmark::State& state) {
    MeasureWindow(state, {"--quick-run", "--autopilot", "--seed", "1"}, 60 + kMeasured);
}
BENCHMARK(BM_WindowDriving)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
