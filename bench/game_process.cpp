/*
 * Starts the game as a child process and measures it from outside. RunGame builds the argument
 * list, environment and output redirections, spawns the binary, then polls until the child ends,
 * sampling its memory on the way. Time, processor use and exit status are filled in only after the
 * child has been reaped; on an earlier failure the caller gets a GameRun whose `ok` is still
 * false.
 */
#include "game_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace {
std::string GameBinary() {
    // Found through the running executable's own path, so the current directory does not matter.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lanerush").string();
}

// VmHWM of a running process, in kilobytes (0 once it has ended).
double HighWaterKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6);
    return 0;
}
} // namespace

std::string ScratchDir() {
    static const std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "lanerush-bench-XXXXXX").string();
        return std::string(mkdtemp(d.data()) ? d : std::filesystem::temp_directory_path().string());
    }();
    return dir;
}

GameRun RunGame(const GameRunOptions& options) {
    std::vector<std::string> args = options.args;
    args.insert(args.begin(), GameBinary());
    args.push_back("--data-dir");
    args.push_back(options.dataDir.empty() ? ScratchDir() : options.dataDir);
    std::vector<char*> argv;
    // These pointers reach into the strings of `args`, which must not change or go away before the
    // spawn; `env` and `envp` follow the same rule.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    // An inherited video driver is dropped, so only the options decide which one the child gets.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SDL_VIDEODRIVER=", 0) != 0) env.emplace_back(*e);
    if (options.offscreen) env.emplace_back("SDL_VIDEODRIVER=offscreen");
    env.insert(env.end(), options.env.begin(), options.env.end());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = options.output.empty() ? "/dev/null" : options.output;
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    GameRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return run;
    // The child's own high-water mark, read while it runs: its rusage peak would also count
    // this process's memory, which the child shared until it started the game.
    int status = 0;
    double peakKilobytes = 0;
    rusage usage{};
    for (;;) {
        // The reading is 0 once the child has ended, so the maximum keeps the last real one.
        peakKilobytes = std::max(peakKilobytes, HighWaterKilobytes(pid));
        // Without WNOHANG this would block and no memory could be sampled. It returns 0 while the
        // child runs.
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (done < 0) return run;
        usleep(500);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = peakKilobytes / 1024.0;
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6;
    };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // Death by a signal counts as failure, like a non-zero exit.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}
