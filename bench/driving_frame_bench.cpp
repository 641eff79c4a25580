// One driving frame of the game scene: the run controller, the car controller with its
// acceleration, gears and steering, the sound manager and the driving screen, with the
// autopilot on the controls. Also the two controllers' frame steps alone.
#include "app/headless_runner.hpp"
#include "game_flow/collision_script.hpp"
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/physics.hpp"
#include "platform/random.hpp"
#include "platform/scheduler.hpp"
#include "platform/time.hpp"
#include "player_car/autopilot.hpp"
#include "player_car/car_manager.hpp"
#include "scene/game_scene.hpp"
#include "traffic/traffic_manager.hpp"
#include "world/environment_manager.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A scene driving for two seconds already, in the given steering mode.
struct Drive {
    explicit Drive(enumSteeringControls steer, QuickRunChoices choices = {}) {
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
        StartQuickRun(choices);
        // The autopilot is no perfect driver: a crash would end the run and leave the frames
        // measuring a stopped road. The cars still meet; only the crash is not acted on.
        for (const auto& car : CarManager::Instance()->m_CarsList)
            if (auto* crash = car->m_CarFull->GetComponent<CollisionScript>())
                crash->setEnabled(false);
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
    GameManager* game = GameManager::Instance();
    benchmark::DoNotOptimize(game->m_DistanceCovered);
    state.counters["playing"] = game->m_GameState == EnumGameState::PLAYING;
}
BENCHMARK(BM_DrivingFrame)
    ->Arg(static_cast<int>(enumSteeringControls::ButtonControls))
    ->Arg(static_cast<int>(enumSteeringControls::TiltControls))
    ->Arg(static_cast<int>(enumSteeringControls::Steering));

// The same in two-way traffic at a given density: 0 drives an empty road; from 6 up cars spawn
// both ways, sense each other and change lanes. Counters: the ray queries and the live cars per
// frame, and the colliders in the world.
void BM_TrafficFrame(benchmark::State& state) {
    QuickRunChoices choices;
    choices.traffic = EnumTrafficMode::TWO_WAY;
    choices.density = static_cast<int>(state.range(0));
    Drive drive(enumSteeringControls::ButtonControls, choices);
    PhysicsWorld& world = drive.engine.scene().Service<PhysicsWorld>();
    TrafficManager* traffic = TrafficManager::Instance();
    const uint64_t raysBefore = world.raysCast();
    double frames = 0, cars = 0;
    for (auto _ : state) {
        drive.engine.Frame(kQuickRunFrameTime);
        frames += 1;
        cars += static_cast<double>(traffic->m_TrafficCarsListLeftGenerated.size() +
                                    traffic->m_TrafficCarsListRightGenerated.size());
    }
    GameManager* game = GameManager::Instance();
    benchmark::DoNotOptimize(game->m_DistanceCovered);
    state.counters["playing"] = game->m_GameState == EnumGameState::PLAYING;
    state.counters["kmh"] = game->m_GameSpeed * 3.6f;
    state.counters["rays"] = static_cast<double>(world.raysCast() - raysBefore) / frames;
    state.counters["cars"] = cars / frames;
    state.counters["colliders"] = world.colliderCount();
}
BENCHMARK(BM_TrafficFrame)->Arg(0)->Arg(6)->Arg(12)->Arg(20);

// One frame in each environment, by name, buildings lining both sides.
void BM_EnvironmentFrame(benchmark::State& state, EnumEnvironment type) {
    QuickRunChoices choices;
    choices.environment = type;
    choices.density = 0;
    Drive drive(enumSteeringControls::ButtonControls, choices);
    EnvironmentManager* world = EnvironmentManager::Instance();
    for (auto _ : state)
        drive.engine.Frame(kQuickRunFrameTime);
    state.counters["buildings"] = static_cast<double>(world->m_GeneratedBuildingsLeft.size() +
                                                      world->m_GeneratedBuildingsRight.size() +
                                                      world->m_GeneratedBuildingsMiddle.size());
}
const bool kEnvironmentFrames = [] {
    for (int i = 0; i < 5; ++i) {
        const auto type = static_cast<EnumEnvironment>(i);
        benchmark::RegisterBenchmark(
            (std::string("BM_EnvironmentFrame/") + EnvironmentName(type)).c_str(),
            BM_EnvironmentFrame, type);
    }
    return true;
}();

// Placing a whole side row at once, as right after an environment is chosen: the most building
// work one frame ever does. In the city, whose towers are the largest models.
void BM_PlaceBuildingRow(benchmark::State& state) {
    QuickRunChoices choices;
    choices.environment = EnumEnvironment::CITY;
    choices.density = 0;
    Drive drive(enumSteeringControls::ButtonControls, choices);
    EnvironmentManager* world = EnvironmentManager::Instance();
    GameManager::Instance()->m_GameState = EnumGameState::PAUSED; // no frame makes any
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& b : world->m_GeneratedBuildingsLeft)
            drive.engine.scene().Destroy(b.get());
        world->m_GeneratedBuildingsLeft.clear();
        drive.engine.Frame(kQuickRunFrameTime); // frees them
        state.ResumeTiming();
        world->GenerateBuidlings();
    }
    state.counters["per_row"] = static_cast<double>(world->m_GeneratedBuildingsLeft.size());
}
BENCHMARK(BM_PlaceBuildingRow)->Unit(benchmark::kMicrosecond);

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
