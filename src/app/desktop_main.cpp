#include "app/desktop_main.hpp"

#include "app/desktop_loop.hpp"
#include "app/headless_runner.hpp"
#include "app/local_services.hpp"
#include "app/options.hpp"
#include "app/replay.hpp"
#include "menus/menu_manager.hpp"
#include "platform/log.hpp"
#include "platform/paths.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "scene/game_scene.hpp"

#include <chrono>
#include <cstdio>

int RunDesktop(const Options& opts) {
    GameContent content;
    try {
        content = LoadGameContent(DefaultContentDir());
    } catch (const ContentError& e) {
        std::fprintf(stderr, "lanerush: %s\n", e.what());
        return 2;
    }
    if (opts.verbose) Debug::SetEcho(true);
    ScopedDataDir dataDir(opts.dataDir);
    // A replay plays on memory only, so it may run beside the game that owns the folder.
    DataFolderLock folder;
    if (std::string error; !SessionTape::Playing() && !folder.Take(error)) {
        std::fprintf(stderr, "lanerush: %s\n", error.c_str());
        return 2;
    }

    DesktopLoopOptions loop;
    loop.window.width = opts.width.value_or(1280);
    loop.window.height = opts.height.value_or(720);
    loop.window.fullscreen = opts.fullscreen;
    loop.screenshot = opts.screenshot;
    // A screenshot run is a reproducible picture: fixed steps, a fixed seed, no sound.
    const bool picture = !opts.screenshot.empty();
    loop.frames = opts.frames.value_or(picture ? 1 : 0);
    loop.fixedStep = picture;
    loop.sound = !picture;
    // A picture is made as fast as it can be drawn.
    loop.paced = !picture && !opts.uncapped;
    loop.window.vsync = loop.paced;
    const auto clockSeed =
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    const unsigned seed = opts.seed.value_or(picture ? 1u : clockSeed);
    Random::InitState(seed);

    // What --summary json prints when the window closes, as a headless run would.
    QuickRunTracker tracker;
    QuickRunSummary summary;
    int frames = 0;
    loop.afterFrame = [&] {
        tracker.AfterFrame();
        ++frames;
        return false;
    };
    loop.atEnd = [&] { summary = tracker.Finish(seed, frames); };

    SessionTape::OpenPrefs();
    // House adverts fill in play. A picture shows the game alone, and a recorded or replayed
    // session plays as it does headless, unless LANERUSH_ADS asks. A picture shows the screen
    // asked for, and a quick run is under way at once, so neither asks for a driver name.
    const bool reproducible = picture || SessionTape::Recording() || SessionTape::Playing();
    LocalServices services({AdsModeFromEnvironment(reproducible ? AdsMode::Off : AdsMode::Fill),
                            seed, true, !picture && !opts.quickRun});
    // Nobody steers a picture of a drive: the autopilot takes the wheel, so the picture shows
    // the road and its traffic rather than the game over of a car that drove into them. A
    // recorded or replayed session keeps the driver it has.
    const bool autopilot = opts.autopilot || (picture && opts.quickRun &&
                                              !SessionTape::Recording() && !SessionTape::Playing());
    int code = 0;
    try {
        code = RunDesktopLoop(loop, opts.quickRun
                                        ? DriveSceneBuilder(content, ChoicesOf(opts), autopilot)
                                        : GameSceneBuilder(content, opts.menu));
    } catch (const ContentError& e) {
        // Content that names objects the scene lacks is found only while the scene is built.
        std::fprintf(stderr, "lanerush: %s\n", e.what());
        code = 2;
    }
    if (!SessionTape::Playing()) PlayerPrefs::Save();
    PlayerPrefs::Close();
    SdlWindow::Shutdown();
    if (code == 0 && opts.summary == "json") std::printf("%s\n", summary.ToJson().c_str());
    return code;
}

int ReplayHeadlessInWindow(const Options& opts) {
    if (opts.verbose) Debug::SetEcho(true);
    DesktopLoopOptions loop;
    loop.window.width = opts.width.value_or(1280);
    loop.window.height = opts.height.value_or(720);
    loop.window.fullscreen = opts.fullscreen;
    loop.screenshot = opts.screenshot;
    // The recording gives every frame its time; the window only shows them at its own pace.
    loop.fixedStep = true;
    loop.sound = opts.screenshot.empty();
    loop.paced = opts.screenshot.empty() && !opts.uncapped;
    loop.window.vsync = loop.paced;
    const int code =
        RunHeadlessSession(opts, [&loop](SceneBuilder builder, const SessionFrames& frames) {
            loop.frames = frames.frames;
            loop.afterFrame = frames.afterFrame;
            loop.atEnd = frames.atEnd;
            return RunDesktopLoop(loop, std::move(builder));
        });
    SdlWindow::Shutdown();
    return code;
}
