// The lane table, the lookups of live cars and the ray queries, against real colliders.
#include "game_flow/game_manager.hpp"
#include "platform/physics.hpp"
#include "platform/scene.hpp"
#include "support/harness.hpp"
#include "traffic/traffic_manager.hpp"

#include <gtest/gtest.h>

#include <memory>

// Checks how the traffic manager senses the cars around one car, with real colliders in a bare
// scene of a game manager and a traffic manager. Helpers build a box body and enter it in one of
// the two live lists, and the tests then call the lookups, side checks and lane choice directly. A
// body made without a list entry stands for a stranger, which the side checks must ignore even
// when its tag fits.
class TrafficSensingTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<Harness>([this](Scene& scene) {
            game = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
            traffic = scene.CreateGameObject("TrafficManager")->AddComponent<TrafficManager>();
        });
    }

    // A car object with its collider on the root, reaching a little below the ground.
    GameObject* Body(const std::string& name, const std::string& tag, Vector3 position) {
        // The box reaches from -0.3 to 1.3 in height, so a ray at ground level runs through it.
        // Its faces stand 2 from the position along z and 0.9 across, and the distances in the
        // tests are worked out from these halves.
        GameObject* obj = h->scene().CreateGameObject(name);
        obj->setTag(tag);
        obj->transform()->setPosition(position);
        auto* box = obj->AddComponent<BoxCollider>();
        box->size = Vector3(1.8f, 1.6f, 4.0f);
        box->center = Vector3(0, 0.5f, 0);
        return obj;
    }
    // Lane and heading are set apart from the position, so a test can stand a car in one lane
    // while it is bound for another.
    std::shared_ptr<Car> Live(Vector3 position, EnumRoadLane lane, EnumRoadLane heading) {
        auto car = std::make_shared<Car>();
        car->m_CarFull = Body("Car" + std::to_string(count++), "Traffic", position);
        car->m_CurrentLane = lane;
        car->m_ApprocahingLane = heading;
        traffic->m_TrafficCarsListLeftGenerated.push_back(car);
        return car;
    }
    std::shared_ptr<Car> Live(Vector3 position, EnumRoadLane lane) {
        return Live(position, lane, lane);
    }
    std::shared_ptr<Car> Oncoming(const std::string& name, Vector3 position) {
        auto car = std::make_shared<Car>();
        car->m_CarFull = Body(name, "OppositeTraffic", position);
        car->m_CarFull->transform()->setEulerAngles(Vector3(0, 180, 0));
        traffic->m_TrafficCarsListRightGenerated.push_back(car);
        return car;
    }
    float X(EnumRoadLane lane) { return traffic->m_RoadLane[static_cast<int>(lane)].x; }

    std::unique_ptr<Harness> h;
    GameManager* game = nullptr;
    TrafficManager* traffic = nullptr;
    int count = 0;
};

// The lane centres lie 2.2 apart and mirror each other around x = 0. Tests below build on this:
// from a car's centre to the near side of the next car is 2.2 - 0.9 = 1.3.
TEST_F(TrafficSensingTest, LaneTableDefaults) {
    const float xs[] = {-3.3f, -1.1f, 1.1f, 3.3f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(traffic->m_RoadLane[i].x, xs[i]);
        EXPECT_FLOAT_EQ(traffic->m_RoadLane[i].z, 50);
    }
    EXPECT_EQ(traffic->MinTimeBetweenLAneChange, 5);
    EXPECT_EQ(traffic->TimerIndicator, 0);
}

// Our own cars are matched by object, oncoming ones by their full name. A tagged body outside the
// list, a null object and the mere beginning of a name all give -1.
TEST_F(TrafficSensingTest, LookupsFindLiveCarsByObjectAndOncomingCarsByName) {
    auto a = Live(Vector3(-3.3f, 0, 20), EnumRoadLane::First);
    auto b = Live(Vector3(-1.1f, 0, 30), EnumRoadLane::Second);
    EXPECT_EQ(traffic->FindSceneObjectIndexInTraffic(b->m_CarFull), 1);
    EXPECT_EQ(traffic->FindSceneObjectIndexInTraffic(a->m_CarFull), 0);
    GameObject* stranger = Body("Stranger", "Traffic", Vector3(0, 0, 40));
    EXPECT_EQ(traffic->FindSceneObjectIndexInTraffic(stranger), -1);
    EXPECT_EQ(traffic->FindSceneObjectIndexInTraffic(nullptr), -1);

    Oncoming("Van0", Vector3(1.1f, 0, 30));
    Oncoming("Van1", Vector3(3.3f, 0, 40));
    Oncoming("Van0", Vector3(3.3f, 0, 50)); // names repeat as the count falls
    // Two entries are called Van0, and the search gives the first, index 0 rather than 2.
    EXPECT_EQ(traffic->FindSceneObjectIndexInOppositeTraffic("Van0"), 0);
    EXPECT_EQ(traffic->FindSceneObjectIndexInOppositeTraffic("Van1"), 1);
    EXPECT_EQ(traffic->FindSceneObjectIndexInOppositeTraffic("Van"), -1);
}

// Near's front face is at 10 - 2 = 8, which is why a reach of 7.9 misses and 8.1 hits. The wall's
// face at 3 comes before it, so looking at the first hit alone would not do.
TEST_F(TrafficSensingTest, RayQueryReturnsTheNearestHitWithTheTag) {
    GameObject* origin = Body("Origin", "Traffic", Vector3(0, 0, 0));
    Body("Wall", "Fence", Vector3(0, 0, 5));
    GameObject* near = Body("Near", "Traffic", Vector3(0, 0, 10));
    Body("Far", "Traffic", Vector3(0, 0, 16));
    struct Case {
        const char* what;
        std::string tag;
        Vector3 dir;
        float dist;
        const char* expected; // null: nothing
    } cases[] = {
        {"skips other tags, takes the nearest", "Traffic", Vector3(0, 0, 1), 20, "Near"},
        {"a longer direction changes nothing", "Traffic", Vector3(0, 0, 5), 20, "Near"},
        {"too short", "Traffic", Vector3(0, 0, 1), 7.9f, nullptr},
        {"just long enough", "Traffic", Vector3(0, 0, 1), 8.1f, "Near"},
        {"other tag", "Fence", Vector3(0, 0, 1), 20, "Wall"},
        {"nothing behind", "Traffic", Vector3(0, 0, -1), 20, nullptr},
        {"tag compared exactly", "traffic", Vector3(0, 0, 1), 20, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ray starts inside the origin's own box, which carries the Traffic tag, so the origin
        // is also handed in as the object to ignore.
        RaycastHit hit = traffic->CheckObjectUsingRaycast(c.tag, origin, c.dir, c.dist, 0, origin);
        if (c.expected) {
            ASSERT_NE(hit.gameObject, nullptr);
            EXPECT_EQ(hit.gameObject->name(), c.expected);
        } else {
            EXPECT_EQ(hit.transform, nullptr);
        }
    }
    // The ignored object is skipped even when it is the nearest with the tag.
    RaycastHit hit =
        traffic->CheckObjectUsingRaycast("Traffic", origin, Vector3(0, 0, 1), 20, 0, near);
    ASSERT_NE(hit.gameObject, nullptr);
    EXPECT_EQ(hit.gameObject->name(), "Far");
}

// The quarter turn sends local +z to world +x and local +x to world -z. The first query meets the
// box at x = 8 - 0.9 = 7.1, within its reach of 10, while the second looks where nothing stands.
TEST_F(TrafficSensingTest, RayDirectionIsInTheOriginsFrameAndRaisedByTheOffset) {
    GameObject* origin = h->scene().CreateGameObject("Origin");
    origin->transform()->setEulerAngles(Vector3(0, 90, 0)); // its forward is world +x
    Body("Side", "Traffic", Vector3(8, 0, 0));
    EXPECT_NE(traffic->CheckObjectUsingRaycast("Traffic", origin, Vector3(0, 0, 1), 10, 0, nullptr)
                  .gameObject,
              nullptr);
    EXPECT_EQ(traffic->CheckObjectUsingRaycast("Traffic", origin, Vector3(1, 0, 0), 10, 0, nullptr)
                  .gameObject,
              nullptr);
    // Raised above the box (top at 1.3), the ray passes over it.
    EXPECT_EQ(traffic->CheckObjectUsingRaycast("Traffic", origin, Vector3(0, 0, 1), 10, 2, nullptr)
                  .gameObject,
              nullptr);
}

// The car's own tagged collider surrounds the start of its rays and must not count as a neighbour.
TEST_F(TrafficSensingTest, NothingWithinReachLeavesBothSidesClear) {
    auto car = Live(Vector3(X(EnumRoadLane::Second), 0, 20), EnumRoadLane::Second);
    EXPECT_FALSE(traffic->CheckRightCone(*car));
    EXPECT_FALSE(traffic->CheckLeftCone(*car));
}

TEST_F(TrafficSensingTest, PlayerBesideBlocksOnlyWithinReach) {
    // Standing at x = 0 instead of its lane's centre, the car turns each offset below into a plain
    // distance: a near side 1.7 away is seen, one 1.9 away is not.
    auto car = Live(Vector3(0, 0, 20), EnumRoadLane::Second);
    // Distances from the car's centre to the player's near side (half width 0.9).
    GameObject* player = Body("Player", "Player", Vector3(0.9f + 1.7f, 0, 20));
    EXPECT_TRUE(traffic->CheckRightCone(*car));
    player->transform()->setPosition(Vector3(0.9f + 1.9f, 0, 20));
    EXPECT_FALSE(traffic->CheckRightCone(*car));
    // Behind to the right, out of the sideways ray's line, the diagonal ray reaches it.
    player->transform()->setPosition(Vector3(2.0f, 0, 16.5f));
    // The player's box now spans z 14.5 to 18.5 and so ends 1.5 short of the sideways ray at z =
    // 20.
    EXPECT_TRUE(traffic->CheckRightCone(*car));
    EXPECT_FALSE(traffic->CheckLeftCone(*car));
}

TEST_F(TrafficSensingTest, SidewaysTrafficRayIsLongerOnTheLeft) {
    auto car = Live(Vector3(0, 0, 20), EnumRoadLane::Second);
    auto left = Live(Vector3(-(0.9f + 3.5f), 0, 20), EnumRoadLane::First);
    EXPECT_TRUE(traffic->CheckLeftCone(*car));
    left->m_CarFull->transform()->setPosition(Vector3(0.9f + 3.5f, 0, 20));
    // The third lane is next to the car's own, so this heading would block if the ray got there;
    // the clear result comes from the shorter reach alone.
    left->m_CurrentLane = left->m_ApprocahingLane = EnumRoadLane::Third;
    EXPECT_FALSE(traffic->CheckRightCone(*car));
}

// The neighbour stands 1.3 from the car's centre, in reach, and its current lane stays the third.
// Just the heading changes: the fourth lane is two away from the second and doesn't block, the
// third and the second do.
TEST_F(TrafficSensingTest, NeighbourBlocksOnlyWhenHeadingNearTheCarsLane) {
    auto car = Live(Vector3(X(EnumRoadLane::Second), 0, 20), EnumRoadLane::Second);
    auto neighbour =
        Live(Vector3(X(EnumRoadLane::Third), 0, 20), EnumRoadLane::Third, EnumRoadLane::Fourth);
    EXPECT_FALSE(traffic->CheckRightCone(*car)); // heading two lanes away
    for (EnumRoadLane heading : {EnumRoadLane::Third, EnumRoadLane::Second}) {
        neighbour->m_ApprocahingLane = heading;
        EXPECT_TRUE(traffic->CheckRightCone(*car));
    }
}

// Both bodies stand 1.3 to the side, within reach. The oncoming car carries another tag, and the
// sign has the right tag but no entry in the live list, so neither counts.
TEST_F(TrafficSensingTest, OncomingCarsAndTaggedStrangersNeverBlock) {
    auto car = Live(Vector3(X(EnumRoadLane::Second), 0, 20), EnumRoadLane::Second);
    Oncoming("Van0", Vector3(X(EnumRoadLane::Third), 0, 20));
    Body("Sign", "Traffic", Vector3(X(EnumRoadLane::First), 0, 20));
    EXPECT_FALSE(traffic->CheckRightCone(*car));
    EXPECT_FALSE(traffic->CheckLeftCone(*car));
}

TEST_F(TrafficSensingTest, ApproachingLaneByLaneModeAndFreeSides) {
    using L = EnumRoadLane;
    // In these cases an edge lane has one way to go, inwards. One-way traffic in a middle lane
    // tries the right first and then the left, while two-way traffic in the second lane goes left
    // or not at all. With no free side the car keeps its lane.
    struct Case {
        L lane;
        EnumTrafficMode mode;
        bool rightBlocked, leftBlocked;
        L expected;
    } cases[] = {
        {L::First, EnumTrafficMode::TWO_WAY, false, false, L::Second},
        {L::First, EnumTrafficMode::ONE_WAY, true, false, L::First},
        {L::Second, EnumTrafficMode::TWO_WAY, false, false, L::First},
        {L::Second, EnumTrafficMode::TWO_WAY, false, true, L::Second},
        {L::Second, EnumTrafficMode::ONE_WAY, false, false, L::Third},
        {L::Second, EnumTrafficMode::ONE_WAY, true, false, L::First},
        {L::Second, EnumTrafficMode::ONE_WAY, true, true, L::Second},
        {L::Third, EnumTrafficMode::ONE_WAY, false, true, L::Fourth},
        {L::Third, EnumTrafficMode::TWO_WAY, true, false, L::Second},
        {L::Third, EnumTrafficMode::ONE_WAY, true, true, L::Third},
        {L::Fourth, EnumTrafficMode::ONE_WAY, false, false, L::Third},
        {L::Fourth, EnumTrafficMode::ONE_WAY, true, true, L::Fourth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "lane " << static_cast<int>(c.lane) << " mode " << static_cast<int>(c.mode)
                     << " blocked R " << c.rightBlocked << " L " << c.leftBlocked);
        traffic->ResetTraffic();
        h->Step(); // destroyed objects go at the end of the frame
        game->m_TrafficMode = c.mode;
        Vector3 at(X(c.lane), 0, 20);
        auto car = Live(at, c.lane);
        // Blockers straight beside, heading for the car's own lane.
        if (c.rightBlocked) Live(at + Vector3(2.2f, 0, 0), c.lane);
        // At 2.2 from centre to centre the near side is 1.3 away, which is in reach on either
        // side.
        if (c.leftBlocked) Live(at - Vector3(2.2f, 0, 0), c.lane);
        EXPECT_EQ(traffic->SetApproachingLane(*car), c.expected);
    }
}

TEST_F(TrafficSensingTest, ResetTrafficDestroysEveryLiveCar) {
    traffic->ResetTraffic(); // empty lists: nothing happens
    auto a = Live(Vector3(0, 0, 20), EnumRoadLane::Second);
    Oncoming("Van0", Vector3(3.3f, 0, 30));
    // Resetting empties the lists, so the objects are remembered first, through references that
    // turn false once an object is freed.
    ObjectRef<GameObject> same = a->m_CarFull;
    ObjectRef<GameObject> oncoming = traffic->m_TrafficCarsListRightGenerated[0]->m_CarFull;
    traffic->ResetTraffic();
    EXPECT_TRUE(traffic->m_TrafficCarsListLeftGenerated.empty());
    EXPECT_TRUE(traffic->m_TrafficCarsListRightGenerated.empty());
    h->Step();
    EXPECT_FALSE(same);
    EXPECT_FALSE(oncoming);
}
