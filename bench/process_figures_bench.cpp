// Figures of the whole game as a player meets it, each from a fresh process: the time from
// start to the first frame (headless, and drawn on the offscreen driver) and the peak resident
// memory of a headless drive and of a 600-frame offscreen render.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The game binary built next to this one.
std::string GameBinary() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lanerush").string();
}

std::string ScratchDir() {
    static const std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "lanerush-bench-XXXXXX").string();
        return std::string(mkdtemp(d.data()) ? d : std::filesystem::temp_directory_path().string());
    }();
    return dir;
}

struct Outcome {
    bool ok = false;
    double seconds = 0;
    double peakMegabytes = 0;
};

// VmHWM of a running process, in kilobytes (0 once it has ended).
double HighWaterKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6);
    return 0;
}

// Runs the game with these options (stdout and stderr silenced) and waits for it.
Outcome RunGame(std::vector<std::string> args, bool offscreen) {
    args.insert(args.begin(), GameBinary());
    args.push_back("--data-dir");
    args.push_back(ScratchDir());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SDL_VIDEODRIVER=", 0) != 0) env.emplace_back(*e);
    if (offscreen) env.emplace_back("SDL_VIDEODRIVER=offscreen");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    Outcome out;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return out;
    // The child's own high-water mark, read while it runs: its rusage peak would also count
    // this process's memory, which the child shared until it started the game.
    int status = 0;
    double peakKilobytes = 0;
    for (;;) {
        peakKilobytes = std::max(peakKilobytes, HighWaterKilobytes(pid));
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return out;
        usleep(500);
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.peakMegabytes = peakKilobytes / 1024.0;
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, bool offscreen) {
    double peak = 0;
    for (auto _ : state) {
        const Outcome o = RunGame(args, offscreen);
        if (!o.ok) {
            state.SkipWithError("the game did not run to its end (is a display driver missing?)");
            return;
        }
        state.SetIterationTime(o.seconds);
        peak = std::max(peak, o.peakMegabytes);
    }
    state.counters["peak_MB"] = peak;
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
