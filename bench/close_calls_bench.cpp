// How often close calls come at traffic density 12, one-way and two-way: for a driver that keeps
// to the lane centres (the autopilot with its close passes left out) and for the autopilot, which
// now and then shaves past a car on purpose. Headless drives in tilt mode (the autopilot's
// analogue steering holds a lane centre; with the buttons it swings about it), each up to three
// minutes or its crash, on seeds 1, 2, ... until twenty minutes have been driven. Counters:
// close calls a minute, minutes driven, crashes, and the share of the time spent more than
// 0.15 m off a lane centre.
#include "app/headless_runner.hpp"
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/random.hpp"
#include "platform/scheduler.hpp"
#include "player_car/autopilot.hpp"
#include "player_car/car_manager.hpp"
#include "scene/game_scene.hpp"
#include "traffic/traffic_manager.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinutesDriven = 20;
constexpr int kLongestDrive = 3 * 60 * 60; // frames
constexpr float kOffCentre = 0.15f;

struct Tally {
    double closeCalls = 0, seconds = 0, offCentre = 0;
    int crashes = 0;
};

float FromLaneCentre(float x) {
    float nearest = 1e9f;
    for (const Vector3& lane : TrafficManager::Instance()->m_RoadLane)
        nearest = std::min(nearest, std::fabs(x - lane.x));
    return nearest;
}

void Drive(uint32_t seed, bool closePasses, EnumTrafficMode traffic, Tally& tally) {
    Engine::ResetRunState();
    AudioSystem::Get().SetDevice(nullptr);
    Random::InitState(seed);
    GlobalInfo::ResetToClassLoadValues();
    static const GameContent content = LoadGameContent(DefaultContentDir());
    Engine engine;
    engine.Load([seed, closePasses](Scene& scene) {
        BuildGameScene(scene, content);
        scene.CreateGameObject("Driver")->AddComponent<Autopilot>(seed, closePasses);
    });
    engine.Frame(kQuickRunFrameTime);
    QuickRunChoices choices;
    choices.steering = enumSteeringControls::TiltControls;
    choices.traffic = traffic;
    choices.density = 12;
    StartQuickRun(choices);
    GameManager* game = GameManager::Instance();
    Transform* car = CarManager::Instance()->m_selectedCar->m_CarFull->transform();
    int calls = 0;
    for (int frame = 0; frame < kLongestDrive; ++frame) {
        engine.Frame(kQuickRunFrameTime);
        if (game->m_GameState == EnumGameState::PLAYING) {
            tally.seconds += kQuickRunFrameTime;
            if (FromLaneCentre(car->position().x) > kOffCentre)
                tally.offCentre += kQuickRunFrameTime;
        }
        calls = std::max(calls, game->m_CloseCalls);
        if (game->m_GameState == EnumGameState::ACCIDENT) {
            ++tally.crashes;
            break;
        }
    }
    tally.closeCalls += calls;
    Scheduler::Get().Clear();
    InputFeed::Reset();
}

void BM_CloseCallsAMinute(benchmark::State& state, bool closePasses, EnumTrafficMode traffic) {
    Tally tally;
    for (auto _ : state) {
        tally = {};
        for (uint32_t seed = 1; tally.seconds < kMinutesDriven * 60; ++seed)
            Drive(seed, closePasses, traffic, tally);
    }
    state.counters["per_minute"] = tally.closeCalls / (tally.seconds / 60);
    state.counters["minutes"] = tally.seconds / 60;
    state.counters["crashes"] = tally.crashes;
    state.counters["off_centre"] = tally.offCentre / tally.seconds;
}
BENCHMARK_CAPTURE(BM_CloseCallsAMinute, lane_centres_one_way, false, EnumTrafficMode::ONE_WAY)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_CloseCallsAMinute, lane_centres_two_way, false, EnumTrafficMode::TWO_WAY)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_CloseCallsAMinute, autopilot_one_way, true, EnumTrafficMode::ONE_WAY)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_CloseCallsAMinute, autopilot_two_way, true, EnumTrafficMode::TWO_WAY)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
