/*
 * Turns the parsed options into a taped run, either recording or playing back. Both paths work out
 * a complete set of options first, then keep a SessionTape in scope while the session runs:
 * playback gives it the loaded recording, recording gives it a recorder to be saved afterwards.
 * Playback parses the recorded options as a command line and lays the caller's display options
 * over the result.
 */
#include "app/replay_session.hpp"

#include "app/command_line.hpp"
#include "app/desktop_main.hpp"
#include "app/headless_runner.hpp"
#include "app/replay.hpp"
#include "app/version.hpp"
#include "scene/content.hpp"

#include <chrono>
#include <cstdio>

namespace {
int Fail(const std::string& message, int code = 2) {
    std::fprintf(stderr, "lanerush: %s\n", message.c_str());
    return code;
}

int Run(const Options& session) {
    return session.headless ? RunHeadless(session) : RunDesktop(session);
}

int PlayBack(const Options& opts) {
    // The session comes from the recording; only how it is shown comes from here.
    const char* fromRecording = !opts.sessionArgs.empty() ? opts.sessionArgs.front().c_str()
                                : opts.seed               ? "--seed"
                                : opts.frames             ? "--frames"
                                : opts.simSeconds         ? "--sim-seconds"
                                : !opts.report.empty()    ? "--report"
                                                          : nullptr;
    // One offending option is named, even when several were given, with the first of sessionArgs
    // ahead of the rest.
    if (fromRecording)
        return Fail(std::string("--replay plays the session as it was recorded: leave out ") +
                    fromRecording);

    std::string error;
    std::optional<Replay> replay = LoadReplay(opts.replay, ContentHash(DefaultContentDir()), error);
    if (!replay) return Fail(error);

    std::vector<std::string> args = {"lanerush"};
    args.insert(args.end(), replay->options.begin(), replay->options.end());
    std::vector<char*> argv;
    // argv points into the strings held by args, so args must be complete before this loop and
    // stay unchanged until the parse is done.
    for (std::string& a : args)
        argv.push_back(a.data());
    std::optional<Options> session =
        ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
    if (!session) return Fail("cannot replay " + opts.replay + ": " + error);

    session->headless = opts.headless;
    session->summary = opts.summary;
    session->screenshot = opts.screenshot;
    session->dataDir = opts.dataDir;
    session->verbose = opts.verbose;
    session->fullscreen = opts.fullscreen;
    session->uncapped = opts.uncapped;
    session->seed = replay->seed;
    session->frames = static_cast<int>(replay->frames.size());
    // A window's session runs headless as it ran in the window: the quick run's drive or the
    // game from its start-up, without the session player of --autopilot.
    if (replay->session == "window" && opts.headless && session->autopilot && !session->quickRun)
        session->autopilot = false;
    session->width = opts.width;
    session->height = opts.height;
    // Without a width from the caller, the last Screen event ahead of the first frame sets both
    // sizes: "screen 1280 720 96" gives 1280 by 720.
    for (const ReplayEvent& e : replay->frames.front().events)
        if (e.kind == ReplayEvent::Kind::Screen && !opts.width) {
            session->width = e.width;
            session->height = e.height;
        }

    // Declared after replay, so it is destroyed first and its pointer stays valid throughout the
    // run.
    SessionTape tape(&*replay, nullptr);
    if (replay->session == "headless" && !opts.headless) return ReplayHeadlessInWindow(*session);
    return Run(*session);
}

int Record(const Options& opts) {
    Options session = opts;
    // Cleared in the copy only; the path to save to is still read from opts.
    session.record.clear();
    if (!session.seed) {
        // A window plays a new game each time unless told; the recording keeps which.
        const bool fixed = opts.headless || !opts.screenshot.empty();
        // Settled before the header is filled, so that the session and the recording hold the same
        // number. The clock count is cut to the width of unsigned.
        session.seed = fixed ? 1u
                             : static_cast<unsigned>(
                                   std::chrono::steady_clock::now().time_since_epoch().count());
    }
    Replay header;
    header.version = LaneRushVersion();
    header.content = ContentHash(DefaultContentDir());
    header.seed = *session.seed;
    header.session = opts.headless ? "headless" : "window";
    header.options = opts.sessionArgs;
    header.clock = DeviceClock::LocalNow();

    ReplayRecorder recorder(header);
    int code = 0;
    {
        // The inner scope ends the tape before the recorder is read and saved.
        SessionTape tape(nullptr, &recorder);
        code = Run(session);
    }
    // A session that recorded no frames leaves no file and keeps its own exit code.
    if (recorder.replay().frames.empty()) return code;
    std::string error;
    if (!recorder.Save(opts.record, error)) return Fail(error, 1);
    return code;
}
} // namespace

int RunTaped(const Options& opts) {
    if (!opts.record.empty() && !opts.replay.empty())
        return Fail("--record and --replay do not go together: a replay is the recorded session");
    return opts.replay.empty() ? Record(opts) : PlayBack(opts);
}
