// One driving frame of the game scene: the run controller, the car controller with its
// acceleration, gears and steering, the sound manager and the driving screen, with the
// autopilot on the controls. Also the two controllers' frame steps alone.
#include "app/autopilot.hpp"
#include "app/headless_runner.hpp"
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/random.hpp"
#include "platform/scheduler.hpp"
#include "platform/time.hpp"
#include "player_car/car_manager.hpp"
#include "scene/game_scene.hpp"

#include <benchmark/benchmark.h>

namespace {

// A scene driving for two seconds already, in the given steering mode.
struct Drive {
    explicit Drive(enumSteeringControls steer) {
        Engine::ResetRunState();
        AudioSystem::Get().SetDevice(nullptr);
        Random::InitState(1);
        GlobalInfo::g_AccelerationControl = enumAccelerationControls::Auto;
        GlobalInfo::g_SteerControl = steer;
        static const GameContent content = LoadGameContent(DefaultContentDir());
        engine.Load([](Scene& scene) {
            BuildGameScene(scene, content);
            scene.CreateGameObject("Autopilot")->AddComponent<Autopilot>(1);
        });
        engine.Frame(kQuickRunFrameTime);
        StartQuickRun();
        for (int i = 0; i < 120; ++i)
            engine.Frame(kQuickRunFrameTime);
    }
    ~Drive() {
        Scheduler::Get().Clear();
        InputFeed::Reset();
    }
    Engine engine;
};

void BM_DrivingFrame(benchmark::State& state) {
    Drive drive(static_cast<enumSteeringControls>(state.range(0)));
    for (auto _ : state)
        drive.engine.Frame(kQuickRunFrameTime);
    benchmark::DoNotOptimize(GameManager::Instance()->m_DistanceCovered);
}
BENCHMARK(BM_DrivingFrame)
    ->Arg(static_cast<int>(enumSteeringControls::ButtonControls))
    ->Arg(static_cast<int>(enumSteeringControls::TiltControls))
    ->Arg(static_cast<int>(enumSteeringControls::Steering));

// The run controller's and the car controller's frame steps without the rest of the engine.
void BM_DrivingControllers(benchmark::State& state) {
    Drive drive(enumSteeringControls::ButtonControls);
    GameManager* game = GameManager::Instance();
    CarManager* cars = CarManager::Instance();
    for (auto _ : state) {
        game->Update();
        cars->Update();
    }
    benchmark::DoNotOptimize(game->m_DistanceCovered);
}
BENCHMARK(BM_DrivingControllers);

} // namespace
