// One frame of physics on a road: 40 traffic boxes scrolling toward -z past the player, 20 still
// colliders (the player, two fences, roadside props), 440 objects without colliders, and the
// forward rays traffic cars cast every frame.
#include "platform/physics.hpp"
#include "platform/scene.hpp"
#include "platform/time.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Road {
public:
    Road() {
        Scene::SetActive(&scene);
        // Ten cars a lane, 20 apart; each lane keeps its own speed so that cars never run into
        // each other, but the lane the player drives in passes through the player's car.
        const float lanes[] = {-4.5f, -1.5f, 1.5f, 4.5f};
        for (int i = 0; i < 40; ++i) {
            GameObject* car = Collider(
                "Traffic", {lanes[i % 4], 0.7f, -40.0f + 20.0f * (i / 4) + i % 4}, {1.8f, 1.4f, 4});
            cars.push_back(car->transform());
        }
        Collider("Player", {1.5f, 0.7f, 0}, {1.8f, 1.4f, 4});
        Collider("Fence", {-6.5f, 0.5f, 0}, {0.3f, 1, 400});
        Collider("Fence", {6.5f, 0.5f, 0}, {0.3f, 1, 400});
        for (int i = 0; i < 17; ++i)
            Collider("Untagged", {i % 2 ? 12.0f : -12.0f, 3, -40.0f + 12.0f * i}, {6, 6, 6});
        for (int i = 0; i < 440; ++i)
            scene.CreateGameObject("Scenery");
    }
    ~Road() { Scene::SetActive(nullptr); }

    GameObject* Collider(const char* tag, const Vector3& at, const Vector3& size) {
        GameObject* g = scene.CreateGameObject(tag);
        g->setTag(tag);
        g->transform()->setPosition(at);
        g->AddComponent<BoxCollider>()->size = size;
        return g;
    }

    // Traffic drives toward -z and comes round again ahead of the player.
    void Move(float dt) {
        for (size_t i = 0; i < cars.size(); ++i) {
            Vector3 p = cars[i]->position();
            p.z -= (8.0f + 2.0f * static_cast<float>(i % 4)) * dt;
            if (p.z < -40) p.z += 200;
            cars[i]->setPosition(p);
        }
    }

    // The forward cone of one car: straight ahead, then a little to the right and left.
    int ForwardCone(const Transform* car) {
        int hits = 0;
        Vector3 from = car->position();
        for (Vector3 dir : {Vector3(0, 0, 1), Vector3(1 / 4.5f, 0, 1), Vector3(-1 / 4.5f, 0, 1)})
            hits += static_cast<int>(Physics::RaycastAll(from, dir, 7).size());
        return hits;
    }

    Scene scene;
    std::vector<Transform*> cars;
};

// Arg: the number of cars casting their forward cone each frame (three rays each).
void BM_PhysicsFrame(benchmark::State& state) {
    Road road;
    PhysicsWorld& world = road.scene.Service<PhysicsWorld>();
    int casting = static_cast<int>(state.range(0));
    for (auto _ : state) {
        road.Move(1.0f / 60.0f);
        int hits = 0;
        for (int i = 0; i < casting; ++i)
            hits += road.ForwardCone(road.cars[static_cast<size_t>(i)]);
        world.Step();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["colliders"] = world.colliderCount();
    state.counters["rays"] = 3 * casting;
}
BENCHMARK(BM_PhysicsFrame)->Arg(0)->Arg(4)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace
