// The GL renderer on SDL's offscreen driver (Mesa's software rasteriser): a rendered frame of
// the drive at 1280x720, the whole engine frame and the drawing alone, and the window path's
// frame (events, engine frame, swap) with vsync off, each waited on until the picture is
// finished.
#include "app/desktop_main.hpp"
#include "game_flow/collision_script.hpp"
#include "game_flow/game_manager.hpp"
#include "platform/audio.hpp"
#include "platform/backends/gl/gl_renderer.hpp"
#include "platform/backends/sdl/sdl_input.hpp"
#include "platform/backends/sdl/sdl_window.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/random.hpp"
#include "platform/render/screen.hpp"
#include "platform/scheduler.hpp"
#include "platform/time.hpp"
#include "player_car/car_manager.hpp"
#include "scene/content.hpp"
#include "traffic/traffic_manager.hpp"

#include "world/environment_manager.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {
constexpr float kStep = 1.0f / 60.0f;

// An offscreen window with the renderer and the drive four seconds in, the autopilot at the
// wheel so the frames stay a drive's: an unsteered car soon crashes and the game over that
// follows draws no road at all.
struct RenderedDrive {
    RenderedDrive(int width, int height, const std::string& environment = "",
                  std::optional<EnumTrafficMode> traffic = std::nullopt,
                  std::optional<int> density = std::nullopt) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.width = width;
        o.height = height;
        o.vsync = false;
        window = SdlWindow::Open(o, error);
        if (!window) return;
        renderer = GlRenderer::Create(&error);
        if (!renderer) return;
        Screen::SetSize(width, height);
        Engine::ResetRunState();
        AudioSystem::Get().SetDevice(nullptr);
        Random::InitState(1);
        static const GameContent content = LoadGameContent(DefaultContentDir());
        engine = std::make_unique<Engine>();
        engine->SetRenderer(renderer.get());
        engine->Load(DriveSceneBuilder(content, "buttons", traffic, density, environment, true));
        // Dense traffic: the cars still meet the player's, only the crash is not acted on, so
        // that every frame measured is one of a drive through it.
        if (density)
            for (const auto& car : CarManager::Instance()->m_CarsList)
                if (auto* crash = car->m_CarFull->GetComponent<CollisionScript>())
                    crash->setEnabled(false);
        for (int i = 0; i < 240; ++i)
            engine->Frame(kStep);
        renderer->Finish();
    }
    ~RenderedDrive() {
        engine.reset();
        renderer.reset();
        window.reset();
        Scheduler::Get().Clear();
        InputFeed::Reset();
        Screen::Reset();
    }
    bool ok(benchmark::State& state) {
        if (!engine) state.SkipWithError(error.c_str());
        return engine != nullptr;
    }
    // After the timed frames: a figure from a drive that ended is not a drive's.
    void StillDriving(benchmark::State& state) {
        const GameManager* game = GameManager::Instance();
        if (!game || game->m_GameState != EnumGameState::PLAYING)
            state.SkipWithError("the drive ended before the frames were measured");
    }
    std::string error;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<Engine> engine;
};

// In two-way traffic at density 20: a full road of lit cars both ways.
void BM_RenderedDriveFrame(benchmark::State& state) {
    RenderedDrive drive(1280, 720, "", EnumTrafficMode::TWO_WAY, 20);
    if (!drive.ok(state)) return;
    for (auto _ : state) {
        drive.engine->Frame(kStep);
        drive.window->Swap();
        drive.renderer->Finish();
    }
    drive.StillDriving(state);
    state.counters["draws"] = drive.renderer->stats().drawCalls;
    state.counters["triangles"] = drive.renderer->stats().triangles;
    state.counters["samples"] = drive.renderer->samples();
    const TrafficManager* traffic = TrafficManager::Instance();
    state.counters["cars"] = static_cast<double>(traffic->m_TrafficCarsListLeftGenerated.size() +
                                                 traffic->m_TrafficCarsListRightGenerated.size());
}
BENCHMARK(BM_RenderedDriveFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// The same drive in each environment, by name.
void BM_RenderedEnvironmentFrame(benchmark::State& state, EnumEnvironment type) {
    RenderedDrive drive(1280, 720, EnvironmentName(type));
    if (!drive.ok(state)) return;
    for (auto _ : state) {
        drive.engine->Frame(kStep);
        drive.window->Swap();
        drive.renderer->Finish();
    }
    drive.StillDriving(state);
    state.counters["draws"] = drive.renderer->stats().drawCalls;
    state.counters["triangles"] = drive.renderer->stats().triangles;
}
const bool kRenderedEnvironmentFrames = [] {
    for (int i = 0; i < 5; ++i) {
        const auto type = static_cast<EnumEnvironment>(i);
        benchmark::RegisterBenchmark(
            (std::string("BM_RenderedEnvironmentFrame/") + EnvironmentName(type)).c_str(),
            BM_RenderedEnvironmentFrame, type)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(3)
            ->DisplayAggregatesOnly(true);
    }
    return true;
}();

void BM_DrawDriveOnly(benchmark::State& state) {
    RenderedDrive drive(1280, 720);
    if (!drive.ok(state)) return;
    for (auto _ : state) {
        drive.renderer->RenderFrame(drive.engine->scene());
        drive.renderer->Finish();
    }
}
BENCHMARK(BM_DrawDriveOnly)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
// What the desktop loop does each frame, with vsync off: SDL's events, the engine frame with
// its drawing, the swap (which finishes the frame on the offscreen driver).
void BM_WindowPathFrame(benchmark::State& state) {
    RenderedDrive drive(1280, 720);
    if (!drive.ok(state)) return;
    SdlInput input(*drive.window);
    for (auto _ : state) {
        benchmark::DoNotOptimize(input.Poll(kStep));
        Screen::SetSize(drive.window->pixelWidth(), drive.window->pixelHeight());
        drive.engine->Frame(kStep);
        drive.window->Swap();
    }
}
BENCHMARK(BM_WindowPathFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
} // namespace
