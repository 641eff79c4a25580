// Speed, pitch, brake lights, gears, engine pitch and the rev needle.
#include "player_car/driving_fixture.hpp"

#include "platform/time.hpp"
#include "platform/ui.hpp"

#include <gtest/gtest.h>

namespace {
constexpr float kDt = Harness::kFrameTime;
using State = CarManager::EnumAccelerationStates;
} // namespace

class AccelerationTest : public DrivingTest {
protected:
    void SetUp() override {
        DrivingTest::SetUp();
        StartRun(enumAccelerationControls::Manual, enumSteeringControls::None);
        Step(); // frame time is now the fixed 1/60 s
    }
    // The state is written once, before the first frame. The manager may replace it while
    // stepping, as when braking at the minimum speed turns to coasting, so later frames need not
    // run in it.
    void Drive(State state, int frames = 1) {
        cars->m_AccelerationState = state;
        Step(frames);
    }
    std::string GearText() { return menu->m_TxtGear->text; }
};

// With max 50 and 4 gears the band is 12.5; each call shifts at most one gear.
TEST_F(AccelerationTest, GearBandShiftsOneGearPerCall) {
    // The edges are exclusive: at exactly 12.5 gear 1 does not shift up and gear 2 does not shift
    // down, so a car held there cannot flip between them. 26 m/s lies in the band of gear 3 (25 to
    // 37.5), yet gear 1 goes only to 2. Just an upshift raises the changing flag.
    struct Case {
        int gear;
        float speed;
        int after;
        bool changing;
    } cases[] = {
        {1, 12.6f, 2, true}, {1, 12.5f, 1, false}, {2, 12.5f, 2, false}, {2, 12.4f, 1, false},
        {1, 26.0f, 2, true}, {4, 60.0f, 4, false}, {3, 10.0f, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gear " << c.gear << " at " << c.speed);
        controls().m_CurrentGear = c.gear;
        // Cleared for each row, because the first row ends with it set and the next one expects
        // false.
        controls().m_changingGear = false;
        speed() = c.speed;
        controls().GearShiftSystem();
        EXPECT_EQ(controls().m_CurrentGear, c.after);
        EXPECT_EQ(controls().m_changingGear, c.changing);
        if (c.after != c.gear) {
            EXPECT_EQ(GearText(), std::to_string(c.after));
        }
    }
    controls().m_CurrentGear = 2;
    speed() = 26;
    controls().GearShiftSystem(); // the second call of the 26 m/s case
    EXPECT_EQ(controls().m_CurrentGear, 3);
}

TEST_F(AccelerationTest, AccelerationFadesTowardTopSpeed) {
    speed() = 40;
    controls().m_CurrentGear = 4;
    Drive(State::Accelrate);
    // 10 x (1 - 40 / 50) = 2 m/s per second.
    EXPECT_NEAR(speed(), 40 + 2 * kDt, 1e-4);
    EXPECT_EQ(controls().PitchDirection, -1);
    // The blend starts at 0 and gains 0.1 in this frame. That is the full rate, since 40 m/s is
    // inside the band of gear 4 and no gear change is under way.
    EXPECT_NEAR(controls().m_lerpValueTimePitch, 2 * 3 * kDt, 1e-5);
    EXPECT_EQ(BrakeLight(), Color::black());
}

TEST_F(AccelerationTest, AtTopSpeedSpeedPitchAndGearFreezeWhileTheNeedleMoves) {
    speed() = 50;
    controls().m_CurrentGear = 4;
    controls().lerpValForRpm = 0.5f;
    // 0.9 is below the 1.0 at which gear 4 starts, so an engine sound update in these frames would
    // show as a changed pitch.
    sounds->m_SoundSource->setPitch(0.9f);
    Drive(State::Accelrate, 10);
    EXPECT_EQ(speed(), 50);
    EXPECT_EQ(controls().m_CurrentGear, 4);
    EXPECT_EQ(sounds->m_SoundSource->pitch(), 0.9f);
    EXPECT_GT(controls().lerpValForRpm, 0.5f); // target is 1 at the top of the band
}

TEST_F(AccelerationTest, AutomaticModeSettlesTheNoseBeforeSpeedingUpAgain) {
    cars->SwitchAccelerationControls(static_cast<int>(enumAccelerationControls::Auto));
    speed() = 20;
    controls().m_CurrentGear = 2;
    controls().PitchDirection = 1; // after a brake
    controls().m_lerpValueTimePitch = 0.6f;
    // Blend 0.6 at 2 x 3 per second: 0.1 s of settling without any gain.
    Drive(State::Accelrate, 5);
    EXPECT_EQ(speed(), 20);
    EXPECT_EQ(controls().PitchDirection, 1);
    // The five frames above leave the blend near 0.1. The next one empties it, and the other two
    // leave room for rounding and for the first gain in speed.
    Drive(State::Accelrate, 3);
    EXPECT_GT(speed(), 20);
    EXPECT_EQ(controls().PitchDirection, -1);
}

TEST_F(AccelerationTest, UpshiftSettlesTheNoseAtHalfRateThenLiftsIt) {
    // Acceleration here is 10 x (1 - 12.49 / 50), about 7.5, so one frame adds 0.125 and the speed
    // reaches about 12.615, just past the upshift edge.
    speed() = 12.49f;
    controls().m_lerpValueTimePitch = 0.05f;
    controls().PitchDirection = -1;
    Drive(State::Accelrate); // the blend rises to 0.15, then the speed crosses 12.5: gear 2
    ASSERT_EQ(controls().m_CurrentGear, 2);
    ASSERT_TRUE(controls().m_changingGear);
    float blend = controls().m_lerpValueTimePitch;
    Drive(State::Accelrate);
    EXPECT_NEAR(controls().m_lerpValueTimePitch, blend - 3 * kDt, 1e-5);
    int frames = 1;
    // The limit of 20 ends the loop if the flag never clears; the range check below then fails
    // instead of the test hanging.
    while (controls().m_changingGear && frames < 20) {
        Drive(State::Accelrate);
        ++frames;
    }
    // 0.15 down to 0 in three frames, found there in the next one (or one later, by rounding).
    EXPECT_GE(frames, 4);
    EXPECT_LE(frames, 5);
    blend = controls().m_lerpValueTimePitch;
    Drive(State::Accelrate);
    EXPECT_NEAR(controls().m_lerpValueTimePitch, blend + 2 * 3 * kDt, 1e-5);
}

TEST_F(AccelerationTest, CoastingSlowsToTheMinimumAndStops) {
    speed() = 10.02f;
    Drive(State::Nuetral);
    EXPECT_NEAR(speed(), 10.02f - 2 * kDt, 1e-5); // may end a frame's decrement below 10
    // About 9.987, after a step of 0.033. The exact comparison below shows that under the minimum
    // the speed is neither lowered again nor pulled back up to 10.
    float below = speed();
    Drive(State::Nuetral, 5);
    EXPECT_EQ(speed(), below);
}

TEST_F(AccelerationTest, BrakingLightsTheBrakeAndDipsTheNose) {
    speed() = 30;
    controls().m_CurrentGear = 3;
    controls().PitchDirection = -1;
    controls().m_lerpValueTimePitch = 0;
    Drive(State::Break);
    EXPECT_NEAR(speed(), 30 - 8 * kDt, 1e-4);
    EXPECT_EQ(controls().PitchDirection, 1);
    EXPECT_EQ(BrakeLight(), Color::red());
    Drive(State::Break, 30);
    EXPECT_GT(Quat::EulerAngles(car().m_CarChasis->transform()->localRotation()).x, 1.9f);
}

TEST_F(AccelerationTest, BrakingAtTheMinimumTurnsToCoastingInBothModes) {
    for (auto mode : {enumAccelerationControls::Manual, enumAccelerationControls::Auto}) {
        GlobalInfo::g_AccelerationControl = mode;
        // Exactly at the minimum, the frame changes the state without taking any speed: neither a
        // braking step nor a coasting step is applied.
        speed() = 10;
        Drive(State::Break);
        EXPECT_EQ(cars->m_AccelerationState, State::Nuetral);
        EXPECT_EQ(speed(), 10);
    }
}

TEST_F(AccelerationTest, EnginePitchFollowsThePlaceInTheGear) {
    // The pitch is a base of 0.2, 0.7 or, for gears 3 and 4, 1.0, plus the place in the band
    // divided by 1.7. Gear 3 at 31.25 is (31.25 - 25) / 12.5 = 0.5 of the way, giving about 1.294.
    struct Case {
        int gear;
        float speed;
        float pitch;
    } cases[] = {
        {1, 0.0f, 0.2f},  {1, 6.25f, 0.2f + 0.5f / 1.7f},
        {2, 12.5f, 0.7f}, {3, 31.25f, 1.0f + 0.5f / 1.7f},
        {4, 37.5f, 1.0f},
    };
    for (const Case& c : cases) {
        controls().m_CurrentGear = c.gear;
        speed() = c.speed;
        controls().CarAccSound();
        EXPECT_NEAR(sounds->m_SoundSource->pitch(), c.pitch, 1e-5) << "gear " << c.gear;
    }
}

TEST_F(AccelerationTest, BrakingDuringTheSkidLeavesPitchAndGearsAlone) {
    speed() = 30;
    controls().m_CurrentGear = 3;
    sounds->PlaySound(EnumSounds::CAR_SKIT, sounds->m_SoundSource);
    sounds->m_SoundSource->setPitch(0.5f);
    speed() = 24.9f; // below the band of gear 3: a shift is due
    Drive(State::Break);
    EXPECT_EQ(controls().m_CurrentGear, 3);
    EXPECT_EQ(sounds->m_SoundSource->pitch(), 0.5f);
}

TEST_F(AccelerationTest, RevNeedleMovesAtHalfScalePerSecondAcross76Degrees) {
    speed() = 12.5f * 0.75f; // three quarters of gear 1
    controls().m_CurrentGear = 1;
    controls().lerpValForRpm = 0;
    cars->m_AccelerationState = State::Nuetral;
    controls().CarRpmRotation();
    EXPECT_NEAR(controls().lerpValForRpm, 0.5f * Time::deltaTime(), 1e-6);
    controls().lerpValForRpm = 0.5f;
    controls().CarRpmRotation();
    float a = Quat::EulerAngles(menu->m_ImgRpmNeedle->rotation()).z;
    // A blend of 0 puts the needle at 76 degrees and 1 at -76. The blend of about 0.508 gives
    // -1.27, which may read back as 358.73, hence the comparison by DeltaAngle.
    float expected = 76 - 152 * (0.5f + 0.5f * Time::deltaTime());
    EXPECT_NEAR(Mathf::DeltaAngle(a, expected), 0, 1e-3);
}

TEST_F(AccelerationTest, FullThrottleReachesTopGearAndNeverExceedsTopSpeed) {
    speed() = controls().m_CarMinSpeed;
    float top = 0;
    // One minute of driving. An accelerating frame closes 1/300 of the gap to 50, so the speed
    // nears the top from below. The highest value is tracked in every frame because the last one
    // alone could hide an overshoot.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Drive(State::Accelrate);
        top = std::max(top, speed());
    }
    EXPECT_EQ(controls().m_CurrentGear, 4);
    EXPECT_LE(top, controls().m_CarMaxSpeed);
    EXPECT_GT(top, 49.0f);
    EXPECT_EQ(cars->m_TxtSpeed->text,
              std::to_string(static_cast<int>(std::lround(speed() * 3.6f))) + "Km/h");
}
