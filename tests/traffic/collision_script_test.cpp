// The player's car against the road: crashing into traffic of both directions, scraping the
// fence, and close calls, through the real contacts of the physics world.
#include "platform/ui.hpp"
#include "presentation/cameras_manager.hpp"
#include "traffic/traffic_fixture.hpp"

namespace {

using Lane = EnumRoadLane;

// Adds a gameplay camera and its manager to the traffic fixture, so that a test can project the
// player's car to the screen and compare where the close-call text stands.
class CollisionTest : public TrafficTest {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        GameObject* cam = h->scene().CreateGameObject("GamePlayCamera");
        cam->transform()->setPosition(Vector3(0, 3, -8));
        camera = cam->AddComponent<Camera>();
        h->scene()
            .CreateGameObject("CamerasManager")
            ->AddComponent<CamerasManager>()
            ->m_GamePlayCamera = camera;
        // Sounds recorded during set-up must not count in the tests' exact event totals.
        h->Audio().ClearEvents();
    }
    float PlayerZ() { return car().m_CarFull->transform()->position().z; }
    int OneShots(const std::string& source, const std::string& clip) {
        return Events(AudioEvent::Kind::OneShot, source, clip);
    }
    // A car of ours beside the player in the lane to its right, its side `gap` from the
    // player's, its tail `ahead` metres in front of the player's nose.
    Car& Beside(float gap, float ahead, float speed) {
        // SameWay puts the car at its lane's centre, and the next line overrides that. Half widths
        // are 0.9, half lengths 2.25 for the player and 2.2 for the other: gap 0.1 and ahead 1
        // give x 1.9 and z 5.45. Equal speed and cruise keep it from speeding up.
        Car& c = SameWay(Lane::Third, 0, speed, speed);
        c.m_CarFull->transform()->setPosition(Vector3(0.9f + gap + 0.9f, 0, 2.25f + ahead + 2.2f));
        return c;
    }
    Camera* camera = nullptr;
};

TEST_F(CollisionTest, CrashEndsTheRunTwoSecondsLaterWithTheCarFallingBackByTheSpeedDifference) {
    struct Case {
        bool oncoming;
        float slide; // metres per second the player's car falls back at game speed 30
    };
    // The slide is the game speed less the other car's signed speed: 30 - 12 = 18 our way, 30 -
    // (-20) = 50 oncoming.
    for (const Case& c : {Case{false, 18}, Case{true, 50}}) {
        SCOPED_TRACE(c.oncoming ? "oncoming" : "our way");
        t.traffic->ResetTraffic();
        car().m_CarFull->transform()->setPosition(Vector3(0, 0, 0));
        Playing(30);
        // Ours braked from the 15 it came with to 12; the oncoming one's controls hold 20.
        Car& other = c.oncoming ? Oncoming(Lane::Third, 3) : SameWay(Lane::Second, 3, 12, 12);
        // The other car's near end is at 3.5 - 2.2 = 1.3, behind the player's nose at 2.25, and
        // half a metre sideways still overlaps, so one step is enough for the contact.
        other.m_CarFull->transform()->setPosition(Vector3(0.5f, 0, 3.5f));
        h->Audio().ClearEvents();
        Step();
        ASSERT_EQ(t.game->m_GameState, EnumGameState::ACCIDENT);
        EXPECT_FLOAT_EQ(t.cars->m_CollidedCarSpeed, c.oncoming ? -20 : 12);
        EXPECT_TRUE(t.menu->m_ImgBrokenGlass->activeSelf());
        EXPECT_EQ(OneShots("SoundSource", "COLLISION_WITH_CAR"), 1);
        EXPECT_EQ(OneShots("HornFenceSource", "COLLISION_WITH_CAR"), 1);

        const float z0 = PlayerZ();
        // Sixty frames are one second, so the distance fallen back equals the speed difference in
        // metres per second.
        Step(60);
        EXPECT_NEAR(z0 - PlayerZ(), c.slide, 0.2f);
        EXPECT_EQ(t.game->m_GameState, EnumGameState::ACCIDENT);
        EXPECT_GT(t.game->m_DistanceCovered, 0.0f);

        // With the 60 frames above this makes 121, just past the two seconds. Game over then
        // clears the traffic, puts the car back at the origin, hides the close-call text and
        // returns to the menu music.
        Step(61);
        EXPECT_EQ(t.game->m_GameState, EnumGameState::GAMEOVER);
        EXPECT_TRUE(t.traffic->m_TrafficCarsListLeftGenerated.empty());
        EXPECT_TRUE(t.traffic->m_TrafficCarsListRightGenerated.empty());
        EXPECT_EQ(car().m_CarFull->transform()->localPosition(), Vector3(0, 0, 0));
        EXPECT_FLOAT_EQ(t.menu->m_TxtCloseCallGameplay->color.a, 0);
        EXPECT_EQ(ClipOf(MusicSource()), "MENU");
        EXPECT_EQ(ClipOf(MainSource()), "");
    }
}

TEST_F(CollisionTest, ASecondCarTouchedWhileCrashedNeitherChangesTheCrashNorEndsTheRunAgain) {
    Playing(30);
    Car& first = SameWay(Lane::Second, 3, 12, 12);
    first.m_CarFull->transform()->setPosition(Vector3(0.5f, 0, 3.5f));
    Step();
    ASSERT_EQ(t.game->m_GameState, EnumGameState::ACCIDENT);
    // The car slides back into a second one half a second later.
    Step(20);
    Car& second = SameWay(Lane::First, 0, 5, 20);
    // Placed right on the player's car so that they surely touch. The recorded speed must stay the
    // first car's 12.
    second.m_CarFull->transform()->setPosition(car().m_CarFull->transform()->position());
    Step(10);
    EXPECT_FLOAT_EQ(t.cars->m_CollidedCarSpeed, 12);
    // 20 + 10 + 91 = 121 frames since the first crash, so the game over here is the first car's.
    Step(91);
    ASSERT_EQ(t.game->m_GameState, EnumGameState::GAMEOVER);
    // A new run starts at once: no second game over may end it.
    t.game->m_GameState = EnumGameState::PLAYING;
    // A two-second countdown begun by the second touch would run out about 20 frames into this
    // run, well within the 90.
    Step(90);
    EXPECT_EQ(t.game->m_GameState, EnumGameState::PLAYING);
}

TEST_F(CollisionTest, FenceScrapeCostsATenthOfTheSpeedOnlyAboveTheFloorAndAlwaysSounds) {
    GameObject* fence = h->scene().CreateGameObject("Fence");
    fence->setTag("Fence");
    // The near face stands at 5.3 - 0.5 = 4.8. The car's side reaches 4.9 when it is at x 4.0, and
    // is far clear at x 0.
    fence->transform()->setPosition(Vector3(5.3f, 0.5f, 0));
    fence->AddComponent<BoxCollider>()->size = Vector3(1.0f, 1.0f, 60);
    // The test car's slowest is 10: its floor is 11.
    struct Case {
        float speed, after;
    };
    // The floor decides whether speed is taken, not how low it may fall: 30 loses 3, 11 is not
    // above the floor and keeps its speed, and 11.5 drops to 10.35, below the floor.
    for (const Case& c : {Case{30, 27}, Case{11, 11}, Case{11.5f, 11.5f - 1.15f}}) {
        car().m_CarFull->transform()->setPosition(Vector3(0, 0, 0));
        // A frame clear of the fence ends the last contact, so that the next placement starts a
        // new one.
        Step();
        Playing(c.speed);
        h->Audio().ClearEvents();
        car().m_CarFull->transform()->setPosition(Vector3(4.0f, 0, 0));
        const float before = t.game->m_GameSpeed;
        t.game->m_GameState = EnumGameState::PAUSED; // nothing else may change the speed
        Step();
        EXPECT_NEAR(t.game->m_GameSpeed, c.speed + (c.after - before), 1e-4f) << c.speed;
        // Both kinds of event are added, so the count holds whichever way the clip is played.
        EXPECT_EQ(Events(AudioEvent::Kind::Play, "HornFenceSource", "COLLISION_WITH_SIDE") +
                      OneShots("HornFenceSource", "COLLISION_WITH_SIDE"),
                  0)
            << "the scrape sounds only while driving";
    }
    // While driving the scrape is heard.
    car().m_CarFull->transform()->setPosition(Vector3(0, 0, 0));
    Step();
    Playing(30);
    h->Audio().ClearEvents();
    car().m_CarFull->transform()->setPosition(Vector3(4.0f, 0, 0));
    Step();
    EXPECT_EQ(Events(AudioEvent::Kind::Play, "HornFenceSource", "COLLISION_WITH_SIDE") +
                  OneShots("HornFenceSource", "COLLISION_WITH_SIDE"),
              1);
}

TEST_F(CollisionTest, ThreeCloseCallsInARowCountShowAndRaiseTheCarsBest) {
    // The stored best only rises: after three calls 0 becomes 3, while 5 stays 5.
    for (int best : {0, 5}) {
        SCOPED_TRACE("best " + std::to_string(best));
        t.game->m_CloseCalls = 0;
        car().m_CloseCalls = best;
        for (int n = 1; n <= 3; ++n) {
            // Takes away the car already passed, so that only the new one can count. The run's own
            // tally must survive this to reach 3.
            t.traffic->ResetTraffic();
            Playing(30);
            h->Audio().ClearEvents();
            Beside(0.1f, 1.0f, 10);
            int frames = 0;
            // Stops on the very frame the call is counted, while the text is still almost opaque
            // and has hardly risen; 120 frames bound the wait.
            while (t.game->m_CloseCalls < n && frames++ < 120)
                Step();
            ASSERT_EQ(t.game->m_CloseCalls, n);
            EXPECT_EQ(t.game->m_GameState, EnumGameState::PLAYING);
            EXPECT_EQ(t.menu->m_TxtCloseCallGameplay->text, "+" + std::to_string(n));
            EXPECT_GT(t.menu->m_TxtCloseCallGameplay->color.a, 0.95f);
            EXPECT_EQ(OneShots("HornFenceSource", "CLOSE_CALL") +
                          Events(AudioEvent::Kind::Play, "HornFenceSource", "CLOSE_CALL"),
                      1);
            // Over the car across the screen, at the anchor's height (risen one frame since).
            const Vector3 seen =
                camera->WorldToScreenPoint(car().m_CarFull->transform()->position());
            auto* rect = t.menu->m_TxtCloseCallGameplay->rectTransform();
            EXPECT_NEAR(rect->position().x, seen.x, 0.5f);
            // The text may have climbed one frame's worth, 70 / 60 or about 1.17 units, plus
            // rounding.
            EXPECT_NEAR(rect->anchoredPosition().y, 0, 70.0f / 60 + 1e-3f);
        }
        EXPECT_EQ(car().m_CloseCalls, std::max(best, 3));
    }
}

TEST_F(CollisionTest, NoCloseCallTooSlowWhileCrashedOrWideOfTheCar) {
    struct Case {
        const char* what;
        float speed;
        bool crashed;
        float gap;
    };
    // Each case breaks one condition and keeps the others. The first shows that 16.6 itself is
    // still too slow.
    const Case cases[] = {
        {"at 16.6 exactly", 16.6f, false, 0.1f},
        {"crashed", 30, true, 0.1f},
        {"two lanes away", 30, false, 2.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.traffic->ResetTraffic();
        t.game->m_CloseCalls = 0;
        Playing(c.speed);
        if (c.crashed) t.game->m_GameState = EnumGameState::ACCIDENT;
        Beside(c.gap, 1.0f, c.speed - 8);
        for (int frame = 0; frame < 90; ++frame) {
            // Both speeds are held each frame. With them equal a crashed car does not fall back,
            // so the other car, 8 slower, is still overtaken.
            t.game->m_GameSpeed = c.speed;
            t.cars->m_CollidedCarSpeed = c.speed;
            Step();
        }
        EXPECT_EQ(t.game->m_CloseCalls, 0);
        // Proves the pass really took place, so a count of 0 does not come from a car never
        // reached.
        EXPECT_TRUE(t.traffic->m_TrafficCarsListLeftGenerated.empty()) << "passed and gone";
    }
}

TEST_F(CollisionTest, APassCountsWithASideGapOfUpToAboutHalfAMetre) {
    const struct {
        float gap;
        // The limit lies somewhere between 0.5 and 0.7; the test does not pin it closer.
        int counted;
    } cases[] = {{0.05f, 1}, {0.3f, 1}, {0.5f, 1}, {0.7f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("gap " + std::to_string(c.gap));
        t.traffic->ResetTraffic();
        t.game->m_CloseCalls = 0;
        Playing(30);
        Beside(c.gap, 1.0f, 22);
        for (int frame = 0; frame < 120; ++frame)
            Step();
        EXPECT_EQ(t.game->m_CloseCalls, c.counted);
    }
}

TEST_F(CollisionTest, RidingInAndOutOfACarsZoneIsOnePass) {
    t.traffic->ResetTraffic();
    t.game->m_CloseCalls = 0;
    Playing(30);
    // At the player's own speed of 30 the car keeps its distance, so only the moves below bring
    // its zone in and out.
    Transform* other = Beside(0.3f, 1.5f, 30).m_CarFull->transform();
    const Vector3 clear = other->position();
    for (int i = 0; i < 4; ++i)
        for (float back : {1.0f, 0.0f}) { // its zone over the player's nose, then clear of it
            other->setPosition(clear - Vector3(0, 0, back));
            // Several frames in each place let the physics notice the zone being entered and left.
            for (int frame = 0; frame < 3; ++frame) {
                t.game->m_GameSpeed = 30;
                Step();
            }
        }
    EXPECT_EQ(t.game->m_CloseCalls, 1);
}

// Leaving the zone is what counts a pass, so a car taken off the road while its zone touches the
// player must not look like one driving on.
TEST_F(CollisionTest, ACarThatLeavesTheRoadBesideThePlayerIsNoCloseCall) {
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "driving on");
        t.traffic->ResetTraffic();
        t.game->m_CloseCalls = 0;
        Playing(30);
        // Holding its place, its zone behind its tail beside the player's car.
        Car& other = Beside(0.1f, -3.75f, 30);
        Step(3);
        // Being inside the zone counts nothing yet.
        ASSERT_EQ(t.game->m_CloseCalls, 0);
        h->Audio().ClearEvents();
        if (removed)
            t.traffic->ResetTraffic();
        else
            other.m_Controls.m_TurnSpeed = 60; // pulls away: the zone passes the player
        for (int frame = 0; frame < 30; ++frame) {
            // Holding 30 leaves the other car's own speed, or its removal, as the one thing that
            // parts the two.
            t.game->m_GameSpeed = 30;
            Step();
        }
        EXPECT_EQ(t.game->m_CloseCalls, removed ? 0 : 1);
        EXPECT_EQ(OneShots("HornFenceSource", "CLOSE_CALL"), removed ? 0 : 1);
    }
}

} // namespace
