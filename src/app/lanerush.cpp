/*
 * Turns the command line into one session and its exit code: bad options or clashing ones give 2,
 * help and version print and give 0, and otherwise the result of the chosen runner is returned.
 */
#include "app/lanerush.hpp"

#include "app/command_line.hpp"
#include "app/desktop_main.hpp"
#include "app/headless_runner.hpp"
#include "app/replay_session.hpp"
#include "app/version.hpp"

#include <cstdio>

int RunLaneRush(int argc, char** argv) {
    std::string error;
    auto opts = ParseOptions(argc, argv, error);
    if (!opts) {
        std::fprintf(stderr, "lanerush: %s\n", error.c_str());
        return 2;
    }
    if (opts->help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (opts->version) {
        std::printf("lanerush %s\n", LaneRushVersion());
        return 0;
    }
    if (!opts->report.empty() && !(opts->headless && opts->autopilot && !opts->quickRun)) {
        std::fprintf(stderr, "lanerush: --report needs an autopilot session: --headless "
                             "--autopilot without --quick-run\n");
        return 2;
    }
    if (opts->menu && opts->quickRun) {
        std::fprintf(stderr, "lanerush: --menu opens a screen after the start-up, which "
                             "--quick-run skips: leave one of them out\n");
        return 2;
    }
    // Tested before --headless, so that a recording or a playback goes to RunTaped even when
    // --headless is given too.
    if (!opts->record.empty() || !opts->replay.empty()) return RunTaped(*opts);
    if (opts->headless) return RunHeadless(*opts);
    return RunDesktop(*opts);
}
