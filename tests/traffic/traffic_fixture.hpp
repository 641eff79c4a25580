// The traffic tests drive the shared test scene with traffic templates built by the real
// traffic builder (root collider tagged "Traffic" reaching below the ground, the close-call
// zone, lamps of each car's own) and the collision script on the player's car, which stands at
// the origin. Live cars are made by the real spawner and then put where a test wants them.
#pragma once

#include "game_flow/collision_script.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "scene/traffic_builder.hpp"
#include "support/test_scene.hpp"

class TrafficTest : public TestSceneTest {
protected:
    void SetUp() override;

    // A saloon 1.8 wide and 4.4 long entering at 15 m/s, speeding up at 4 and braking at 6,
    // in red or blue; the oncoming one cruises at 20.
    static TrafficCarContent SaloonContent();

    // A live car made by the spawner, then placed at (lane centre + dx, 0, z) with these speeds.
    Car& SameWay(EnumRoadLane lane, float z, float speed = 15, float cruise = 20, float dx = 0);
    Car& Oncoming(EnumRoadLane lane, float z);

    // Frames with the world moving but the player's controls idle: the crash state, with the
    // player's car holding its place.
    void Roll(int frames = 1);
    void Playing(float speed);

    float LaneX(EnumRoadLane lane) { return t.traffic->m_RoadLane[static_cast<int>(lane)].x; }
    Vector3 At(const Car& car) { return car.m_CarFull->transform()->position(); }
    bool Lit(const std::shared_ptr<Material>& m) { return m->IsKeywordEnabled("_EMISSION"); }

    CollisionScript* collision = nullptr;
};
