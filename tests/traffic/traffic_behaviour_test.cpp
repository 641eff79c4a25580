// Cars driving our way: braking to a slower car, when a car starts to overtake, the lane table
// with its turning, sliding and abandoning rows, the shared blink timer and the rear guard.
#include "traffic/traffic_fixture.hpp"

namespace {

using Lane = EnumRoadLane;
using State = EnumTrafficMovementStates;

// The follower takes the speed of the car ahead, but not less than 1, as its new minimum and
// brakes until it gets there. The brake light is read from the material's emission colour: red
// while braking, black otherwise.
TEST_F(TrafficTest, BrakesToTheSlowerCarAheadThenDrivesOnWithTheLightOff) {
    struct Case {
        float aheadSpeed;
        float target;
    };
    // A car standing almost still is followed at walking pace, never at a crawl below 1.
    for (const Case& c : {Case{12, 12}, Case{0.5f, 1}}) {
        t.traffic->ResetTraffic();
        // The car ahead has its tail at 15.5 - 2.2 = 13.3, only 3.3 in front of this car's centre,
        // so the first frame already starts the braking.
        Car& car = SameWay(Lane::First, 10, 15, 20);
        Car& ahead = SameWay(Lane::First, 15.5f, c.aheadSpeed, c.aheadSpeed);
        t.game->m_GameSpeed = c.aheadSpeed; // the car ahead holds its place
        Roll();
        EXPECT_EQ(car.m_MovementState, State::DecreaseSpeed);
        EXPECT_FLOAT_EQ(car.m_Controls.m_CarMinSpeed, c.target);
        EXPECT_EQ(car.m_BrakeLight->GetColor("_EmissionColor"), Color::red());
        EXPECT_EQ(ahead.m_BrakeLight->GetColor("_EmissionColor"), Color::black());
        // 6 m/s² takes 3 m/s off in half a second.
        const int expected = static_cast<int>((15 - c.target) / 6 * 60);
        int frames = 0;
        // From 15 the braking takes 30 frames down to 12 and 140 down to 1. The limit of 20
        // seconds makes a car that never stops braking fail the test instead of hanging it.
        while (car.m_MovementState == State::DecreaseSpeed && frames < 20 * 60) {
            Roll();
            ++frames;
        }
        EXPECT_NEAR(frames, expected, 2) << c.aheadSpeed;
        EXPECT_EQ(car.m_MovementState, State::MovingStraight);
        EXPECT_FLOAT_EQ(car.m_Controls.m_TurnSpeed, c.target);
        EXPECT_EQ(car.m_BrakeLight->GetColor("_EmissionColor"), Color::black());
    }
}

// An overtake needs a car ahead with a lower cruising speed that is not changing lane itself, and
// more than five seconds since this car's last start. Both cars drive at 20 here, so the current
// speeds cannot decide it.
TEST_F(TrafficTest, OvertakesACarSlowerByNatureOnlyFiveSecondsAfterItsLastStart) {
    struct Case {
        float aheadCruise;
        bool aheadChangingLane;
        float sinceLastStart;
        bool starts;
    };
    const Case cases[] = {
        {18, false, 4.0f, false},
        {18, false, 5.01f, true},
        {22, false, 60, false}, // not slower by nature
        {18, true, 60, false},  // the car ahead is changing lane itself
    };
    t.game->m_TrafficMode = EnumTrafficMode::ONE_WAY;
    // 400 frames are about 6.7 seconds.
    Roll(400); // game time past the lock-out of a car's first start
    for (const Case& c : cases) {
        t.traffic->ResetTraffic();
        Car& car = SameWay(Lane::Second, 10, 20, 22);
        Car& ahead = SameWay(Lane::Second, 15.5f, 20, c.aheadCruise);
        if (c.aheadChangingLane) {
            ahead.m_MovementState = State::LaneChanging;
            ahead.m_ApprocahingLane = Lane::Second; // and going nowhere
        }
        // The frame about to run is one deltaTime later than now. Adding it here makes the time
        // passed exactly sinceLastStart when the car decides, which matters for 5.01 against the
        // limit of 5.
        car.m_LastTimeLaneChange = Time::time() - c.sinceLastStart + Time::deltaTime();
        Roll();
        EXPECT_EQ(car.m_MovementState == State::LaneChanging, c.starts)
            << c.aheadCruise << " " << c.sinceLastStart;
        // The car would cruise at 22, but with another close ahead it keeps its 20, whether or not
        // it starts to overtake.
        EXPECT_FLOAT_EQ(car.m_Controls.m_TurnSpeed, 20) << "no speeding up behind a car";
        if (c.starts) {
            // The start itself is stamped, so the next wait is counted from here and not from the
            // end of the lane change.
            EXPECT_FLOAT_EQ(car.m_LastTimeLaneChange, Time::time());
            EXPECT_EQ(car.m_ApprocahingLane, Lane::Third) << "one-way prefers the right";
        }
    }
}

TEST_F(TrafficTest, TurnsRightIntoTheNextLaneAtTwoThirdsOfAMetrePerSecond) {
    // The car is put into the lane change by hand and only the target lane is asked of the traffic
    // manager, so no car ahead is needed to set it off.
    Car& car = SameWay(Lane::First, 20, 20, 20);
    car.m_MovementState = State::LaneChanging;
    car.m_ApprocahingLane = t.traffic->SetApproachingLane(car);
    ASSERT_EQ(car.m_ApprocahingLane, Lane::Second);
    Roll(60);
    // Sideways speed is 1 / 1.5 metres a second, so 60 frames move it about 0.667.
    EXPECT_NEAR(At(car).x, LaneX(Lane::First) + 1.0f / 1.5f, 1e-3f);
    EXPECT_EQ(car.m_MovementState, State::LaneChanging);
    bool blinked = false;
    for (int frame = 0; frame < 4 * 60 && car.m_MovementState == State::LaneChanging; ++frame) {
        Roll();
        // The lamp goes on and off during the turn, so a single look could fall in a dark phase.
        // Lit at least once is what counts, while the left lamp must stay dark in every frame.
        blinked |= Lit(car.m_rightIndicator);
        EXPECT_FALSE(Lit(car.m_leftIndicator));
    }
    EXPECT_TRUE(blinked);
    EXPECT_EQ(car.m_MovementState, State::MovingStraight);
    EXPECT_EQ(car.m_CurrentLane, Lane::Second);
    EXPECT_GE(At(car).x, LaneX(Lane::Second));
    EXPECT_FALSE(Lit(car.m_rightIndicator));
}

// In two-way traffic a car in Second may only move to First. With First taken, the try names
// Second itself as the target, so the car ends the change on the next frame where it stands, yet
// the try still starts the five-second wait.
TEST_F(TrafficTest, TwoWayMiddleCarWithItsLeftBlockedStaysAndWaitsFiveSecondsToTryAgain) {
    Roll(400);
    Car& car = SameWay(Lane::Second, 20, 20, 22);
    SameWay(Lane::First, 20, 20, 20); // beside it on the left
    Car& ahead = SameWay(Lane::Second, 25.5f, 20, 18);
    Roll();
    ASSERT_EQ(car.m_MovementState, State::LaneChanging);
    EXPECT_EQ(car.m_ApprocahingLane, Lane::Second);
    Roll();
    EXPECT_EQ(car.m_MovementState, State::MovingStraight);
    EXPECT_EQ(car.m_CurrentLane, Lane::Second);
    // Now 241 frames since the try, about four seconds, so no new one may have begun.
    Roll(4 * 60);
    EXPECT_EQ(car.m_MovementState, State::MovingStraight) << "within five seconds";
    // 303 frames since the first try, a little over five seconds. That leaves time for a second
    // try and for the frame that gives it up again.
    Roll(62);
    EXPECT_EQ(car.m_MovementState, State::MovingStraight) << "tried again, still blocked";
    EXPECT_GT(car.m_LastTimeLaneChange, 5.0f);
    (void)ahead;
}

// One frame of a lane-changing car in a given place with given sides blocked by cars of ours.
struct Row {
    const char* what;
    // The lane the car counts as being in, and the lane it is moving to. The two are equal when it
    // is settling back in its own lane.
    Lane lane, heading;
    float dx; // from the centre of `lane`
    bool blockRight, blockLeft;
    // Expected after the frame.
    Lane lane2, heading2;
    State state;
    // Positive is to the right. A turn gives 1 / 1.5 with the lamp of that side, a slide gives 1
    // without a lamp, and waiting gives 0.
    float moved; // along x, metres per second
    bool leftLit, rightLit;
};

// Each row sets up one lane-changing car, runs a single frame and checks the lane, heading, state,
// sideways speed and lamps that come out. One frame is enough because the outcome depends on where
// the car is and which sides are taken, not on how it got there.
TEST_F(TrafficTest, LaneTableRowsByLaneHeadingPlaceAndSides) {
    constexpr float kTurn = 1 / 1.5f;
    // A car whose way is blocked heads back to its own lane. If the way back is blocked too, it
    // stands still sideways with both lamps dark. In Second, 0.15 from the centre is close enough
    // to drive straight on, while 0.6 to the right turns back left and 0.6 to the left slides
    // right. The rows that arrive make no further sideways move in that frame.
    const Row rows[] = {
        {"First on to Second", Lane::First, Lane::Second, 0.5f, false, false, Lane::First,
         Lane::Second, State::LaneChanging, kTurn, false, true},
        {"First arrives in Second", Lane::First, Lane::Second, 2.25f, false, false, Lane::Second,
         Lane::Second, State::MovingStraight, 0, false, false},
        {"First, right taken, left taken: waits for Second", Lane::First, Lane::First, 0.3f, true,
         true, Lane::First, Lane::Second, State::LaneChanging, 0, false, false},
        {"First, right taken: back left", Lane::First, Lane::Second, 0.3f, true, false, Lane::First,
         Lane::First, State::LaneChanging, -kTurn, true, false},
        {"Second on to First", Lane::Second, Lane::First, -0.5f, false, false, Lane::Second,
         Lane::First, State::LaneChanging, -kTurn, true, false},
        {"Second abandons, near the centre", Lane::Second, Lane::Third, 0.15f, true, false,
         Lane::Second, Lane::Second, State::MovingStraight, 0, false, false},
        {"Second abandons, right of centre: turns left", Lane::Second, Lane::Third, 0.6f, true,
         false, Lane::Second, Lane::Second, State::LaneChanging, -kTurn, true, false},
        {"Second abandons, left of centre: slides right", Lane::Second, Lane::First, -0.6f, false,
         true, Lane::Second, Lane::Second, State::LaneChanging, 1, false, false},
        {"Second abandons, right of centre, left taken: waits", Lane::Second, Lane::Third, 0.6f,
         true, true, Lane::Second, Lane::Second, State::LaneChanging, 0, false, false},
        {"Third on to Fourth", Lane::Third, Lane::Fourth, 0.5f, false, false, Lane::Third,
         Lane::Fourth, State::LaneChanging, kTurn, false, true},
        {"Third arrives in Second", Lane::Third, Lane::Second, -2.25f, false, false, Lane::Second,
         Lane::Second, State::MovingStraight, 0, false, false},
        {"Fourth on to Third", Lane::Fourth, Lane::Third, -0.5f, false, false, Lane::Fourth,
         Lane::Third, State::LaneChanging, -kTurn, true, false},
        {"Fourth, left taken, right taken: waits for Third", Lane::Fourth, Lane::Fourth, -0.3f,
         true, true, Lane::Fourth, Lane::Third, State::LaneChanging, 0, false, false},
        {"Fourth, left taken: back right", Lane::Fourth, Lane::Third, -0.3f, false, true,
         Lane::Fourth, Lane::Fourth, State::LaneChanging, kTurn, false, true},
        {"Fourth, left taken, at the centre: arrives", Lane::Fourth, Lane::Third, 0.0f, false, true,
         Lane::Fourth, Lane::Fourth, State::MovingStraight, 0, false, false},
    };
    // The rows put cars of ours in Third and Fourth too, and one-way traffic gives them those
    // lanes.
    t.game->m_TrafficMode = EnumTrafficMode::ONE_WAY;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Clears the car and blockers of the row before, which would otherwise take up sides that
        // this row wants free.
        t.traffic->ResetTraffic();
        Car& car = SameWay(r.lane, 20, 20, 20, r.dx);
        car.m_MovementState = State::LaneChanging;
        car.m_ApprocahingLane = r.heading;
        // Blockers straight beside, heading for their own lanes next to the car's.
        const float x = LaneX(r.lane) + r.dx;
        // The blocker is generated in an outer lane and then moved next to the car. At 2.5 between
        // centres and 1.8 wide, the two have 0.7 of room between them.
        if (r.blockRight)
            SameWay(Lane::Fourth, 20, 20, 20)
                .m_CarFull->transform()
                ->setPosition(Vector3(x + 2.5f, 0, 20));
        if (r.blockLeft)
            SameWay(Lane::First, 20, 20, 20)
                .m_CarFull->transform()
                ->setPosition(Vector3(x - 2.5f, 0, 20));
        for (const auto& other : t.traffic->m_TrafficCarsListLeftGenerated)
            if (other.get() != &car) other->m_ApprocahingLane = r.lane;
        t.traffic->TimerIndicator = 0.3f; // the next turn flips its lamp
        const float before = At(car).x;
        Roll();
        EXPECT_EQ(car.m_CurrentLane, r.lane2);
        EXPECT_EQ(car.m_ApprocahingLane, r.heading2);
        EXPECT_EQ(car.m_MovementState, r.state);
        // One frame's move times 60 gives metres per second: a turn covers about 0.011 in the
        // frame.
        EXPECT_NEAR((At(car).x - before) * 60, r.moved, 1e-3f);
        EXPECT_EQ(Lit(car.m_leftIndicator), r.leftLit);
        EXPECT_EQ(Lit(car.m_rightIndicator), r.rightLit);
    }
}

TEST_F(TrafficTest, LeftIndicatorGlowsYellowTheRightOneInItsOwnColour) {
    Car& car = SameWay(Lane::Second, 20);
    // Read before any turn, so the check below shows that lighting the lamp leaves its colour as
    // it was.
    const Color right = car.m_rightIndicator->GetColor("_EmissionColor");
    // Just past the 0.3 at which a lamp flips, so a single Turn call lights it without running
    // frames.
    t.traffic->TimerIndicator = 0.31f;
    t.traffic->Turn(car, TrafficManager::enumTurn::Left);
    EXPECT_TRUE(Lit(car.m_leftIndicator));
    EXPECT_EQ(car.m_leftIndicator->GetColor("_EmissionColor"), Color::yellow());
    // The flip above started the timer again, so it has to be filled once more for the other side.
    t.traffic->TimerIndicator = 0.31f;
    t.traffic->Turn(car, TrafficManager::enumTurn::Right);
    EXPECT_TRUE(Lit(car.m_rightIndicator));
    EXPECT_EQ(car.m_rightIndicator->GetColor("_EmissionColor"), right);
    // A black lamp would pass the comparison above without glowing at all.
    EXPECT_NE(right, Color::black());
    t.traffic->SEtIndicatorsOff(car);
    EXPECT_FALSE(Lit(car.m_leftIndicator));
    EXPECT_FALSE(Lit(car.m_rightIndicator));
}

TEST_F(TrafficTest, TurningCarsShareOneBlinkTimerSoOnlyOneFlipsAtATime) {
    Car& a = SameWay(Lane::First, 20);
    Car& b = SameWay(Lane::Third, 40);
    t.traffic->TimerIndicator = 0;
    int flips = 0;
    // No frame runs in this loop, so only the Turn calls feed the timer: 120 calls of 1/60 second
    // make 2 seconds, and 2 / 0.3 gives 6 or 7 flips.
    for (int frame = 0; frame < 60; ++frame) {
        const bool wasA = Lit(a.m_rightIndicator), wasB = Lit(b.m_rightIndicator);
        t.traffic->Turn(a, TrafficManager::enumTurn::Right);
        t.traffic->Turn(b, TrafficManager::enumTurn::Right);
        const int flipped = (Lit(a.m_rightIndicator) != wasA) + (Lit(b.m_rightIndicator) != wasB);
        // The call that flips one car's lamp empties the timer, so the other car's call in the
        // same round finds too little time in it.
        EXPECT_LE(flipped, 1) << "frame " << frame << ": the two cars blink in step";
        flips += flipped;
    }
    // Two calls a frame fill the timer twice as fast: a flip about every 0.15 s.
    EXPECT_GE(flips, 6);
    EXPECT_LE(flips, 7);
}

TEST_F(TrafficTest, RearGuardHoldsACarClosingOnThePlayerFromBehind) {
    struct Case {
        float dx;
        float z;
        float after;
    };
    // Game speed 20: a faster car more than 2 behind the player (at the origin) and 1 across
    // is held to 19. Behind -2.5 a car has left the road, so the guarded band is narrow here.
    const Case cases[] = {{1.0f, -2.2f, 19}, {1.7f, -2.2f, 25}, {1.0f, -1.5f, 25}};
    // The first car meets both conditions and is held to the game speed less 1. The second is too
    // far to the side at 1.7 and the third not far enough behind at 1.5, so both keep their 25.
    for (const Case& c : cases) {
        t.traffic->ResetTraffic();
        SameWay(Lane::Second, c.z, 25, 25);
        // Keeps a share in the car: at -2.2 it is close to the end of the road, and its speed can
        // still be read after the frame even if the traffic list drops it.
        const std::shared_ptr<Car> car = t.traffic->m_TrafficCarsListLeftGenerated.back();
        car->m_CarFull->transform()->setPosition(Vector3(c.dx, 0, c.z));
        Roll();
        EXPECT_FLOAT_EQ(car->m_Controls.m_TurnSpeed, c.after) << c.dx << " " << c.z;
    }
}

TEST_F(TrafficTest, HornMakesTheCarAheadMoveOver) {
    Playing(20);
    Car& ahead = SameWay(Lane::Second, 12, 20, 20);
    // The player has to be in the same lane for the horn to reach the car 12 ahead.
    car().m_CarFull->transform()->setPosition(Vector3(LaneX(Lane::Second), 0, 0));
    t.cars->OnBtnHornDown();
    t.cars->OnBtnHornUp();
    EXPECT_EQ(ahead.m_MovementState, State::LaneChanging);
    EXPECT_EQ(ahead.m_ApprocahingLane, Lane::First); // two-way: Second may only go left
    // From here the crashed state keeps the player's car in place, through the speeds Roll evens
    // out, while the other car finishes its change.
    t.game->m_GameState = EnumGameState::ACCIDENT;
    // Five seconds at 1 / 1.5 metres a second are enough for about 3.3 metres sideways.
    Roll(5 * 60);
    EXPECT_EQ(ahead.m_CurrentLane, Lane::First);
    EXPECT_NEAR(At(ahead).x, LaneX(Lane::First), 0.05f);
}

TEST_F(TrafficTest, ForwardConeFindsTheNearestCarAheadByRayDistance) {
    struct Case {
        float f1Distance; // straight ahead, to the other car's tail; 0 for none
        float f2Distance; // ahead to the right
        int expect;       // 0 none, 1 the car straight ahead, 2 the one to the right
    };
    // A tail 6 away is seen and one 7.5 away is not. A car to the right at 4.2 beats one straight
    // ahead at 6.5, and with both at 4.2 the one straight ahead wins.
    const Case cases[] = {{6, 0, 1}, {7.5f, 0, 0}, {6.5f, 4.2f, 2}, {4.2f, 4.2f, 1}};
    for (const Case& c : cases) {
        t.traffic->ResetTraffic();
        Car& car = SameWay(Lane::Second, 10, 20, 20);
        const float half = 2.2f; // the saloon's half length
        Car* straight = nullptr;
        Car* right = nullptr;
        // Distances run from the car's centre to the other's tail, so the half length is added:
        // for 6 the other centre is at 10 + 6 + 2.2 = 18.2.
        if (c.f1Distance > 0) straight = &SameWay(Lane::Second, 10 + c.f1Distance + half);
        if (c.f2Distance > 0) {
            // Its tail meets the right ray at that distance along the ray.
            const Vector3 dir = glm::normalize(Vector3(1 / 4.5f, 0, 1));
            // The right ray goes 1 to the side for 4.5 ahead, so 4.2 along it ends about 0.91 to
            // the right and 4.1 ahead.
            const Vector3 hit = At(car) + dir * c.f2Distance;
            right = &SameWay(Lane::Second, hit.z + half);
            // With a half width of 0.9, a centre 0.85 further right leaves the car's left edge
            // just 0.05 inside the ray. The ray meets the tail near its corner, and the ray
            // straight ahead misses the car.
            right->m_CarFull->transform()->setPosition(Vector3(hit.x + 0.85f, 0, hit.z + half));
        }
        const int index = t.traffic->CheckForwardCone(car);
        // The result is an index into the list of cars going our way, or -1 for none, so it is
        // turned into a car before comparing.
        const Car* found =
            index == -1 ? nullptr : t.traffic->m_TrafficCarsListLeftGenerated[index].get();
        EXPECT_EQ(found, c.expect == 0   ? nullptr
                         : c.expect == 1 ? straight
                                         : right)
            << c.f1Distance << " " << c.f2Distance;
    }
}

} // namespace
