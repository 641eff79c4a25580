// Contacts in the whole game scene, with a probe on the player's car that notes each contact
// as the physics world reports it, so every case is shown to happen before what follows from
// it is checked: a second traffic car touched during the accident, and close calls at the
// close-call speed floor and just above it.
#include "app/headless_runner.hpp"
#include "game_flow/collision_script.hpp"
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/physics.hpp"
#include "platform/prefs.hpp"
#include "platform/render.hpp"
#include "player_car/car_manager.hpp"
#include "scene/content.hpp"
#include "scene/game_scene.hpp"
#include "support/game_state.hpp"
#include "support/harness.hpp"
#include "traffic/traffic_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
struct Contact {
    bool begins;
    std::string tag;
    EnumGameState state;
    float speed;
};

class ContactProbe : public ComponentOf<ContactProbe> {
public:
    std::vector<Contact> seen;
    void OnCollisionEnter(const Collision& c) override { Note(true, c); }
    void OnCollisionExit(const Collision& c) override { Note(false, c); }

private:
    void Note(bool begins, const Collision& c) {
        const GameManager* game = GameManager::Instance();
        if (c.gameObject && game)
            seen.push_back({begins, c.gameObject->tag(), game->m_GameState, game->m_GameSpeed});
    }
};

class ContactsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        content = LoadGameContent(DefaultContentDir());
        h = std::make_unique<Harness>([this](Scene& scene) { BuildGameScene(scene, content); });
        h->Step();
        // No traffic of its own: the test places each car.
        StartQuickRun(QuickRunChoices{std::nullopt, EnumTrafficMode::ONE_WAY, 0, std::nullopt});
        h->Step();
        ASSERT_EQ(Game().m_GameState, EnumGameState::PLAYING);
        probe = Player().m_CarFull->AddComponent<ContactProbe>();
    }
    void TearDown() override {
        h.reset();
        ResetGameState();
    }
    static GameManager& Game() { return *GameManager::Instance(); }
    static CarManager& Cars() { return *CarManager::Instance(); }
    static TrafficManager& Traffic() { return *TrafficManager::Instance(); }
    static Car& Player() { return *Cars().m_selectedCar; }
    Vector3 PlayerAt() { return Player().m_CarFull->transform()->position(); }

    // A same-way car from the real spawner, put at `at` and driving at `speed`.
    Car& TrafficCar(Vector3 at, float speed) {
        const int density = GlobalInfo::g_TrafficDensity;
        const int run = Traffic().m_RunDensity;
        GlobalInfo::g_TrafficDensity = Traffic().m_RunDensity = 1000;
        Traffic().GenerateSameWayTraffic();
        GlobalInfo::g_TrafficDensity = density;
        Traffic().m_RunDensity = run;
        Car& c = *Traffic().m_TrafficCarsListLeftGenerated.back();
        c.m_CarFull->transform()->setPosition(at);
        c.m_Controls.m_TurnSpeed = c.m_Controls.m_CarMaxSpeed = speed;
        return c;
    }
    // The width of a car's own box (its root's collider).
    static float Width(const GameObject& car) {
        const BoxCollider* box = car.GetComponent<BoxCollider>();
        return box ? box->size.x * car.transform()->lossyScale().x : 0;
    }
    std::string Seen() const {
        std::string out;
        for (const Contact& c : probe->seen)
            out += std::string(c.begins ? " +" : " -") + c.tag + "@" +
                   std::to_string(static_cast<int>(c.state)) + "/" + std::to_string(c.speed);
        return out + " at " + std::to_string(GameManager::Instance()->m_GameSpeed) + " state " +
               std::to_string(static_cast<int>(GameManager::Instance()->m_GameState));
    }
    int Count(bool begins, const std::string& tag, EnumGameState state) const {
        int n = 0;
        for (const Contact& c : probe->seen)
            n += c.begins == begins && c.tag == tag && c.state == state;
        return n;
    }

    GameContent content;
    std::unique_ptr<Harness> h;
    ContactProbe* probe = nullptr;
};
} // namespace

TEST_F(ContactsTest, ASecondCarTouchedDuringTheAccidentChangesNothingOfTheCrash) {
    TrafficCar(PlayerAt() + Vector3(0, 0, 1.5f), 10);
    for (int i = 0; i < 30 && Game().m_GameState == EnumGameState::PLAYING; ++i)
        h->Step();
    ASSERT_EQ(Game().m_GameState, EnumGameState::ACCIDENT);
    const float collided = Cars().m_CollidedCarSpeed;
    ASSERT_FLOAT_EQ(collided, 10);

    // Half a second into the accident a second car, another speed, drives into the player's.
    h->StepSeconds(0.5f);
    const int before = Count(true, "Traffic", EnumGameState::ACCIDENT);
    TrafficCar(PlayerAt(), 25);
    for (int i = 0; i < 10 && Count(true, "Traffic", EnumGameState::ACCIDENT) == before; ++i)
        h->Step();
    ASSERT_GT(Count(true, "Traffic", EnumGameState::ACCIDENT), before)
        << "the second car never touched the player's: the case was not reached";
    EXPECT_FLOAT_EQ(Cars().m_CollidedCarSpeed, collided);

    // The game over comes two seconds after the first contact, once: a new run then goes on.
    h->StepSeconds(1.6f);
    ASSERT_EQ(Game().m_GameState, EnumGameState::GAMEOVER);
    GlobalInfo::g_Money = 100000;
    MenuManager::Instance()->OnBtnContinueFromHereClick();
    ASSERT_EQ(Game().m_GameState, EnumGameState::PLAYING);
    Traffic().ResetTraffic();
    h->StepSeconds(1.0f);
    EXPECT_EQ(Game().m_GameState, EnumGameState::PLAYING) << "the second contact ended a run too";
}

TEST_F(ContactsTest, ACloseCallCountsOnlyAboveTheSpeedFloor) {
    const float floor = CollisionScript::kCloseCallSpeed;
    const struct {
        const char* what;
        float speed;
        int closeCalls;
    } cases[] = {
        {"at the floor exactly", floor, 0},
        {"just above it", floor + 0.5f, 1},
    };
    CarControls& controls = Player().m_Controls;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Traffic().ResetTraffic();
        Game().m_CloseCalls = 0;
        probe->seen.clear();
        // The car holds exactly this speed: its slowest and its fastest.
        controls.m_CarMinSpeed = controls.m_CarMaxSpeed = c.speed;
        Game().m_GameSpeed = c.speed;
        h->Step();
        ASSERT_EQ(Game().m_GameSpeed, c.speed);
        // A slower car in the middle of the lane to the right, the player's car beside that
        // lane with its side a hand's width from the other's (clear of the physics' margins,
        // well inside the zone's reach).
        const EnumRoadLane lane = EnumRoadLane::Third;
        const float laneX = Traffic().m_RoadLane[static_cast<int>(lane)].x;
        Vector3 at = PlayerAt();
        Car& other = TrafficCar(Vector3(laneX, 0, at.z + 8), c.speed - 8);
        other.m_CurrentLane = other.m_ApprocahingLane = lane;
        other.m_MovementState = EnumTrafficMovementStates::MovingStraight;
        at.x = laneX - (Width(*Player().m_CarFull) + Width(*other.m_CarFull)) / 2 - 0.12f;
        Player().m_CarFull->transform()->setPosition(at);
        for (int i = 0; i < 240 && Count(false, "CloseCall", EnumGameState::PLAYING) == 0; ++i)
            h->Step();
        ASSERT_EQ(Count(false, "CloseCall", EnumGameState::PLAYING), 1)
            << "the close-call zone never passed the player's car: the case was not reached"
            << Seen();
        for (const Contact& seen : probe->seen)
            if (!seen.begins && seen.tag == "CloseCall") {
                EXPECT_EQ(seen.speed, c.speed);
            }
        EXPECT_EQ(Game().m_CloseCalls, c.closeCalls);
        EXPECT_EQ(Count(true, "Traffic", EnumGameState::PLAYING), 0) << "it hit the car instead";
    }
}
