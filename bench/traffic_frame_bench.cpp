// One headless frame of the whole game scene with two-way traffic at a given density: the
// controllers, the road, the traffic's passes with their rays, and the contact pass. The
// player's car keeps its collider (traffic senses it) but does not crash, so the road stays full.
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
#include "player_car/car_manager.hpp"
#include "scene/game_scene.hpp"
#include "traffic/traffic_manager.hpp"

#include <benchmark/benchmark.h>

namespace {

struct TrafficDrive {
    explicit TrafficDrive(int density) {
        Engine::ResetRunState();
        AudioSystem::Get().SetDevice(nullptr);
        Random::InitState(1);
        GlobalInfo::g_AccelerationControl = enumAccelerationControls::Auto;
        static const GameContent content = LoadGameContent(DefaultContentDir());
        engine.Load([](Scene& scene) { BuildGameScene(scene, content); });
        engine.Frame(kQuickRunFrameTime);
        QuickRunChoices choices;
        choices.steering = enumSteeringControls::ButtonControls;
        choices.traffic = EnumTrafficMode::TWO_WAY;
        choices.density = density;
        StartQuickRun(choices);
        for (const auto& car : CarManager::Instance()->m_CarsList)
            if (auto* crash = car->m_CarFull->GetComponent<CollisionScript>())
                crash->setEnabled(false);
        // Up to speed with the road full.
        for (int i = 0; i < 600; ++i)
            engine.Frame(kQuickRunFrameTime);
    }
    ~TrafficDrive() {
        Scheduler::Get().Clear();
        InputFeed::Reset();
    }
    Engine engine;
};

void BM_TrafficFrame(benchmark::State& state) {
    TrafficDrive drive(static_cast<int>(state.range(0)));
    PhysicsWorld& world = drive.engine.scene().Service<PhysicsWorld>();
    TrafficManager* traffic = TrafficManager::Instance();
    const uint64_t raysBefore = world.raysCast();
    int64_t frames = 0, live = 0;
    for (auto _ : state) {
        drive.engine.Frame(kQuickRunFrameTime);
        ++frames;
        live += static_cast<int64_t>(traffic->m_TrafficCarsListLeftGenerated.size() +
                                     traffic->m_TrafficCarsListRightGenerated.size());
    }
    state.counters["rays"] =
        static_cast<double>(world.raysCast() - raysBefore) / static_cast<double>(frames);
    state.counters["cars"] = static_cast<double>(live) / static_cast<double>(frames);
    state.counters["colliders"] = world.colliderCount();
}
BENCHMARK(BM_TrafficFrame)->Arg(6)->Arg(12)->Arg(20);

} // namespace
