// The traffic file and the templates built from it; and the fence a car at the road edge
// scrapes.
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "player_car/car_manager.hpp"
#include "scene/game_scene_fixture.hpp"
#include "scene/traffic_builder.hpp"
#include "support/content_errors.hpp"
#include "support/text_edit.hpp"
#include "traffic/traffic_manager.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

// Covers traffic content from text to scene. A small valid file is edited one place at a time to
// check the parser's messages, and the shipped file is loaded to check its variety and its speeds.
// The scene tests then take the templates built from that content and compare their children,
// materials and boxes with what the traffic code expects. The last two work out side reach from
// box widths and lane or fence positions, without driving any car.
const char* kGood = R"([[same_way]]
name = "Saloon"
type = "SEDAN"
size = [1.8, 1.4, 4.6]
colors = [[0.5, 0.5, 0.5]]
start_speed = 16.0
acceleration = 2.0
brake_deceleration = 6.0
right_indicator_color = [1.0, 0.5, 0.0]

[[oncoming]]
name = "Van"
type = "VAN"
size = [2.0, 2.2, 5.0]
colors = [[0.9, 0.9, 0.9]]
cruise_speed = 19.0
right_indicator_color = [1.0, 0.5, 0.0]
)";

TEST(TrafficContent, ShippedFileHasSixDistinctVehiclesOurWayAndSeveralOncoming) {
    const TrafficContent traffic =
        LoadTrafficContent(std::string(LANERUSH_SOURCE_DIR) + "/content/traffic.toml");
    // Cars of the same body type and length count once, whatever their name or colours: two sedans
    // 4.6 long add a single entry.
    std::set<std::pair<int, float>> distinct; // body and length
    for (const auto& c : traffic.same_way) {
        distinct.insert({static_cast<int>(c.type), c.size.z});
        EXPECT_FALSE(c.headlights) << c.name;
    }
    EXPECT_GE(distinct.size(), 6u);
    EXPECT_GE(traffic.oncoming.size(), 3u);
    for (const auto& c : traffic.oncoming) {
        EXPECT_TRUE(c.headlights) << c.name << ": oncoming cars drive with their lights on";
        EXPECT_FLOAT_EQ(c.start_speed, c.cruise_speed) << c.name;
    }
}

TEST(TrafficContent, ABadFileNamesTheLineAndTheKey) {
    struct Case {
        const char* from;
        const char* to;
        const char* says;
    } cases[] = {
        {"type = \"SEDAN\"", "type = \"TRACTOR\"", "x.toml:3: type: unknown body type"},
        {"size = [1.8, 1.4, 4.6]", "size = [2.6, 1.4, 4.6]", "x.toml:4: size: the width"},
        {"size = [1.8, 1.4, 4.6]", "size = [1.8, 1.4, 7.9]", "x.toml:4: size: the length"},
        {"colors = [[0.5, 0.5, 0.5]]", "colors = []", "x.toml:5: colors: expected a list"},
        {"colors = [[0.5, 0.5, 0.5]]", "colors = [[0.5, 2, 0.5]]", "x.toml:5: colors:"},
        {"start_speed = 16.0\n", "", "x.toml:1: start_speed: missing required key"},
        {"cruise_speed = 19.0\n", "", "x.toml:11: cruise_speed: missing required key"},
        {"acceleration = 2.0", "acceleration = 0", "x.toml:7: acceleration: must be greater"},
        {"name = \"Van\"", "name = \"Van\"\nwheels = 6", "x.toml:13: wheels: unknown key"},
        {"[[oncoming]]", "[[oncomming]]", "x.toml:11: oncomming: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        ExpectRefusedWith([&] { ParseTrafficContent(Replace(kGood, c.from, c.to), "x.toml"); },
                          c.says);
    }
    // The unedited text must parse, or the rows above could be refused for something other than
    // their edit.
    EXPECT_NO_THROW(ParseTrafficContent(kGood, "x.toml"));
}

class TrafficSceneTest : public GameSceneTest {};

TEST_F(TrafficSceneTest, TemplatesHaveTheLayoutTheTrafficCodeReadsByPosition) {
    TrafficManager* traffic = TrafficManager::Instance();
    // The sizes must agree with the content, so that no vehicle of the file is left without a
    // template on its side of the road.
    ASSERT_EQ(traffic->m_TrafficCarsListLeft.size(), content.traffic.same_way.size());
    ASSERT_EQ(traffic->m_TrafficCarsListRight.size(), content.traffic.oncoming.size());
    for (auto* list : {&traffic->m_TrafficCarsListLeft, &traffic->m_TrafficCarsListRight}) {
        const bool oncoming = list == &traffic->m_TrafficCarsListRight;
        for (const auto& car : *list) {
            GameObject* root = car->m_CarFull;
            SCOPED_TRACE(root->name());
            EXPECT_FALSE(root->activeSelf()) << "templates stay out of the world";
            EXPECT_EQ(root->CompareTag("Traffic"), !oncoming);
            // The rays are cast at ground level: the box must reach below it.
            auto* box = root->GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            // The bottom of the box is its centre height less half its size: a centre at 0.6 with
            // a height of 1.5 reaches down to -0.15 and passes.
            EXPECT_LT(box->center.y - box->size.y * 0.5f, -0.1f);
            Transform* t = root->transform();
            // Children are fetched by index up to 6 below, so fewer than seven must stop the test
            // here.
            ASSERT_GE(t->childCount(), 7);
            // A child without a renderer yields null. The comparisons below want the very material
            // the car's field holds, so that a change made through the field shows on that part.
            auto material = [&](int child) {
                auto* r = t->GetChild(child)->gameObject()->GetComponent<MeshRenderer>();
                return r ? r->sharedMaterial() : nullptr;
            };
            EXPECT_EQ(material(0), car->m_BodyColor);
            EXPECT_EQ(material(2), car->m_BrakeLight);
            EXPECT_EQ(material(4), car->m_leftIndicator);
            EXPECT_EQ(material(5), car->m_rightIndicator);
            EXPECT_EQ(t->GetChild(3)->gameObject()->activeSelf(), oncoming) << "headlights";
            // The close-call zone: wider than the car by a near miss, at the end that passes
            // the player last, and no part of the car's own collider.
            GameObject* zone = t->GetChild(6)->gameObject();
            EXPECT_TRUE(zone->CompareTag("CloseCall"));
            auto* reach = zone->GetComponent<BoxCollider>();
            ASSERT_NE(reach, nullptr);
            // The reach is added on both sides, hence twice: a box 1.8 wide needs a zone of 1.8
            // plus two reaches.
            EXPECT_NEAR(reach->size.x - box->size.x, 2 * kCloseCallSideReach, 1e-4f);
            // Distance from the car's origin to the middle of the zone: half the car's length,
            // then the gap, then half the zone's depth. For a car 4.6 long that is 2.3 plus the
            // gap plus half the depth. It lies ahead of an oncoming car and behind one going our
            // way, hence the sign.
            const float off = box->size.z * 0.5f + kCloseCallGap + kCloseCallDepth * 0.5f;
            EXPECT_NEAR(reach->center.z, oncoming ? off : -off, 1e-4f);
            EXPECT_FALSE(car->m_TrafficColors.empty());
        }
    }
}

// Held to the lane centres, every car of the garage passes every traffic car in the next lane
// inside its close-call zone, and none two lanes away.
TEST_F(TrafficSceneTest, PassesInTheNextLaneReachTheCloseCallZoneAndTwoLanesAwayDoNot) {
    TrafficManager* traffic = TrafficManager::Instance();
    // The spacing of the first two lanes stands for the distance between any neighbouring pair.
    const float lane = traffic->m_RoadLane[1].x - traffic->m_RoadLane[0].x;
    for (const auto& player : CarManager::Instance()->m_CarsList) {
        const float half = player->m_CarFull->GetComponent<BoxCollider>()->size.x * 0.5f;
        for (auto* list : {&traffic->m_TrafficCarsListLeft, &traffic->m_TrafficCarsListRight})
            for (const auto& other : *list) {
                SCOPED_TRACE(player->m_CarFull->name() + " past " + other->m_CarFull->name());
                auto* zone = other->m_CarFull->transform()
                                 ->GetChild(6)
                                 ->gameObject()
                                 ->GetComponent<BoxCollider>();
                // Two boxes overlap sideways when their centres are closer than the sum of their
                // half widths. With a player half width of 0.9 and a zone 3.0 wide the reach is
                // 2.4: a lane of 2.2 is inside it, and two lanes, 4.4, clear it by more than the
                // extra 1.0 asked for below.
                const float reach = half + zone->size.x * 0.5f;
                EXPECT_LT(lane, reach) << "no close call in the next lane";
                EXPECT_GT(2 * lane, reach + 1.0f) << "a close call two lanes away";
            }
    }
}

TEST_F(TrafficSceneTest, ACarHeldAtTheRoadEdgeTouchesTheFence) {
    // The steering holds a car's centre 4 m out; every car's side must then meet a rail's box.
    std::vector<Bounds> fences;
    // Only active fences with a box count, and their bounds are taken in world axes to compare
    // with road positions.
    for (GameObject* fence : scene().FindGameObjectsWithTag("Fence"))
        if (fence->activeInHierarchy())
            if (auto* box = fence->GetComponent<BoxCollider>()) fences.push_back(box->bounds());
    ASSERT_FALSE(fences.empty());
    for (const auto& car : CarManager::Instance()->m_CarsList) {
        const float half = car->m_CarFull->GetComponent<BoxCollider>()->size.x * 0.5f;
        for (float side : {-1.0f, 1.0f}) {
            // Where the car's outer side lies across the road: a half width of 0.9 gives 4.9 on
            // the right and -4.9 on the left.
            const float reach = side * (4.0f + half);
            bool touches = false;
            // One fence is enough. It must span that x and also z = 0, the point along the road
            // where the car is taken to stand; a rail starting at z = 10 does not count.
            for (const Bounds& b : fences)
                touches |=
                    b.min().x <= reach && reach <= b.max().x && b.min().z <= 0 && 0 <= b.max().z;
            EXPECT_TRUE(touches) << car->m_CarFull->name() << " on side " << side;
        }
    }
}

} // namespace
