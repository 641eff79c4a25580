// Figures of the whole game as a player meets it, each from a fresh process: the time from
// start to the first frame (headless, and drawn on the offscreen driver) and the peak resident
// memory of a headless drive and of a 600-frame offscreen render.
#include "game_process.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void Measure(benchmark::State& state, const std::vector<std::string>& args, bool offscreen) {
    double peak = 0, cpu = 0;
    for (auto _ : state) {
        GameRunOptions run;
        run.args = args;
        run.offscreen = offscreen;
        const GameRun o = RunGame(run);
        if (!o.ok) {
            state.SkipWithError("the game did not run to its end (is a display driver missing?)");
            return;
        }
        state.SetIterationTime(o.seconds);
        peak = std::max(peak, o.peakMegabytes);
        cpu += o.cpuSeconds;
    }
    state.counters["peak_MB"] = peak;
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
}

// A fresh headless process to its end: loaded, content generated, the scene built and one
// frame stepped.
void BM_HeadlessProcessStartUp(benchmark::State& state) {
    Measure(state, {"--headless", "--quick-run", "--frames", "1"}, false);
}
BENCHMARK(BM_HeadlessProcessStartUp)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A minute of autopilot driving without a window: the peak memory of a headless run.
void BM_HeadlessDriveMinute(benchmark::State& state) {
    Measure(state, {"--headless", "--quick-run", "--autopilot", "--sim-seconds", "60"}, false);
}
BENCHMARK(BM_HeadlessDriveMinute)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The window path to its first frame drawn, on the offscreen driver.
void BM_DesktopFirstFrame(benchmark::State& state) {
    Measure(state, {"--quick-run", "--frames", "1"}, true);
}
BENCHMARK(BM_DesktopFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 600 frames rendered offscreen and the last saved: the peak memory of a rendered run.
void BM_OffscreenRender600(benchmark::State& state) {
    Measure(state, {"--quick-run", "--frames", "600", "--screenshot", ScratchDir() + "/last.png"},
            true);
}
BENCHMARK(BM_OffscreenRender600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

namespace {
// An hour of the whole game without a window: from the loading screen a player pressing the
// real buttons while the autopilot drives, each hour in a folder of its own so the hours match.
void BM_HeadlessHour(benchmark::State& state) {
    for (auto _ : state) {
        const std::string dir = ScratchDir() + "/hour";
        std::filesystem::remove_all(dir);
        GameRunOptions run;
        run.args = {"--headless", "--autopilot", "--sim-seconds", "3600", "--seed", "1"};
        run.dataDir = dir;
        const GameRun o = RunGame(run);
        if (!o.ok) {
            state.SkipWithError("the game did not run to its end");
            return;
        }
        state.SetIterationTime(o.seconds);
        state.counters["us_per_frame"] = o.seconds * 1e6 / (3600 * 60);
        // What the game's own work costs, whatever the load: wall time waits for a free core.
        state.counters["cpu_s"] = o.cpuSeconds;
    }
}
BENCHMARK(BM_HeadlessHour)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
