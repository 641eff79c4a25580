// Button, tilt and wheel steering: limits, road edges, lean, squeals, the wheel and the modes.
#include "player_car/driving_fixture.hpp"

#include "platform/gui.hpp"
#include "platform/input/input_feed.hpp"
#include "platform/prefs.hpp"
#include "platform/ui.hpp"

#include <gtest/gtest.h>

namespace {
using Steer = CarManager::EnumSteerStates;
using Mode = enumSteeringControls;
} // namespace

class SteeringTest : public DrivingTest {
protected:
    // Starts a run in the given mode with the speed held still: neutral adds none and zero
    // deceleration takes none away. The step lets the first frame of the run pass before a test
    // sets its own values.
    void Begin(Mode mode) {
        StartRun(enumAccelerationControls::Manual, mode);
        cars->m_AccelerationState = CarManager::EnumAccelerationStates::Nuetral;
        controls().m_Deccelaration = 0; // hold the speed each test sets
        Step();
    }
    void PlaceCarAt(float x) { car().m_CarFull->transform()->setPosition(Vector3(x, 0, 0)); }
    // Counts the short squeals played so far, so tests compare running totals.
    int Squeals() { return OneShots("HornFenceSource", EnumSounds::CAR_SKITShort); }
    // A held tilt: the accelerometer x of every following frame.
    void Tilt(float x) { h->SetAcceleration(Vector3(x, 0, -1)); }
};

// The turn is turn speed times speed, cut to 3 + v * v / 120 on either side. At 30 m/s, 0.5 asks
// for 15 and gets 10.5; at 50 it asks for 25 and gets about 15.03, the limit for 38.
TEST_F(SteeringTest, ButtonTurnIsLimitedWithTheSpeedCappedAt38) {
    Begin(Mode::ButtonControls);
    struct Case {
        float turnSpeed, v, expected;
    } cases[] = {
        {0.2f, 30, 6.0f},                    // below the limit 3 + 900 / 120 = 10.5
        {0.5f, 30, 10.5f},                   // cut to the limit
        {0.5f, 50, 3 + 38.0f * 38.0f / 120}, // the limit stops growing at 38 m/s
    };
    for (const Case& c : cases) {
        controls().m_TurnSpeed = c.turnSpeed;
        speed() = c.v;
        // Setting the wanted state and calling the method directly leaves out the frame step and
        // its blending.
        cars->tmpSteerState = Steer::Right;
        controls().ApplySteeringControls();
        EXPECT_NEAR(controls().turn, c.expected, 1e-4) << c.turnSpeed << " at " << c.v;
        cars->tmpSteerState = Steer::Left;
        controls().ApplySteeringControls();
        EXPECT_NEAR(controls().turn, -c.expected, 1e-4) << c.turnSpeed << " at " << c.v;
    }
}

TEST_F(SteeringTest, TiltTurnIsLimitedWithTheSpeedCappedAt34) {
    Begin(Mode::TiltControls);
    speed() = 50;
    Tilt(1);
    // Two seconds of steady tilt give TurnVal time to settle at the limit, 3 + 1156 / 120, or
    // about 12.63.
    Step(120);
    EXPECT_NEAR(controls().TurnVal, 3 + 34.0f * 34.0f / 120, 1e-4);
    Tilt(-1);
    Step(120);
    EXPECT_NEAR(controls().TurnVal, -(3 + 34.0f * 34.0f / 120), 1e-4);
}

TEST_F(SteeringTest, HandlingUpgradeRaisesTheLimit) {
    Begin(Mode::ButtonControls);
    controls().m_TurnSpeed = 1;
    speed() = 30;
    // TurnLimit is the constant part of the limit: 4 + 900 / 120 = 11.5. The turn asked for is 1 x
    // 30, so the limit decides.
    controls().TurnLimit = 4;
    cars->tmpSteerState = Steer::Right;
    controls().ApplySteeringControls();
    EXPECT_NEAR(controls().turn, 11.5f, 1e-4);
}

TEST_F(SteeringTest, ButtonLeanIsCappedAtNineLeftAndSevenRight) {
    Begin(Mode::ButtonControls);
    speed() = 40; // lean 6 x 40 / 20 = 12
    cars->tmpSteerState = Steer::Left;
    controls().ApplySteeringControls();
    EXPECT_EQ(controls().TurnDirection, -9);
    cars->tmpSteerState = Steer::Right;
    controls().ApplySteeringControls();
    EXPECT_EQ(controls().TurnDirection, 7);
    speed() = 10; // lean 3, under both caps
    controls().ApplySteeringControls();
    EXPECT_EQ(controls().TurnDirection, 3);
}

TEST_F(SteeringTest, RoadEdgesInEachMode) {
    struct Case {
        Mode mode;
        float x;
        int side; // +1 right, -1 left
        bool moves;
    } cases[] = {
        {Mode::ButtonControls, 4.2f, +1, false},  {Mode::ButtonControls, 4.2f, -1, true},
        {Mode::ButtonControls, 4.0f, +1, false},  {Mode::ButtonControls, 4.0f, -1, true},
        {Mode::ButtonControls, -4.0f, -1, false}, {Mode::ButtonControls, 3.9f, +1, true},
        {Mode::TiltControls, 4.2f, +1, false},    {Mode::TiltControls, 4.2f, -1, true},
        {Mode::TiltControls, 4.0f, -1, false},    {Mode::TiltControls, -4.0f, +1, false},
        {Mode::TiltControls, -4.2f, +1, true},    {Mode::TiltControls, -4.2f, -1, false},
        {Mode::Steering, 4.2f, +1, false},        {Mode::Steering, 4.2f, -1, true},
        {Mode::Steering, 4.0f, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(c.mode) << " at " << c.x << " side " << c.side);
        Begin(c.mode);
        speed() = 30;
        PlaceCarAt(c.x);
        // A finished lean blend, because at 0 the car would not move sideways and the rows that
        // expect movement would fail.
        controls().m_lerpValueTimeRoll = 1;
        switch (c.mode) {
        case Mode::ButtonControls:
            controls().turn = 6.0f * c.side;
            // Wanted and current state agree, so no change of direction is waiting to be taken up.
            cars->m_SteerState = cars->tmpSteerState = c.side > 0 ? Steer::Right : Steer::Left;
            controls().TurnControls();
            break;
        case Mode::TiltControls:
            controls().TurnVal = 5.0f * c.side;
            controls().OnTiltSteeringControls(0.3f * c.side, true);
            break;
        default:
            // A released wheel still turned toward the side steers that way as it springs back.
            controls().TurnVal = 5.0f * c.side;
            // The wheel angle has the opposite sign to the side, negative being right. 100 is far
            // more than one frame's spring-back, so the wheel does not snap to centre and still
            // steers.
            controls().wheelAngle = -100.0f * c.side;
            controls().StearingWheelControl();
            break;
        }
        // An exact comparison is right here: a blocked car must keep its x unchanged, not just
        // nearly so.
        EXPECT_EQ(CarX() != c.x, c.moves);
        if (c.moves) {
            EXPECT_EQ(CarX() > c.x, c.side > 0);
        }
    }
}

TEST_F(SteeringTest, ButtonStateTakesEffectAtOnceWhenStraightAndAfterTheLeanWhenTurning) {
    Begin(Mode::ButtonControls);
    speed() = 30;
    cars->OnBtnSteeringControls(1);
    Step();
    EXPECT_EQ(cars->m_SteerState, Steer::Right); // taken at once: the car was straight
    EXPECT_EQ(controls().turn, 6);
    Step(2); // the lean blend starts at 0, so the first frame moves nothing
    EXPECT_GT(CarX(), 0);

    // Released while leaning in: the change waits for the blend to reach 1, then over 0.1 s.
    cars->OnBtnSteeringControls(0);
    // Waits out the lean first, so the count below covers only the 0.1 s that follows.
    while (controls().m_lerpValueTimeRoll < 1)
        Step();
    EXPECT_EQ(cars->m_SteerState, Steer::Right);
    int frames = 0;
    while (cars->m_SteerState != Steer::Nuetral && frames < 60) {
        Step();
        ++frames;
    }
    // 0.1 s is 6 frames at 60 a second; the range allows one or two more for the frames at either
    // end of the wait.
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 8);
    EXPECT_EQ(controls().turn, 0);
}

TEST_F(SteeringTest, ButtonSquealOnlyAbove100KmhAndEndsAfterAFifthOfASecond) {
    Begin(Mode::ButtonControls);
    // 27.7 m/s is 99.72 km/h, and 28 below is 100.8, so the two presses lie just either side of
    // the limit.
    speed() = 27.7f;
    cars->OnBtnSteeringControls(2);
    cars->OnBtnSteeringControls(0);
    EXPECT_EQ(Squeals(), 0);
    speed() = 28;
    cars->OnBtnSteeringControls(2);
    EXPECT_EQ(Squeals(), 1);
    EXPECT_EQ(sounds->m_SoundSourceForHornFencecrash->clip(), Clip(EnumSounds::CAR_SKITShort));
    h->StepSeconds(0.25f);
    // The squeal clears the source it shares with the horn once its 0.2 s are over.
    EXPECT_EQ(sounds->m_SoundSourceForHornFencecrash->clip(), nullptr);
}

TEST_F(SteeringTest, TiltSquealRearmsOnlyAfterAnExactZero) {
    Begin(Mode::TiltControls);
    speed() = 30;
    Tilt(0.1f);
    Step(5);
    EXPECT_EQ(Squeals(), 0); // steers, but too gently to squeal
    EXPECT_GT(CarX(), 0);
    // The tilt needed for a squeal lies between 0.1 and 0.2. Holding it for five frames gives one
    // squeal, not five.
    Tilt(0.2f);
    Step(5);
    EXPECT_EQ(Squeals(), 1);
    Tilt(0.1f);
    Step(3);
    Tilt(-0.3f); // another side, but never straight: still not re-armed
    Step(3);
    EXPECT_EQ(Squeals(), 1);
    Tilt(0);
    Step();
    // The neutral state confirms that the zero frame was seen as straight, which is what allows
    // the next squeal.
    EXPECT_EQ(cars->m_SteerState, Steer::Nuetral);
    Tilt(0.2f);
    Step();
    EXPECT_EQ(Squeals(), 2);
}

TEST_F(SteeringTest, TiltLeansAndYawsTheBodyWithTheWheelsFollowing) {
    Begin(Mode::TiltControls);
    speed() = 20;
    Tilt(0.3f);
    Step(60);
    float turnVal = controls().TurnVal;
    Vector3 body = Quat::EulerAngles(car().m_CarChasis->transform()->localRotation());
    // Euler angles run from 0 to 360, so DeltaAngle brings them back to a signed turn. Yaw is 1.3
    // and lean 1.9 times TurnVal once the tilt has settled.
    EXPECT_NEAR(Mathf::DeltaAngle(0, body.y), turnVal * 1.3f, 1e-2);
    EXPECT_NEAR(Mathf::DeltaAngle(0, body.z), turnVal * 1.9f, 1e-2);
    Vector3 wheels = Quat::EulerAngles(car().m_TyresParent->transform()->localRotation());
    EXPECT_NEAR(Mathf::DeltaAngle(wheels.y, body.y), 0, 1e-2);
}

class SteeringWheelTest : public SteeringTest {
protected:
    // Begin also lays out the wheel, which Inside() relies on for wheelCenter.
    void SetUp() override {
        SteeringTest::SetUp();
        Begin(Mode::Steering);
        speed() = 30;
    }
    // The wheel's square in touch coordinates (origin bottom left).
    Vector2 Inside() { return controls().wheelCenter + Vector2(10, 40); }
};

TEST_F(SteeringWheelTest, WheelSitsNearTheBottomLeftCorner) {
    // 1920 x 1080: size 288, square at (192, 717) in interface coordinates.
    EXPECT_NEAR(controls().wheelSize, 288, 1e-3);
    EXPECT_EQ(controls().wheelPosition, Rect(192, 1080 - 288 - 75, 288, 288));
    // Touches count y from the bottom and the interface from the top, so the same square starts at
    // 75 here and at 717 there. Half its size of 288 gives the centre (336, 219).
    EXPECT_EQ(controls().wheelCenter, Vector2(192 + 144, 75 + 144));
}

TEST_F(SteeringWheelTest, AReleasedWheelSnapsToCentreWithoutSteeringThatFrame) {
    controls().wheelAngle = 5; // s = 600 / 60 = 10 > 5
    float turnVal = controls().TurnVal;
    Steer state = cars->m_SteerState;
    // The angle left is smaller than one frame's spring-back, so it goes to 0 instead of past it,
    // and the steering is left as it was.
    controls().StearingWheelControl();
    EXPECT_EQ(controls().wheelAngle, 0);
    EXPECT_EQ(controls().TurnVal, turnVal);
    EXPECT_EQ(cars->m_SteerState, state);

    controls().wheelAngle = 30;
    controls().StearingWheelControl();
    EXPECT_EQ(controls().wheelAngle, 20); // springs back by 10 and steers
    EXPECT_EQ(cars->m_SteerState, Steer::Left);
}

TEST_F(SteeringWheelTest, OnlyATouchThatBeginsInsideGrabsTheWheel) {
    h->TouchDown(1, Vector2(1500, 500)); // far right: not the wheel
    Step();
    EXPECT_FALSE(controls().wheelBeingHeld);
    // The wheel has to follow the finger by its id, not by its place among the touches, since
    // finger 1 stays down.
    h->TouchDown(2, Inside()); // the other finger is still down
    Step();
    EXPECT_TRUE(controls().wheelBeingHeld);
    EXPECT_EQ(controls().touchId, 2);

    // Dragging the finger clockwise round the centre turns the wheel right (negative angle).
    Vector2 c = controls().wheelCenter;
    // The finger goes from (10, 40) to (80, 80) off the centre, from about 14 to 45 degrees
    // clockwise of straight up.
    h->TouchMove(2, c + Vector2(80, 80));
    Step();
    EXPECT_LT(controls().wheelAngle, 0);
    EXPECT_EQ(cars->m_SteerState, Steer::Right);
    h->TouchUp(2, c + Vector2(80, 80));
    Step();
    EXPECT_FALSE(controls().wheelBeingHeld);
}

TEST_F(SteeringWheelTest, WheelIsDrawnOnlyWhileDrivingInWheelMode) {
    // Looks for the wheel's texture among the draw commands, so a step must come before each call
    // to draw the frame being judged.
    auto drawn = [&] {
        for (const GuiDrawCommand& c : GuiPass::DrawCommands())
            if (c.texture == controls().wheelTexture) return true;
        return false;
    };
    Step();
    EXPECT_TRUE(drawn());
    // Written straight to the global, without the switch method, to show that drawing goes by the
    // current mode in each frame.
    GlobalInfo::g_SteerControl = Mode::TiltControls;
    Step();
    EXPECT_FALSE(drawn());
}

TEST_F(SteeringTest, SwitchCyclesTheModesShowsButtonsAndSavesOnlyWhenCycling) {
    Begin(Mode::Steering);
    GameObject* buttons = menu->m_ButtonsSteering;
    auto label = [&] {
        return menu->m_BtnSettingTilt->transform()
            ->GetChild(0)
            ->gameObject()
            ->GetComponent<Text>()
            ->text;
    };
    PlayerPrefs::DeleteAll();
    // Naming a mode sets it without saving. It also fixes the starting point of the cycle below.
    cars->SwitchSteeringControls(static_cast<int>(Mode::TiltControls));
    EXPECT_FALSE(PlayerPrefs::HasKey("SteerControl"));
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_EQ(label(), "Tilt");

    // From here on this local type hides the fixture's Step(), so no frame can be stepped by that
    // name in the rest of the test.
    struct Step {
        Mode after;
        bool buttonsShown;
        const char* label;
    } cycle[] = {{Mode::Steering, false, "Steering"},
                 {Mode::ButtonControls, true, "Buttons"},
                 {Mode::TiltControls, false, "Tilt"}};
    for (const Step& s : cycle) {
        // As with acceleration, 2 asks for the next mode; three calls go round once and end on
        // tilt again.
        cars->SwitchSteeringControls(2);
        EXPECT_EQ(GlobalInfo::g_SteerControl, s.after);
        EXPECT_EQ(buttons->activeSelf(), s.buttonsShown);
        EXPECT_EQ(label(), s.label);
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("SteerControl"));
}
