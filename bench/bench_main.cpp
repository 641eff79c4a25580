// Runs the benchmarks, then prints the figures the game is held to next to their goals, in the
// same order as the README's table, so one run can be set against another.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs the benchmarks through a console reporter that also keeps one figure per benchmark, then
// prints a table of chosen figures against their goals. The library calls the reporter as results
// come in, and the reporter files each figure under the benchmark's name and arguments. The table
// looks its rows up by that same key, so a renamed benchmark or changed argument makes its row
// vanish without an error. Times are turned into seconds and then into the row's unit, while
// counters are taken as they are.
struct Figure {
    double value = 0; // in the benchmark's own unit
    std::string unit; // "ns", "us", "ms" or "s"
    std::map<std::string, double> counters;
};

// Remembers each benchmark's figure (the median of repeated ones) while printing as usual.
class FiguresReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool aggregate = r.run_type == Run::RT_Aggregate;
            // Of the aggregates only the median is kept; mean, deviation and the rest would
            // otherwise overwrite it under the same key.
            if (aggregate && r.aggregate_name != "median") continue;
            std::string key = r.run_name.function_name;
            // Built from the name and arguments alone, as in "BM_TrafficFrame/20". Suffixes the
            // library prints for iterations, repeats or manual time stay out, so the table's keys
            // needn't carry them.
            if (!r.run_name.args.empty()) key += "/" + r.run_name.args;
            // The first repetition stands in until the median arrives and replaces it below.
            if (!aggregate && figures.count(key) && r.repetitions > 1) continue;
            Figure f;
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

double InSeconds(const Figure& f) {
    // A unit other than these three counts as seconds. For example, 8000 ns becomes 8e-6 s, which
    // a "us" row shows as 8.
    const double scale = f.unit == "ns" ? 1e-9 : f.unit == "us" ? 1e-6 : f.unit == "ms" ? 1e-3 : 1;
    return f.value * scale;
}

struct Row {
    const char* what;
    const char* benchmark;
    const char* counter; // null: the time
    double goal;         // in `shownIn` units; 0 when there is none
    const char* shownIn; // "us", "ms", "s" or "MB"
};

void PrintFigures(const std::map<std::string, Figure>& figures) {
    const Row rows[] = {
        {"headless frame, no traffic", "BM_TrafficFrame/0", nullptr, 8, "us"},
        {"headless frame, saved traffic settings", "BM_DrivingFrame/0", nullptr, 0, "us"},
        {"headless frame, traffic at density 20", "BM_TrafficFrame/20", nullptr, 25, "us"},
        {"headless start-up (content, first frame)", "BM_HeadlessProcessStartUp", nullptr, 0.1,
         "s"},
        {"desktop start to the first frame drawn", "BM_DesktopFirstFrame", nullptr, 0.3, "s"},
        {"rendered frame 1280x720, finished", "BM_RenderedDriveFrame", nullptr, 8, "ms"},
        {"the same in the busiest environment", "BM_RenderedEnvironmentFrame/GREEN_VILLAGE",
         nullptr, 8, "ms"},
        {"garage photograph (render and read-back)", "BM_ThumbnailCapture", nullptr, 5, "ms"},
        {"launch to start menu, past its sequence", "BM_LaunchToStartMenu", "over_s", 0.3, "s"},
        {"window path frame, vsync off", "BM_WindowPathFrame", nullptr, 8, "ms"},
        {"peak memory, headless drive", "BM_HeadlessDriveMinute", "peak_MB", 40, "MB"},
        {"peak memory, 600 frames offscreen", "BM_OffscreenRender600", "peak_MB", 150, "MB"},
    };
    std::printf("\n%-44s %12s %10s  %s\n", "figure", "measured", "goal", "");
    for (const Row& row : rows) {
        const auto it = figures.find(row.benchmark);
        // A benchmark left out by a filter, or one that failed, has no figure, so its row is
        // skipped.
        if (it == figures.end()) continue;
        double value = 0;
        if (row.counter) {
            const auto c = it->second.counters.find(row.counter);
            if (c == it->second.counters.end()) continue;
            // No conversion here: the counter must already be in the row's shownIn unit.
            value = c->second;
        } else {
            const std::string unit = row.shownIn;
            value = InSeconds(it->second) * (unit == "us" ? 1e6 : unit == "ms" ? 1e3 : 1);
        }
        // A value equal to its goal is met. The comparison uses the full value but the table
        // prints three digits, so 8.004 against 8 shows as 8 and MISSED.
        const char* verdict = row.goal <= 0 ? "" : value <= row.goal ? "met" : "MISSED";
        std::printf("%-44s %9.3g %-2s %7.3g %-2s  %s", row.what, value, row.shownIn, row.goal,
                    row.shownIn, verdict);
        // The excess is relative to the goal: 10 against 8 is 100 * 2 / 8, so 25 %.
        if (row.goal > 0 && value > row.goal)
            std::printf(" by %.0f %%", 100.0 * (value - row.goal) / row.goal);
        std::printf("\n");
    }
}
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has taken its own flags out of argv, so whatever remains is unknown and ends the
    // program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FiguresReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The figures are complete only once RunSpecifiedBenchmarks has returned.
    PrintFigures(reporter.figures);
    benchmark::Shutdown();
    return 0;
}
