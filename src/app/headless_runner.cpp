/*
 * Runs a session from its options to its summary, leaving the stepping of frames to the
 * FrameRunner it is given, so the same session can play with or without a window.
 * RunHeadlessSession settles length and seed, loads the content, takes the data folder and opens
 * the preferences. RunQuickRun then resets the shared state, chooses a scene builder and hands it
 * over with callbacks. Those callbacks feed a QuickRunTracker, which reads the game's managers
 * after each frame and fills the summary while the scene still exists.
 */
#include "app/headless_runner.hpp"

#include "app/local_services.hpp"
#include "app/options.hpp"
#include "app/replay.hpp"
#include "app/session_runner.hpp"
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "game_flow/quick_run.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/application.hpp"
#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/format.hpp"
#include "platform/input.hpp"
#include "platform/paths.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "platform/scheduler.hpp"
#include "platform/time.hpp"
#include "player_car/autopilot.hpp"
#include "player_car/car_manager.hpp"
#include "scene/game_scene.hpp"
#include "traffic/traffic_manager.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
using Format::Number;

constexpr Format::Named<EnumGameState> kStateNames[] = {
    {EnumGameState::STARTING, "STARTING"}, {EnumGameState::PLAYING, "PLAYING"},
    {EnumGameState::PAUSED, "PAUSED"},     {EnumGameState::ACCIDENT, "ACCIDENT"},
    {EnumGameState::GAMEOVER, "GAMEOVER"},
};

// Returns 2 for bad options, content or data folder; a window that cannot be made is reported as 1
// by the frame runner.
int Fail(const std::string& message) {
    std::fprintf(stderr, "lanerush: %s\n", message.c_str());
    return 2;
}
} // namespace

// The three text fields go in unescaped, so their names must stay free of quotes and backslashes.
std::string QuickRunSummary::ToJson() const {
    return "{\"seed\": " + Number(seed) + ", \"sim_seconds\": " + Number(sim_seconds) +
           ", \"frames\": " + Number(frames) + ", \"state\": \"" + state + "\", \"menu\": \"" +
           menu + "\", \"distance_km\": " + Number(distance_km) +
           ", \"top_speed_kmh\": " + Number(top_speed_kmh) +
           ", \"time_above_100_s\": " + Number(time_above_100_s) + ", \"gear\": " + Number(gear) +
           ", \"money\": " + Number(money) + ", \"close_calls\": " + Number(close_calls) +
           ", \"crashed\": " + (crashed ? "true" : "false") + ", \"traffic_mode\": \"" +
           traffic_mode + "\", \"density\": " + Number(density) +
           ", \"traffic_spawned\": " + Number(traffic_spawned) + "}";
}

// Returns true once a crashed run has reached game over. The crash is latched because the state
// has already left ACCIDENT by then. Speeds are turned from metres per second into km/h: 25
// becomes 90. Frames without a GameManager count for nothing.
bool QuickRunTracker::AfterFrame() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    m_topSpeed = std::max(m_topSpeed, gm->m_GameSpeed * 3.6f);
    m_crashed = m_crashed || gm->m_GameState == EnumGameState::ACCIDENT;
    return m_crashed && gm->m_GameState == EnumGameState::GAMEOVER;
}

// Must be called while the scene exists, since most values come from its managers. Each of them
// may be absent, and a neutral value or the GlobalInfo setting then stands in.
QuickRunSummary QuickRunTracker::Finish(uint32_t seed, int frames) const {
    QuickRunSummary summary;
    GameManager* gm = GameManager::Instance();
    CarManager* cars = CarManager::Instance();
    summary.seed = seed;
    summary.frames = frames;
    summary.sim_seconds = SessionTape::SimSeconds(frames);
    summary.state = gm ? Format::NameOf(kStateNames, gm->m_GameState, "?") : "STARTING";
    MenuManager* menu = MenuManager::Instance();
    summary.menu = MenuName(menu ? menu->m_SelectedMenu : EnumMenus::Start);
    summary.distance_km = gm ? gm->m_DistanceCovered : 0;
    summary.top_speed_kmh = m_topSpeed;
    summary.time_above_100_s = gm ? gm->m_TimeAboveHundred : 0;
    summary.gear = cars && cars->m_selectedCar ? cars->m_selectedCar->m_Controls.m_CurrentGear : 0;
    summary.money = GlobalInfo::g_Money;
    summary.close_calls = gm ? gm->m_CloseCalls : 0;
    summary.crashed = m_crashed;
    summary.traffic_mode = TrafficModeName(gm ? gm->m_TrafficMode : EnumTrafficMode::ONE_WAY);
    TrafficManager* traffic = TrafficManager::Instance();
    summary.density = traffic ? traffic->Density() : GlobalInfo::g_TrafficDensity;
    summary.traffic_spawned = traffic ? traffic->m_TrafficSpawned : 0;
    return summary;
}

QuickRunSummary RunQuickRun(const GameContent& content, const QuickRunOptions& options,
                            const FrameRunner& runFrames, int* exitCode) {
    Engine::ResetRunState();
    // Headless, the device is a phone: the autopilot tilts it.
    SessionTape::TellAccelerometer(true);
    Application::SetHeadless(true);
    AudioSystem::Get().SetDevice(nullptr);
    Random::InitState(options.seed);

    const QuickRunChoices& choices = options.choices;
    SceneBuilder builder;
    if (SessionTape::WindowSession()) // a window's recording, played here
        builder = options.quickRun ? DriveSceneBuilder(content, choices)
                                   : GameSceneBuilder(content, options.menu);
    else
        builder = [&](Scene& scene) {
            // The scene has to be built first, because the menu manager is looked up below. The
            // references captured here stay valid as runFrames finishes before this function
            // returns.
            BuildGameScene(scene, content);
            GameObject* runner = scene.CreateGameObject("QuickRun");
            if (options.quickRun) runner->AddComponent<QuickRunStarter>(options.choices);
            if (options.autopilot) runner->AddComponent<Autopilot>(options.seed);
            if (options.menu)
                if (MenuManager* menu = MenuManager::Instance())
                    menu->m_MenuAfterStartUp = *options.menu;
        };

    QuickRunSummary summary;
    QuickRunTracker tracker;
    int frames = 0;
    SessionFrames run;
    run.frames = options.frames;
    // A crash ends the run: the accident shows for its two seconds, then game over. A window's
    // recording goes on past it, as the window did until the player closed it.
    const bool endAtGameOver = options.quickRun && !SessionTape::WindowSession();
    run.afterFrame = [&] {
        ++frames;
        // The tracker stands on the left so that it is called every frame; with the operands
        // swapped, a run that goes on past game over would record no speed or crash.
        return tracker.AfterFrame() && endAtGameOver;
    };
    run.atEnd = [&] { summary = tracker.Finish(options.seed, frames); };
    const int code = runFrames(std::move(builder), run);
    if (exitCode) *exitCode = code;
    // Shared by the whole process, so both are emptied before another run can start.
    Scheduler::Get().Clear();
    InputFeed::Reset();
    return summary;
}

// The refusal sits here and not in RunHeadlessSession, which a window's replay also calls and
// which can then save a picture.
int RunHeadless(const Options& opts) {
    if (!opts.screenshot.empty())
        return Fail(
            "--screenshot draws with the renderer, which --headless leaves out: run without "
            "--headless (SDL_VIDEODRIVER=offscreen renders without a screen)");
    return RunHeadlessSession(opts, RunFramesHeadless);
}

int RunHeadlessSession(const Options& opts, const FrameRunner& runFrames) {
    // Comes before the length check, so an autopilot session without --quick-run is not refused by
    // it.
    if (opts.autopilot && !opts.quickRun) return RunSessionCommand(opts, runFrames);
    if (!opts.simSeconds && !opts.frames)
        return Fail(std::string(opts.quickRun ? "--quick-run" : "--headless") +
                    " needs --sim-seconds S or --frames N");

    QuickRunOptions run;
    // A fixed default, so a run without --seed repeats itself.
    run.seed = opts.seed.value_or(1);
    run.autopilot = opts.autopilot;
    run.quickRun = opts.quickRun;
    run.menu = opts.menu;
    // --frames wins when both are given. Otherwise 2.5 s makes 150 frames, and 0.001 s, which
    // rounds to 0, is raised to 1.
    run.frames = opts.frames
                     ? *opts.frames
                     : static_cast<int>(std::max(1ll, std::llround(*opts.simSeconds * 60.0)));
    run.choices = ChoicesOf(opts);

    GameContent content;
    // Loaded before the folder is taken or the preferences are opened, so a failure here has
    // nothing to undo.
    try {
        content = LoadGameContent(DefaultContentDir());
    } catch (const ContentError& e) {
        return Fail(e.what());
    }

    // Declared before the lock, so the lock is released while this folder setting is still in
    // force.
    ScopedDataDir dataDir(opts.dataDir);
    DataFolderLock folder;
    if (std::string error; !SessionTape::Playing() && !folder.Take(error)) return Fail(error);
    SessionTape::OpenPrefs();
    QuickRunSummary summary;
    int code = 0;
    try {
        // No adverts without a screen to show them, unless LANERUSH_ADS asks; a quick run never
        // asks for a driver name over the drive.
        LocalServices services(
            {AdsModeFromEnvironment(AdsMode::Off), run.seed, false, !run.quickRun});
        // The services live only inside the try block, so on success and on failure they are gone
        // before the preferences close.
        summary = RunQuickRun(content, run, runFrames, &code);
    } catch (const ContentError& e) {
        // Content that names objects the scene lacks is found only while the scene is built.
        PlayerPrefs::Close();
        return Fail(e.what());
    }
    PlayerPrefs::Close();

    // A failed run prints no summary, so a reader of the output does not mistake it for a result.
    if (code != 0) return code;
    if (opts.summary == "json") std::printf("%s\n", summary.ToJson().c_str());
    return 0;
}
