// The GL renderer on SDL's offscreen driver (Mesa's software rasteriser): a rendered frame of
// the drive at 1280x720, the whole engine frame and the drawing alone, and the window path's
// frame (events, engine frame, swap) with vsync off, each waited on until the picture is
// finished.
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
#include "scene/game_scene.hpp"
#include "traffic/traffic_manager.hpp"

#include "menus/menu_manager.hpp"
#include "presentation/cameras_manager.hpp"
#include "world/environment_manager.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {
constexpr float kStep = 1.0f / 60.0f;

// An offscreen window with the renderer and a scene of the game stepped `frames` in: by default
// the drive four seconds in, the autopilot at the wheel so the frames stay a drive's: an
// unsteered car soon crashes and the game over that follows draws no road at all.
struct RenderedDrive {
    using Builder = std::function<SceneBuilder(const GameContent&)>;
    RenderedDrive(int width, int height, const std::string& environment = "",
                  std::optional<EnumTrafficMode> traffic = std::nullopt,
                  std::optional<int> density = std::nullopt)
        : RenderedDrive(
              width, height,
              [=](const GameContent& content) {
                  return DriveSceneBuilder(content,
                                           {enumSteeringControls::ButtonControls, traffic, density,
                                            EnvironmentFromName(environment)},
                                           true);
              },
              240,
              [density] {
                  // Dense traffic: the cars still meet the player's, only the crash is not
                  // acted on, so that every frame measured is one of a drive through it.
                  if (density)
                      for (const auto& car : CarManager::Instance()->m_CarsList)
                          if (auto* crash = car->m_CarFull->GetComponent<CollisionScript>())
                              crash->setEnabled(false);
              }) {}
    // `prepare` runs once the scene is loaded, before the frames.
    RenderedDrive(int width, int height, const Builder& builder, int frames,
                  const std::function<void()>& prepare = {}) {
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
        engine->Load(builder(content));
        if (prepare) prepare();
        for (int i = 0; i < frames; ++i)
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

// One photograph of a garage button as the loading screen takes them: the car camera drawn
// into its small render texture and read back into a new texture.
void BM_ThumbnailCapture(benchmark::State& state) {
    // A fifth of a second in: the capture is under way, a car on the stage.
    RenderedDrive garage(
        1280, 720, [](const GameContent& content) { return GameSceneBuilder(content, {}); }, 12);
    if (!garage.ok(state)) return;
    MenuManager* menu = MenuManager::Instance();
    CamerasManager* cameras = CamerasManager::Instance();
    Camera* camera = cameras ? cameras->m_CarSelectionCamera : nullptr;
    if (!menu || !camera || !menu->m_RTBtnCar) {
        state.SkipWithError("no car camera with its render texture in the scene");
        return;
    }
    for (auto _ : state) {
        camera->Render();
        benchmark::DoNotOptimize(menu->toTexture2D(menu->m_RTBtnCar));
    }
    state.counters["pixels"] =
        static_cast<double>(menu->m_RTBtnCar->width() * menu->m_RTBtnCar->height());
}
BENCHMARK(BM_ThumbnailCapture)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// Game time the start-up takes by its own rules: the settings routine's 0.1 s, one 0.05 s step
// per car photograph (and the one that ends them), the same for the tyres alongside, and the
// start menu 4 s after the last tyre picture.
double StartUpSequenceSeconds(const MenuManager& menu) {
    const int carSteps =
        menu.m_CarsButtonsParent ? menu.m_CarsButtonsParent->transform()->childCount() + 1 : 0;
    int tyreSteps = 0;
    if (GameObject* groups = menu.m_WheelsParentForBtnsTextureOnly)
        for (int g = 1; g < groups->transform()->childCount(); ++g)
            tyreSteps += groups->transform()->GetChild(g)->childCount() + 1;
    return 0.1 + std::max(carSteps, tyreSteps) * static_cast<double>(menu.DelayTime) + 4.0;
}

// From opening the window to the start menu, with frames as long as they really take (as the
// window runs them), set against the sequence's own length.
void BM_LaunchToStartMenu(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double sequence = 0, over = 0;
    for (auto _ : state) {
        const auto launch = Clock::now();
        RenderedDrive game(
            1280, 720, [](const GameContent& content) { return GameSceneBuilder(content, {}); }, 0);
        if (!game.ok(state)) return;
        MenuManager* menu = MenuManager::Instance();
        auto last = Clock::now();
        float dt = kStep;
        // The controller is made on the start menu's value; the loading screen comes first.
        bool loaded = false;
        for (int frame = 0;
             frame < 20000 && menu && !(loaded && menu->m_SelectedMenu == EnumMenus::Start);
             ++frame) {
            game.engine->Frame(dt);
            loaded = loaded || menu->m_SelectedMenu == EnumMenus::Loading;
            game.window->Swap();
            const auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            menu = MenuManager::Instance();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - launch).count();
        if (!menu || menu->m_SelectedMenu != EnumMenus::Start) {
            state.SkipWithError("the start menu never opened");
            return;
        }
        sequence = StartUpSequenceSeconds(*menu);
        over = seconds - sequence;
        state.SetIterationTime(seconds);
    }
    state.counters["sequence_s"] = sequence;
    state.counters["over_s"] = over;
}
BENCHMARK(BM_LaunchToStartMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);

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
