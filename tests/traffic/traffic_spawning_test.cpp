// Spawning, moving and removing traffic: where new cars enter, the caps of the density, which
// states freeze the road, and where cars leave it.
#include "traffic/traffic_fixture.hpp"

#include <set>

namespace {

using Lane = EnumRoadLane;

// The farthest live car decides, but counts as no nearer than the spawn line at 50, and the new
// car enters 8 beyond it. An empty road uses the line itself. A car at 120 still sends the next
// one to 128, while one at 122 is too far out to follow and the row starts again at 58.
TEST_F(TrafficTest, SpawnPositionFollowsTheFarthestCarOfTheDirection) {
    struct Case {
        std::vector<float> live; // z of the live cars
        float spawn;
    };
    const Case cases[] = {
        {{}, 50},      {{50}, 58},   {{114}, 122},    {{122}, 58},
        {{49.9f}, 58}, {{120}, 128}, {{-3, -10}, 58}, {{10, 51, 30}, 59},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<Car>> live;
        for (float z : c.live) {
            auto car = std::make_shared<Car>();
            // The list is handed in, so the probes need neither a tag nor an entry in the
            // manager's own lists.
            car->m_CarFull = h->scene().CreateGameObject("Probe");
            car->m_CarFull->transform()->setPosition(Vector3(0, 0, z));
            live.push_back(car);
        }
        const Vector3 at = t.traffic->SpawnPosition(Lane::Third, 0.25f, live);
        EXPECT_FLOAT_EQ(at.z, c.spawn) << "farthest of " << c.live.size();
        EXPECT_FLOAT_EQ(at.x, 1.1f);
        EXPECT_FLOAT_EQ(at.y, 0.25f);
    }
}

TEST_F(TrafficTest, FirstCarOnAnEmptyRoadEntersAtTheSpawnLineOfItsLaneAndIsDressedAsItsOwn) {
    t.game->m_TrafficMode = EnumTrafficMode::ONE_WAY;
    GlobalInfo::g_TrafficDensity = 6;
    std::set<int> lanes;
    std::set<const Material*> materials;
    for (int i = 0; i < 6; ++i) {
        t.traffic->GenerateSameWayTraffic();
        Car& c = *t.traffic->m_TrafficCarsListLeftGenerated.back();
        if (i == 0) {
            EXPECT_FLOAT_EQ(At(c).z, 50);
        }
        EXPECT_FLOAT_EQ(At(c).x, LaneX(c.m_CurrentLane));
        EXPECT_EQ(c.m_ApprocahingLane, c.m_CurrentLane);
        lanes.insert(static_cast<int>(c.m_CurrentLane));
        // The number follows the count of live cars; nothing leaves the road in this test, so it
        // equals i.
        EXPECT_EQ(c.m_CarFull->name(), "Saloon" + std::to_string(i));
        EXPECT_TRUE(c.m_CarFull->CompareTag("Traffic"));
        EXPECT_TRUE(c.m_CarFull->activeSelf());
        EXPECT_FLOAT_EQ(c.m_Controls.m_TurnSpeed, 15); // the template's starting speed
        // The cruising speed varies from car to car, within 3 either side of 20.
        EXPECT_GE(c.m_Controls.m_CarMaxSpeed, 17);
        EXPECT_LE(c.m_Controls.m_CarMaxSpeed, 23);
        const Color body = c.m_BodyColor->GetColor("_Color");
        EXPECT_TRUE(body == SaloonContent().colors[0] || body == SaloonContent().colors[1]);
        EXPECT_EQ(c.m_BrakeLight->GetColor("_EmissionColor"), Color::black());
        EXPECT_FALSE(Lit(c.m_leftIndicator));
        EXPECT_FALSE(Lit(c.m_rightIndicator));
        // The car's own materials, on the renderers the layout names.
        Transform* root = c.m_CarFull->transform();
        // The parts are found by their place under the root: 0 is the body, 2 the brake lights, 4
        // and 5 the indicators. A part put before them in the template would shift these numbers.
        EXPECT_EQ(root->GetChild(0)->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial(),
                  c.m_BodyColor);
        EXPECT_EQ(root->GetChild(2)->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial(),
                  c.m_BrakeLight);
        EXPECT_EQ(root->GetChild(4)->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial(),
                  c.m_leftIndicator);
        EXPECT_EQ(root->GetChild(5)->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial(),
                  c.m_rightIndicator);
        // The set is kept over all six cars, so a failed insert means that two cars, or two parts
        // of one car, share a material and would change colour or light up together.
        for (const auto& m : {c.m_BodyColor, c.m_BrakeLight, c.m_leftIndicator, c.m_rightIndicator})
            EXPECT_TRUE(materials.insert(m.get()).second) << "shared material";
        // Out of the way of the next one, which then enters at 58.
        c.m_CarFull->transform()->setPosition(Vector3(At(c).x, 0, 10));
    }
    // The template stays as it was.
    const Car& original = *t.traffic->m_TrafficCarsListLeft[0];
    EXPECT_FALSE(original.m_CarFull->activeSelf());
    EXPECT_FLOAT_EQ(original.m_Controls.m_TurnSpeed, 15);
    // Two-way traffic could use two lanes at most, so a third one proves the wider choice; six
    // draws need not reach all four.
    EXPECT_GT(lanes.size(), 2u) << "one-way traffic uses all four lanes";
}

TEST_F(TrafficTest, OncomingCarsFaceThePlayerInTheRightLanesWithTheTemplatesSpeed) {
    // Halved, 12 leaves room for exactly the six cars made in the loop, and the seventh call must
    // add nothing.
    GlobalInfo::g_TrafficDensity = 12;
    for (int i = 0; i < 6; ++i) {
        t.traffic->GenerateOppositeWayTraffic();
        Car& c = *t.traffic->m_TrafficCarsListRightGenerated.back();
        EXPECT_TRUE(c.m_CurrentLane == Lane::Third || c.m_CurrentLane == Lane::Fourth);
        EXPECT_TRUE(c.m_CarFull->CompareTag("OppositeTraffic"));
        EXPECT_NEAR(c.m_CarFull->transform()->forward().z, -1, 1e-5f);
        // Oncoming cars take the cruising speed as it is, without the spread that our own
        // direction gets.
        EXPECT_FLOAT_EQ(c.m_Controls.m_CarMaxSpeed, 20);
        EXPECT_EQ(c.m_CarFull->name(), "OncomingSaloon" + std::to_string(i));
        c.m_CarFull->transform()->setPosition(Vector3(At(c).x, 0, 10));
    }
    EXPECT_EQ(t.traffic->m_TrafficCarsListRightGenerated.size(), 6u);
    t.traffic->GenerateOppositeWayTraffic();
    EXPECT_EQ(t.traffic->m_TrafficCarsListRightGenerated.size(), 6u) << "cap of 12 / 2";
}

// Two-way traffic gives each direction half the density, rounded down, so 7 means 3 and 3, and 1
// means an empty road. One-way traffic gives all of it to our direction.
TEST_F(TrafficTest, DensityCapsEachDirectionWithIntegerHalving) {
    struct Case {
        EnumTrafficMode mode;
        int density;
        int same, opposite;
    };
    const Case cases[] = {
        {EnumTrafficMode::TWO_WAY, 6, 3, 3}, {EnumTrafficMode::TWO_WAY, 7, 3, 3},
        {EnumTrafficMode::ONE_WAY, 6, 6, 0}, {EnumTrafficMode::TWO_WAY, 1, 0, 0},
        {EnumTrafficMode::ONE_WAY, 0, 0, 0},
    };
    for (const Case& c : cases) {
        t.traffic->ResetTraffic();
        t.game->m_TrafficMode = c.mode;
        GlobalInfo::g_TrafficDensity = c.density;
        Playing(30);
        // Long enough for every place under the caps to fill many times over.
        for (int frame = 0; frame < 600; ++frame) {
            // Set again before each frame, so that the speed stays above the 14 that our direction
            // needs before a car may enter.
            t.game->m_GameSpeed = 30;
            Step();
            // Checked in each frame, since a count that overshot for a moment could be back under
            // the cap by the end.
            ASSERT_LE(static_cast<int>(t.traffic->m_TrafficCarsListLeftGenerated.size()), c.same);
            ASSERT_LE(static_cast<int>(t.traffic->m_TrafficCarsListRightGenerated.size()),
                      c.opposite);
            for (const auto& car : t.traffic->m_TrafficCarsListLeftGenerated) {
                if (c.mode == EnumTrafficMode::TWO_WAY) {
                    ASSERT_LE(static_cast<int>(car->m_CurrentLane), 1);
                }
            }
        }
        EXPECT_EQ(t.traffic->SameWayCap(), c.same);
        EXPECT_EQ(t.traffic->OppositeWayCap(), c.opposite);
        // The caps would also hold on a road that stays empty; the counter shows that cars did
        // come.
        if (c.opposite > 0) {
            EXPECT_GT(t.traffic->m_TrafficSpawned, c.opposite);
        }
        t.game->m_GameState = EnumGameState::ACCIDENT; // no crash ends the table
    }
}

// The limit is strict: 14 lets no car of ours in, 14.01 does. One frame adds one car to a
// direction, although a density of 10 has room for more.
TEST_F(TrafficTest, OurWayWaitsForMoreThanFourteenMetresPerSecondOncomingDoesNot) {
    GlobalInfo::g_TrafficDensity = 10;
    for (float speed : {14.0f, 14.01f}) {
        t.traffic->ResetTraffic();
        t.game->m_GameSpeed = speed;
        // Both speeds get the same value, so the result doesn't hang on which of them the frame
        // reads.
        t.cars->m_CollidedCarSpeed = speed;
        Step();
        EXPECT_EQ(t.traffic->m_TrafficCarsListLeftGenerated.size(), speed > 14 ? 1u : 0u) << speed;
        EXPECT_EQ(t.traffic->m_TrafficCarsListRightGenerated.size(), 1u) << speed;
    }
}

TEST_F(TrafficTest, OnlyDrivingAndTheCrashMoveTheRoad) {
    Car& ours = SameWay(Lane::First, 20, 15, 15); // at its cruising speed
    Car& theirs = Oncoming(Lane::Fourth, 40);
    // With room left for more cars, the unchanged counts below show that a frozen road doesn't
    // fill either.
    GlobalInfo::g_TrafficDensity = 10;
    for (EnumGameState frozen :
         {EnumGameState::PAUSED, EnumGameState::STARTING, EnumGameState::GAMEOVER}) {
        t.game->m_GameState = frozen;
        Step(10);
        EXPECT_FLOAT_EQ(At(ours).z, 20) << static_cast<int>(frozen);
        EXPECT_FLOAT_EQ(At(theirs).z, 40);
        EXPECT_EQ(t.traffic->m_TrafficCarsListLeftGenerated.size(), 1u);
        EXPECT_EQ(t.traffic->m_TrafficCarsListRightGenerated.size(), 1u);
    }
    // Crashed, the world moves on: ours by (15 - 20) per second, theirs by 20 + 20.
    t.game->m_GameState = EnumGameState::ACCIDENT;
    // A density of zero keeps newcomers out while the distances over 60 frames, one second, are
    // measured.
    GlobalInfo::g_TrafficDensity = 0;
    Roll(60);
    EXPECT_NEAR(At(ours).z, 20 - 5, 0.05f);
    // At 40 - 40 = 0 the car is still ahead of the removal line at -2.5, so it is there to be
    // read.
    EXPECT_NEAR(At(theirs).z, 40 - 40, 0.05f);
    EXPECT_NEAR(At(theirs).x, LaneX(Lane::Fourth), 1e-4f) << "oncoming cars keep their lane";
}

// Both ends belong to the band: ours reaches from -2.5 to 60 and the oncoming one from -2.5 to 70,
// and a car exactly on an end stays.
TEST_F(TrafficTest, CarsLeaveTheRoadJustPastTheBandAroundThePlayer) {
    struct Case {
        bool oncoming;
        float z;
        bool stays;
    };
    const Case cases[] = {
        {false, -2.5f, true}, {false, -2.51f, false}, {false, 60, true}, {false, 60.01f, false},
        {true, -2.5f, true},  {true, -2.51f, false},  {true, 70, true},  {true, 70.01f, false},
    };
    for (const Case& c : cases) {
        t.traffic->ResetTraffic();
        Car& car = c.oncoming ? Oncoming(Lane::Third, 0) : SameWay(Lane::First, 0);
        car.m_CarFull->transform()->setPosition(Vector3(LaneX(car.m_CurrentLane), 0, c.z));
        const bool removed = c.oncoming ? t.traffic->TrafficDestroyOppositeWay(0)
                                        : t.traffic->TrafficDestroySameWay(0);
        EXPECT_EQ(removed, !c.stays) << (c.oncoming ? "oncoming at " : "ours at ") << c.z;
    }
    // A removed car's object goes with it.
    t.traffic->ResetTraffic();
    Car& gone = SameWay(Lane::First, -3);
    // The live list owns the car record, so nothing may be read through the car reference after
    // the removal; the object is followed by a reference of its own.
    ObjectRef<GameObject> object = gone.m_CarFull;
    EXPECT_TRUE(t.traffic->TrafficDestroySameWay(0));
    EXPECT_TRUE(t.traffic->m_TrafficCarsListLeftGenerated.empty());
    Step();
    EXPECT_FALSE(object);
}

TEST_F(TrafficTest, ACopyPlacedBeyondTheLimitIsGoneInTheFrameItWasMadeAndNotCounted) {
    GlobalInfo::g_TrafficDensity = 10;
    t.game->m_TrafficMode = EnumTrafficMode::ONE_WAY;
    Car& far = SameWay(Lane::First, 58, 20, 20); // keeps its place at game speed 20
    // The car placed above came through the spawner too, so the count is compared with this value
    // and not with zero.
    const int counted = t.traffic->m_TrafficSpawned;
    Roll();
    // The new car was placed at 66, beyond 60, and removed again.
    ASSERT_EQ(t.traffic->m_TrafficCarsListLeftGenerated.size(), 1u);
    EXPECT_EQ(t.traffic->m_TrafficCarsListLeftGenerated[0].get(), &far);
    EXPECT_EQ(t.traffic->m_TrafficSpawned, counted);
    // With the farthest car back at 52 a new one (at 60) stays, and counts.
    far.m_CarFull->transform()->setPosition(Vector3(LaneX(Lane::First), 0, 52));
    Roll();
    EXPECT_EQ(t.traffic->m_TrafficCarsListLeftGenerated.size(), 2u);
    EXPECT_EQ(t.traffic->m_TrafficSpawned, counted + 1);
}

TEST_F(TrafficTest, EveryCarMovesOnceAFrameWhenAnEarlierOneLeaves) {
    // An entry that leaves shifts the later ones down, so a plain forward walk would skip the next
    // car's move. From -2.45 our car passes -2.5 with one step of 5 / 60 = 0.083, and the car
    // behind it in the list must end exactly one step back, at 29.917.
    for (bool oncoming : {false, true}) {
        t.traffic->ResetTraffic();
        Car& leaving =
            oncoming ? Oncoming(Lane::Third, -2.45f) : SameWay(Lane::First, -2.45f, 15, 15);
        Car& next = oncoming ? Oncoming(Lane::Fourth, 30) : SameWay(Lane::Second, 30, 15, 15);
        Roll();
        auto& live = oncoming ? t.traffic->m_TrafficCarsListRightGenerated
                              : t.traffic->m_TrafficCarsListLeftGenerated;
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(live[0].get(), &next);
        const float step = (oncoming ? 40.0f : 5.0f) / 60.0f;
        EXPECT_NEAR(At(next).z, 30 - step, 1e-4f) << oncoming;
        (void)leaving;
    }
}

TEST_F(TrafficTest, ResetEmptiesBothDirectionsAndIsHarmlessOnAnEmptyRoad) {
    t.traffic->ResetTraffic();
    SameWay(Lane::First, 20);
    Oncoming(Lane::Third, 20);
    t.traffic->ResetTraffic();
    EXPECT_TRUE(t.traffic->m_TrafficCarsListLeftGenerated.empty());
    EXPECT_TRUE(t.traffic->m_TrafficCarsListRightGenerated.empty());
    Step();
    // The template carries the same tag as our live cars, so one object may remain.
    EXPECT_TRUE(h->scene().FindGameObjectsWithTag("Traffic").size() <= 1u) << "the template";
    EXPECT_TRUE(h->scene().FindGameObjectsWithTag("OppositeTraffic").empty());
}

} // namespace
