// Runs the benchmarks, then prints the figures the game is held to next to their goals, in the
// same order as the README's table, so one run can be set against another.
#include "app/backends.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The `counters` map holds whatever the benchmark put in `state.counters`, by name, so one
// benchmark can feed several rows of the table.
struct Figure {
    double value = 0; // in the benchmark's own unit
    std::string unit; // "ns", "us", "ms" or "s"
    std::map<std::string, double> counters;
};

// Remembers each benchmark's figure (the median of repeated ones) while printing as usual.
class FiguresReporter : public benchmark::ConsoleReporter {
public:
    // The library hands over finished runs in batches. Each usable one is stored under its key,
    // then the whole batch goes on to the base class, which prints it.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // A run that ended through SkipWithError leaves no entry, so PrintFigures drops its
            // rows instead of judging a meaningless time.
            if (r.error_occurred) continue;
            const bool aggregate = r.run_type == Run::RT_Aggregate;
            // Repeated benchmarks also report a mean, a deviation and so on; of these summaries
            // only the median is kept.
            if (aggregate && r.aggregate_name != "median") continue;
            // The key is the function name and its arguments without suffixes such as the
            // iteration count or manual_time. `BM_TrafficFrame` with argument 20 becomes
            // `BM_TrafficFrame/20`, the spelling a Row must use.
            std::string key = r.run_name.function_name;
            if (!r.run_name.args.empty()) key += "/" + r.run_name.args;
            // Of several repetitions only the first is stored, as a stand-by; the median arrives
            // after them and passes this test, so it replaces that entry.
            if (!aggregate && figures.count(key) && r.repetitions > 1) continue;
            Figure f;
            // Time for one iteration, already scaled to the run's `time_unit`. With UseManualTime
            // it is the time the benchmark set itself.
            f.value = r.GetAdjustedRealTime();
            f.unit = benchmark::GetTimeUnitString(r.time_unit);
            for (const auto& [name, counter] : r.counters)
                f.counters[name] = counter.value;
            figures[key] = f;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Figure> figures;
};

// Brings the units benchmarks report in to one base, so a row may be shown in another unit than
// its benchmark uses. Anything but ns, us and ms counts as seconds.
double InSeconds(const Figure& f) {
    const double scale = f.unit == "ns" ? 1e-9 : f.unit == "us" ? 1e-6 : f.unit == "ms" ? 1e-3 : 1;
    return f.value * scale;
}

// One line of the table. `benchmark` must equal a key built by ReportRuns exactly, or the row is
// silently left out. The two defaulted members come last so that rows with a ceiling or no goal
// can omit them.
struct Row {
    const char* what;
    const char* benchmark;
    const char* counter; // null: the time
    double goal;         // in `shownIn` units; 0 when there is none
    // For a time this picks the conversion; for a counter it is only a label, so the counter must
    // already be in this unit.
    const char* shownIn; // "us", "ms", "s", "MB", "cores", "fps"
    // Where the time goes, said when the goal is missed.
    const char* where = "";
    bool atLeast = false; // the goal is a floor rather than a ceiling
};

void PrintFigures(const std::map<std::string, Figure>& figures) {
    const char* const kRasteriser = "Mesa's rasteriser shading the 3D set and the interface";
    const Row rows[] = {
        {"window CPU share, start menu (all threads)", "BM_WindowStartMenu", "cores", 1.5, "cores",
         kRasteriser},
        {"window CPU share, driving", "BM_WindowDriving", "cores", 3, "cores", kRasteriser},
        {"window frame rate, start menu", "BM_WindowStartMenu", "fps", 59.5, "fps",
         "frames wait for a free core under load", true},
        {"window frame rate, driving", "BM_WindowDriving", "fps", 59.5, "fps",
         "frames wait for a free core under load", true},
        {"frame gap median, start menu", "BM_WindowStartMenu", "gap_median_ms", 0, "ms"},
        {"frame gap 99th percentile, start menu", "BM_WindowStartMenu", "gap_p99_ms", 20, "ms",
         "frames wait for a free core under load"},
        {"frame gap median, driving", "BM_WindowDriving", "gap_median_ms", 0, "ms"},
        {"frame gap 99th percentile, driving", "BM_WindowDriving", "gap_p99_ms", 20, "ms",
         "frames wait for a free core under load"},
        {"headless frame, no traffic", "BM_TrafficFrame/0", nullptr, 8, "us"},
        {"headless frame, saved traffic settings", "BM_DrivingFrame/0", nullptr, 0, "us"},
        {"headless frame, traffic at density 20", "BM_TrafficFrame/20", nullptr, 15, "us",
         "ray queries and the colliders following their cars"},
        {"whole-game hour headless", "BM_HeadlessHour", nullptr, 2.5, "s",
         "the autopilot's and the traffic's ray queries, colliders following their cars"},
        {"headless start-up (content, first frame)", "BM_HeadlessProcessStartUp", nullptr, 0.05,
         "s", "building the scene and its meshes, and the process's own start"},
        {"desktop start to the first frame drawn", "BM_DesktopFirstFrame", nullptr, 0.15, "s",
         "the GL context, the rasteriser compiling its first shaders, the pictures shown first"},
        {"rendered frame 1280x720 density 20, finished", "BM_RenderedDriveFrame", nullptr, 4, "ms",
         kRasteriser},
        {"the same in the busiest environment", "BM_RenderedEnvironmentFrame/GREEN_VILLAGE",
         nullptr, 8, "ms", kRasteriser},
        {"garage photograph (render and read-back)", "BM_ThumbnailCapture", nullptr, 5, "ms"},
        {"launch to start menu, past its sequence", "BM_LaunchToStartMenu", "over_s", 0.3, "s",
         "frames of the loading screen under load"},
        {"window path frame, vsync off", "BM_WindowPathFrame", nullptr, 8, "ms", kRasteriser},
        {"peak memory, headless minute", "BM_HeadlessDriveMinute", "peak_MB", 35, "MB",
         "generated pixel and mesh buffers, SQLite, the C++ runtime"},
        {"peak memory, window 600 frames", "BM_OffscreenRender600", "peak_MB", 130, "MB",
         "Mesa's rasteriser threads and compiled shaders"},
    };
    std::printf("\n%-46s %12s %12s  %s\n", "figure", "measured", "goal", "");
    for (const Row& row : rows) {
        const auto it = figures.find(row.benchmark);
        // With a benchmark filter most entries may be absent; only rows with a result are printed.
        if (it == figures.end()) continue;
        double value = 0;
        const std::string unit = row.shownIn;
        if (row.counter) {
            const auto c = it->second.counters.find(row.counter);
            if (c == it->second.counters.end()) continue;
            value = c->second;
        } else {
            // By way of seconds: 2400 ms shown in "s" becomes 2.4, and 7500 ns shown in "us"
            // becomes 7.5. Units other than us and ms keep the seconds.
            value = InSeconds(it->second) * (unit == "us" ? 1e6 : unit == "ms" ? 1e3 : 1);
        }
        // Reaching the goal exactly counts as met, for floors and ceilings alike. Without a goal
        // the result is ignored below.
        const bool met = row.atLeast ? value >= row.goal : value <= row.goal;
        // The comparison above uses the full value while the table shows three digits, so 8.004
        // against a goal of 8 prints as 8 and still reads MISSED.
        std::printf("%-46s %9.3g %-5s %s%6.3g %-5s  %s", row.what, value, row.shownIn,
                    row.goal <= 0 ? " "
                    : row.atLeast ? ">"
                                  : "<",
                    row.goal, row.shownIn,
                    row.goal <= 0 ? ""
                    : met         ? "met"
                                  : "MISSED");
        // The miss is a share of the goal, whichever side it falls on: 10 against a ceiling of 8
        // is 25 %, 50 against a floor of 59.5 is 16 %. Testing the goal first also keeps the
        // division from zero.
        if (row.goal > 0 && !met)
            std::printf(" by %.0f %%: %s", 100.0 * std::fabs(value - row.goal) / row.goal,
                        row.where);
        std::printf("\n");
    }
}
} // namespace

int main(int argc, char** argv) {
    ChooseBackends();
    // Takes the library's own flags out of argv, so whatever is left for the next check is a
    // mistyped or unknown option and stops the program before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FiguresReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Needs the reporter filled, so it follows the runs. A missed goal shows only in the table and
    // does not change the exit status.
    PrintFigures(reporter.figures);
    benchmark::Shutdown();
    return 0;
}
