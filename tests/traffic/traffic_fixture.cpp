/*
 * Sets up a road with one car template for each direction and gives tests helpers to place single
 * cars and run frames. SetUp turns generated traffic off and leaves the run crashed at speed 20,
 * so traffic moves while the player's car stands still; Playing puts it back in play.
 */
#include "traffic/traffic_fixture.hpp"

TrafficCarContent TrafficTest::SaloonContent() {
    TrafficCarContent c;
    c.name = "Saloon";
    c.type = EnumCarsType::SEDAN;
    c.size = Vector3(1.8f, 1.4f, 4.4f);
    c.colors = {Color(0.8f, 0.1f, 0.1f, 1), Color(0.1f, 0.2f, 0.8f, 1)};
    c.start_speed = 15;
    c.cruise_speed = 20;
    c.acceleration = 4;
    c.brake_deceleration = 6;
    return c;
}

void TrafficTest::SetUp() {
    TestSceneTest::SetUp();
    Scene& scene = h->scene();
    Transform* templates = scene.CreateGameObject("TrafficTemplates")->transform();
    t.traffic->m_TrafficCarsListLeft = {
        BuildTrafficTemplate(scene, SaloonContent(), false, templates)};
    TrafficCarContent oncoming = SaloonContent();
    oncoming.name = "OncomingSaloon";
    oncoming.start_speed = 20;
    t.traffic->m_TrafficCarsListRight = {BuildTrafficTemplate(scene, oncoming, true, templates)};
    collision = car().m_CarFull->AddComponent<CollisionScript>();
    GlobalInfo::g_TrafficDensity = 0; // tests place their cars themselves
    t.game->m_TrafficMode = EnumTrafficMode::TWO_WAY;
    StartRun(enumAccelerationControls::Manual);
    t.game->m_GameState = EnumGameState::ACCIDENT;
    t.game->m_GameSpeed = 20;
    t.cars->m_CollidedCarSpeed = 20;
}

// A very high density for one call makes the game's own generator add a car, then density and mode
// are put back. The new car is last in the list, and the reference holds until the car is removed.
Car& TrafficTest::SameWay(EnumRoadLane lane, float z, float speed, float cruise, float dx) {
    const int density = GlobalInfo::g_TrafficDensity;
    const EnumTrafficMode mode = t.game->m_TrafficMode;
    t.game->m_TrafficMode = EnumTrafficMode::ONE_WAY;
    GlobalInfo::g_TrafficDensity = 1000;
    t.traffic->GenerateSameWayTraffic();
    GlobalInfo::g_TrafficDensity = density;
    t.game->m_TrafficMode = mode;
    Car& c = *t.traffic->m_TrafficCarsListLeftGenerated.back();
    c.m_CurrentLane = c.m_ApprocahingLane = lane;
    c.m_CarFull->transform()->setPosition(Vector3(LaneX(lane) + dx, 0, z));
    c.m_Controls.m_TurnSpeed = speed;
    c.m_Controls.m_CarMaxSpeed = cruise;
    return c;
}

Car& TrafficTest::Oncoming(EnumRoadLane lane, float z) {
    const int density = GlobalInfo::g_TrafficDensity;
    GlobalInfo::g_TrafficDensity = 1000;
    t.traffic->GenerateOppositeWayTraffic();
    GlobalInfo::g_TrafficDensity = density;
    // Only lane and place are changed; the car keeps the speed it was generated with.
    Car& c = *t.traffic->m_TrafficCarsListRightGenerated.back();
    c.m_CurrentLane = lane;
    c.m_CarFull->transform()->setPosition(Vector3(LaneX(lane), 0, z));
    return c;
}

void TrafficTest::Roll(int frames) {
    for (int i = 0; i < frames; ++i) {
        // A crashed player's car falls back by the difference of these two speeds, so making them
        // equal holds it in place.
        t.cars->m_CollidedCarSpeed = t.game->m_GameSpeed;
        Step();
    }
}

void TrafficTest::Playing(float speed) {
    t.game->m_GameState = EnumGameState::PLAYING;
    t.game->m_GameSpeed = speed;
}
