// The controller of the player's car: run preparation, the frame step, brake skid and skid
// marks, tutorial hints, the horn, the acceleration mode and the reset.
#include "player_car/driving_fixture.hpp"

#include "platform/log.hpp"
#include "platform/physics.hpp"
#include "platform/prefs.hpp"
#include "platform/ui.hpp"

#include <gtest/gtest.h>

namespace {
using State = CarManager::EnumAccelerationStates;
using Accel = enumAccelerationControls;
} // namespace

class CarManagerTest : public DrivingTest {
protected:
    GameObject* SkidMark(int i) { return Wheel(4 + i)->gameObject(); }
    GameObject* Hint(GameObject* button) { return button->transform()->GetChild(0)->gameObject(); }
    // Goes through the button on the canvas rather than calling CarManager, so the wiring of the
    // button is tested too. A failed ASSERT returns only from this helper, and the calling test
    // carries on.
    void HoldBrake(bool down) { ASSERT_TRUE(h->HoldButton("Canvas/Gameplay/BtnBrake", down)); }
    bool Logged(const std::string& line) { return Debug::Contains(line); }
};

// The gear set before the run survives InitializeParams, so the label shows 3. The acceleration
// mode decides the starting state: automatic begins accelerating, manual begins in Nuetral.
TEST_F(CarManagerTest, InitializeParamsPreparesTheSelectedCar) {
    controls().m_CurrentGear = 3; // kept from an earlier run
    StartRun(Accel::Auto);
    EXPECT_EQ(speed(), 10);
    EXPECT_EQ(car().m_SoundAccelearate, Clip(EnumSounds::ACC_SEDAN));
    EXPECT_EQ(car().m_Horn, Clip(EnumSounds::HORN_SEDAN));
    EXPECT_EQ(menu->m_TxtGear->text, "3");
    EXPECT_EQ(cars->m_AccelerationState, State::Accelrate);
    StartRun(Accel::Manual);
    EXPECT_EQ(cars->m_AccelerationState, State::Nuetral);
}

TEST_F(CarManagerTest, FrameStepShowsSpeedAndDistanceWhileDriving) {
    StartRun(Accel::Manual);
    Step();
    EXPECT_EQ(cars->m_TxtSpeed->text, "36Km/h"); // 10 m/s
    // 1.25 lies halfway between 1.2 and 1.3, and the label must show the upper one.
    game->m_DistanceCovered = 1.25f;
    Step();
    EXPECT_EQ(cars->m_TxtDistance->text, "1.3");
    // Outside a run nothing moves.
    game->m_GameState = EnumGameState::PAUSED;
    speed() = 20;
    Step(10);
    EXPECT_EQ(speed(), 20);
    EXPECT_NE(cars->m_TxtSpeed->text, "72Km/h");
}

// The calls after the step have no checks: they pass by not using the null car. speed() stays
// usable because it lives in GameManager, while car() and controls() would dereference the null
// pointer.
TEST_F(CarManagerTest, WithoutASelectedCarTheStepDoesNothing) {
    StartRun(Accel::Manual);
    cars->m_selectedCar = nullptr;
    Step(5);
    EXPECT_EQ(speed(), 10);
    cars->OnBtnAccelerationControls(2);
    cars->OnBtnHornDown();
    cars->OnBtnHornUp();
    cars->ResetCarVitals();
}

// After a crash the car moves back by its own speed minus that of the car it hit: 30 - 20 is 10 a
// second, so two seconds end at -20. With -15 the difference is 30 + 15, and 60 frames, one
// second, add 45 more.
TEST_F(CarManagerTest, AfterACrashTheCarFallsBackAtTheSpeedDifference) {
    StartRun(Accel::Manual);
    Step();
    speed() = 30;
    cars->m_CollidedCarSpeed = 20;
    game->m_GameState = EnumGameState::ACCIDENT;
    h->StepSeconds(2);
    EXPECT_NEAR(car().m_CarFull->transform()->position().z, -20, 0.2f);
    cars->m_CollidedCarSpeed = -15; // an oncoming car: the speeds add
    float z = car().m_CarFull->transform()->position().z;
    Step(60);
    EXPECT_NEAR(car().m_CarFull->transform()->position().z, z - 45, 0.1f);
}

// The skid time is fixed at the press as speed divided by 35, here 35 / 35 = 1 s, and the checks
// at 0.5 s and 1.05 s sit on both sides of it. The brake stays pressed throughout, which shows
// that the skid ends on its own clock and not on the release.
TEST_F(CarManagerTest, HardBrakeSkidsForSpeedOver35SecondsEvenWhileStillHeld) {
    StartRun(Accel::Manual);
    Step();
    speed() = 35;
    HoldBrake(true);
    EXPECT_TRUE(Logged("break1"));
    EXPECT_TRUE(cars->m_CarSkitting);
    EXPECT_EQ(sounds->m_SoundSource->clip(), Clip(EnumSounds::CAR_SKIT));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(SkidMark(i)->activeSelf());
        // Each mark is placed in the track of the rear wheel two indexes before it, slightly above
        // the road.
        EXPECT_NEAR(Wheel(4 + i)->localPosition().x, Wheel(2 + i)->localPosition().x, 1e-6);
        EXPECT_NEAR(Wheel(4 + i)->localPosition().y, 0.1f, 1e-6);
    }
    h->StepSeconds(0.5f);
    EXPECT_TRUE(cars->m_CarSkitting);
    EXPECT_GT(Wheel(4)->localScale().z, 10.0f); // lengthened by the distance driven
    h->StepSeconds(0.55f);
    EXPECT_FALSE(cars->m_CarSkitting);
    // The skid took over the source of the driving sound, so its end must bring that clip back.
    EXPECT_EQ(sounds->m_SoundSource->clip(), car().m_SoundAccelearate);
    EXPECT_EQ(cars->m_AccelerationState, State::Break); // the brake itself lasts while held
    EXPECT_EQ(BrakeLight(), Color::red());
}

TEST_F(CarManagerTest, GentleBrakeLaysNoMarks) {
    StartRun(Accel::Manual);
    Step();
    speed() = 20;
    HoldBrake(true);
    EXPECT_TRUE(Logged("break2"));
    EXPECT_FALSE(cars->m_CarSkitting);
    EXPECT_FALSE(SkidMark(0)->activeSelf());
    EXPECT_EQ(sounds->m_SoundSource->clip(), car().m_SoundAccelearate);
}

TEST_F(CarManagerTest, FinishedMarksSlideBackWithTheRoadAndVanishBehind) {
    StartRun(Accel::Manual);
    Step();
    speed() = 35;
    HoldBrake(true);
    HoldBrake(false);
    EXPECT_TRUE(Logged("break3"));
    float z = Wheel(4)->position().z;
    Step();
    // A released mark stays on the road and so moves backwards by speed / 60 each frame, about
    // 0.58 at 35. Half a second of that is some 17 units, enough to put both marks behind the car
    // and hide them.
    EXPECT_NEAR(Wheel(4)->position().z, z - speed() / 60, 1e-3);
    EXPECT_NEAR(Wheel(4)->position().y, 0.1f, 1e-6);
    h->StepSeconds(0.5f);
    EXPECT_FALSE(SkidMark(0)->activeSelf());
    EXPECT_FALSE(SkidMark(1)->activeSelf());
}

// In automatic mode the release itself goes back to accelerating, ends the skid and turns the
// light off: the test takes no Step between the release and the checks. A release logs break3 in
// manual mode and break4 in automatic mode.
TEST_F(CarManagerTest, AutomaticBrakeReleaseAcceleratesAtOnceAndStopsTheSkidLater) {
    StartRun(Accel::Auto);
    Step();
    speed() = 35;
    HoldBrake(true);
    Step();
    EXPECT_EQ(cars->m_AccelerationState, State::Break);
    HoldBrake(false);
    EXPECT_TRUE(Logged("break4"));
    EXPECT_EQ(cars->m_AccelerationState, State::Accelrate);
    EXPECT_FALSE(cars->m_CarSkitting);
    EXPECT_EQ(BrakeLight(), Color::black());
}

// Delayed stops are never cancelled: the first one ends a later skid early.
TEST_F(CarManagerTest, AnEarlierDelayedStopEndsALaterSkid) {
    StartRun(Accel::Manual);
    Step();
    speed() = 35; // first stop due after 1 s
    HoldBrake(true);
    HoldBrake(false);
    h->StepSeconds(0.5f);
    speed() = 35; // second stop due 1 s after this press
    HoldBrake(true);
    ASSERT_TRUE(cars->m_CarSkitting);
    // This is 1.05 s after the first press but only 0.55 s after the second. The stop left over
    // from the first press has come due and clears the flag about 0.45 s before the second one
    // would.
    h->StepSeconds(0.55f);
    EXPECT_FALSE(cars->m_CarSkitting);
}

TEST_F(CarManagerTest, PressesWhilePausedAreIgnored) {
    StartRun(Accel::Manual);
    game->m_GameState = EnumGameState::PAUSED;
    cars->OnBtnAccelerationControls(2);
    cars->OnBtnHornDown();
    EXPECT_EQ(cars->m_AccelerationState, State::Nuetral);
    EXPECT_FALSE(GlobalInfo::g_TutorialBrakeDone);
    EXPECT_FALSE(GlobalInfo::g_TutorialHornDone);
    EXPECT_FALSE(car().m_HeadLights->activeSelf());
}

// The brake press sets its flag in memory and swaps the hints, but stores nothing; the
// TutorialDone key appears only after the horn press.
TEST_F(CarManagerTest, TutorialBrakeHintGivesWayToTheHornHintAndOnlyTheHornSaves) {
    StartRun(Accel::Manual);
    Step();
    GameObject* brakeHint = Hint(menu->m_BtnBrake);
    GameObject* hornHint = Hint(menu->m_BtnHorn);
    ASSERT_TRUE(brakeHint->activeSelf());
    HoldBrake(true);
    EXPECT_FALSE(brakeHint->activeSelf());
    EXPECT_TRUE(hornHint->activeSelf());
    EXPECT_TRUE(GlobalInfo::g_TutorialBrakeDone);
    EXPECT_FALSE(PlayerPrefs::HasKey("TutorialDone"));
    HoldBrake(false);

    ASSERT_TRUE(h->HoldButton("Canvas/Gameplay/BtnHorn", true));
    EXPECT_FALSE(hornHint->activeSelf());
    EXPECT_TRUE(GlobalInfo::g_TutorialHornDone);
    EXPECT_TRUE(PlayerPrefs::HasKey("TutorialDone"));
}

TEST_F(CarManagerTest, HornSoundsWhileHeldWithTheHeadlightsOn) {
    StartRun(Accel::Manual);
    Step();
    cars->OnBtnHornDown();
    // The horn has a source apart from m_SoundSource, which plays the driving and skid clips, so
    // sounding it does not replace those.
    AudioSource* horn = sounds->m_SoundSourceForHornFencecrash;
    EXPECT_EQ(horn->clip(), car().m_Horn);
    EXPECT_TRUE(horn->loop());
    EXPECT_TRUE(car().m_HeadLights->activeSelf());
    cars->OnBtnHornUp();
    EXPECT_EQ(horn->clip(), nullptr);
    EXPECT_FALSE(car().m_HeadLights->activeSelf());
}

// A traffic car: its own object with a collider on the root, tagged by direction.
class HornTest : public CarManagerTest {
protected:
    // The base SetUp comes first, since it builds the scene that StartRun needs. Each horn test
    // then starts in a manual run that is one frame old.
    void SetUp() override {
        CarManagerTest::SetUp();
        StartRun(Accel::Manual);
        Step();
    }
    // Besides getting a tagged object, the car is put in the manager's list for its direction; a
    // tagged object without such an entry is ignored, as the sign test shows. Both lane fields get
    // the same lane, so the car starts out with no lane change under way.
    std::shared_ptr<Car> AddTraffic(const std::string& tag, Vector3 position, EnumRoadLane lane) {
        auto c = std::make_shared<Car>();
        c->m_CarFull = h->scene().CreateGameObject("Traffic" + std::to_string(count++));
        c->m_CarFull->setTag(tag);
        c->m_CarFull->transform()->setPosition(position);
        auto* box = c->m_CarFull->AddComponent<BoxCollider>();
        // Reaching a little below the ground, so rays cast at ground level meet it.
        box->size = Vector3(1.8f, 1.6f, 4.2f);
        // The box spans -0.3 to 1.3 in height and 2.1 to each end along z, so a car at z = 12 has
        // its tail at 9.9.
        box->center = Vector3(0, 0.5f, 0);
        c->m_CurrentLane = c->m_ApprocahingLane = lane;
        if (tag == "Traffic")
            traffic->m_TrafficCarsListLeftGenerated.push_back(c);
        else
            traffic->m_TrafficCarsListRightGenerated.push_back(c);
        return c;
    }
    void Horn() {
        cars->OnBtnHornDown();
        cars->OnBtnHornUp();
    }
    int count = 0;
};

TEST_F(HornTest, CarDrivingStraightAheadStartsALaneChange) {
    // The player's car is at x = 0; a car in lane Third just ahead, lane Fourth clear.
    auto ahead = AddTraffic("Traffic", Vector3(0, 0, 12), EnumRoadLane::Third);
    Horn();
    EXPECT_EQ(ahead->m_MovementState, EnumTrafficMovementStates::LaneChanging);
    EXPECT_EQ(ahead->m_ApprocahingLane, EnumRoadLane::Fourth);
}

TEST_F(HornTest, SideRaysFindACarSlightlyOffCentre) {
    // Just outside the straight ray, inside the one angled right by 1/20 (0.9 at 18 ahead).
    auto ahead = AddTraffic("Traffic", Vector3(1.5f, 0, 16.5f), EnumRoadLane::First);
    // The car's near edge is at 1.5 - 0.9 = 0.6, which the straight ray at x = 0 misses. The
    // angled ray is already 0.72 to the right when it reaches the tail at 14.4, so it hits.
    Horn();
    EXPECT_EQ(ahead->m_MovementState, EnumTrafficMovementStates::LaneChanging);
    EXPECT_EQ(ahead->m_ApprocahingLane, EnumRoadLane::Second);
}

TEST_F(HornTest, OutOfReachBusyOrOncomingCarsAreLeftAlone) {
    auto far = AddTraffic("Traffic", Vector3(-3.3f, 0, 12), EnumRoadLane::First);
    // The ray's 18 end 0.4 short of its tail at 9.9.
    car().m_CarFull->transform()->setPosition(Vector3(-3.3f, 0, -8.5f));
    Horn();
    EXPECT_EQ(far->m_MovementState, EnumTrafficMovementStates::MovingStraight);

    // Back within reach, so now only the busy state holds the horn off: a car already slowing down
    // must not be given a lane change on top.
    car().m_CarFull->transform()->setPosition(Vector3(-3.3f, 0, 0));
    far->m_MovementState = EnumTrafficMovementStates::DecreaseSpeed;
    Horn();
    EXPECT_EQ(far->m_MovementState, EnumTrafficMovementStates::DecreaseSpeed);
    EXPECT_EQ(far->m_ApprocahingLane, EnumRoadLane::First);

    car().m_CarFull->transform()->setPosition(Vector3(3.3f, 0, 0));
    auto oncoming = AddTraffic("OppositeTraffic", Vector3(3.3f, 0, 12), EnumRoadLane::Fourth);
    Horn();
    EXPECT_EQ(oncoming->m_MovementState, EnumTrafficMovementStates::MovingStraight);
}

TEST_F(HornTest, ATaggedObjectThatIsNoLiveCarIsIgnored) {
    GameObject* sign = h->scene().CreateGameObject("Sign");
    sign->setTag("Traffic");
    sign->transform()->setPosition(Vector3(0, 0, 8));
    sign->AddComponent<BoxCollider>()->size = Vector3(2, 2, 1);
    Horn(); // nothing to change, nothing breaks
    EXPECT_TRUE(traffic->m_TrafficCarsListLeftGenerated.empty());
}

TEST_F(CarManagerTest, AccelerationSwitchCyclesTheModesAndSavesOnlyWhenCycling) {
    StartRun(Accel::Manual);
    GameObject* buttons = menu->m_ButtonsAcceleration;
    RectTransform* brake = menu->m_BrakeButtonGameplay;
    auto label = [&] {
        return menu->m_BtnSettingAcceleration->transform()
            ->GetChild(0)
            ->gameObject()
            ->GetComponent<Text>()
            ->text;
    };
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_EQ(brake->anchoredPosition().x, -685);
    EXPECT_EQ(label(), "Manual");
    // Clearing the store first makes the later HasKey checks tell whether the switch in between
    // wrote the key.
    PlayerPrefs::DeleteAll();

    float y = brake->anchoredPosition().y;
    // 2 is None, read as next mode: Manual goes to Auto, and the second call goes back to Manual.
    // Cycling also sets the state for the new mode and moves the brake button along x only, which
    // is why y is kept beforehand.
    cars->SwitchAccelerationControls(2);
    EXPECT_EQ(GlobalInfo::g_AccelerationControl, Accel::Auto);
    EXPECT_EQ(cars->m_AccelerationState, State::Accelrate);
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_EQ(brake->anchoredPosition(), Vector2(-250, y));
    EXPECT_EQ(label(), "Auto");
    EXPECT_TRUE(PlayerPrefs::HasKey("AccelerateControl"));

    cars->SwitchAccelerationControls(2);
    EXPECT_EQ(GlobalInfo::g_AccelerationControl, Accel::Manual);
    EXPECT_EQ(cars->m_AccelerationState, State::Nuetral);
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_EQ(brake->anchoredPosition(), Vector2(-685, y));

    // Setting a mode leaves the state alone and saves nothing.
    PlayerPrefs::DeleteAll();
    cars->m_AccelerationState = State::Break;
    cars->SwitchAccelerationControls(static_cast<int>(Accel::Auto));
    EXPECT_EQ(cars->m_AccelerationState, State::Break);
    EXPECT_EQ(label(), "Auto");
    EXPECT_FALSE(PlayerPrefs::HasKey("AccelerateControl"));
}

TEST_F(CarManagerTest, ResetPutsTheCarBackToItsStartingPose) {
    StartRun(Accel::Auto, enumSteeringControls::ButtonControls);
    Step();
    speed() = 35;
    cars->OnBtnSteeringControls(1);
    HoldBrake(true);
    cars->OnBtnHornDown();
    Step(30);
    // Without this, the check for position 0 after the reset could pass with a car that never
    // moved.
    ASSERT_NE(CarX(), 0);
    controls().m_CurrentGear = 3;

    // Steering, brake and horn are all still in force here, so the reset has to undo each of them
    // itself.
    cars->ResetCarVitals();
    EXPECT_EQ(cars->m_AccelerationState, State::Accelrate);
    EXPECT_EQ(cars->m_SteerState, CarManager::EnumSteerStates::Nuetral);
    EXPECT_EQ(cars->tmpSteerState, CarManager::EnumSteerStates::Nuetral);
    EXPECT_FALSE(cars->m_CarSkitting);
    EXPECT_EQ(car().m_CarFull->transform()->localPosition(), Vector3(0, 0, 0));
    for (GameObject* part : {car().m_CarFull, car().m_CarChasis, car().m_TyresParent})
        EXPECT_NEAR(Quat::Angle(part->transform()->localRotation(), Quat::identity()), 0, 1e-3);
    EXPECT_FALSE(SkidMark(0)->activeSelf());
    EXPECT_FALSE(SkidMark(1)->activeSelf());
    EXPECT_EQ(BrakeLight(), Color::black());
    EXPECT_FALSE(car().m_HeadLights->activeSelf());
    EXPECT_EQ(sounds->m_SoundSourceForHornFencecrash->clip(), nullptr);
    EXPECT_EQ(controls().m_CurrentGear, 3); // gears and blends carry over

    // The next run, with nobody steering, drives straight on from the middle of the road.
    HoldBrake(false);
    game->m_GameState = EnumGameState::PLAYING;
    Step(60);
    EXPECT_NEAR(CarX(), 0, 1e-4f) << "the last run's turn goes on by itself";
}
