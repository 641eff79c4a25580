// A minute of driving in the full game scene on an empty road, in every steering and
// acceleration mode, with the autopilot on the player's controls: speed, distance, gears, the
// live panels and the car's place across the road checked frame by frame.
#include "app/headless_runner.hpp"
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/format.hpp"
#include "platform/input.hpp"
#include "platform/prefs.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui.hpp"
#include "player_car/autopilot.hpp"
#include "player_car/car_manager.hpp"
#include "scene/game_scene.hpp"
#include "support/game_state.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct Mode {
    enumAccelerationControls accel;
    enumSteeringControls steer;
    const char* name;
};

class DriveTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override {
        h.reset();
        ResetGameState();
    }
    std::unique_ptr<Harness> h;
};

int ExpectedGear(float speed, float band, int gears) {
    return std::clamp(static_cast<int>(std::ceil(speed / band - 1e-5f)), 1, gears);
}

TEST_P(DriveTest, AMinuteBehavesAsTheRulesSay) {
    const Mode mode = GetParam();
    GlobalInfo::g_AccelerationControl = mode.accel;
    GlobalInfo::g_SteerControl = mode.steer;
    const GameContent content = LoadGameContent(DefaultContentDir());
    h = std::make_unique<Harness>(
        [&](Scene& scene) {
            InputFeed::SetAccelerometerPresent(true); // a phone
            BuildGameScene(scene, content);
            scene.CreateGameObject("Autopilot")->AddComponent<Autopilot>(5);
        },
        5);
    h->Step();
    // No traffic: the rules of driving, not of weaving through it.
    StartQuickRun(QuickRunChoices{std::nullopt, std::nullopt, 0, std::nullopt});

    GameManager& game = *GameManager::Instance();
    CarManager& cars = *CarManager::Instance();
    MenuManager& menu = *MenuManager::Instance();
    ASSERT_EQ(game.m_GameState, EnumGameState::PLAYING);
    const CarControls& c = cars.m_selectedCar->m_Controls;
    const float dt = Harness::kFrameTime;
    const float band = c.m_CarMaxSpeed / c.m_TotalGears;
    EXPECT_EQ(game.m_GameSpeed, c.m_CarMinSpeed);

    double expectedDistance = 0;
    float minX = 0, maxX = 0;
    bool reachedTopGear = false;
    int gear = c.m_CurrentGear;
    int aboveFor = 0, belowFor = 0, acceleratingFor = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        const float before = game.m_GameSpeed;
        h->Step();
        const float v = game.m_GameSpeed;
        SCOPED_TRACE("frame " + std::to_string(frame) + " at " + std::to_string(v) + " m/s");
        ASSERT_EQ(game.m_GameState, EnumGameState::PLAYING);

        // Speed: never above the top speed, never more than one frame's braking below the
        // minimum.
        ASSERT_LE(v, c.m_CarMaxSpeed);
        ASSERT_GE(v, c.m_CarMinSpeed - c.m_BreakDeccleration * dt - 1e-4f);
        // Distance: the speed of the frame, before or after this frame's change.
        expectedDistance += (before + v) * 0.5 * dt * 0.001;
        ASSERT_NEAR(game.m_DistanceCovered, expectedDistance, 1e-4 + expectedDistance * 1e-3);

        // Gears: within range, one shift at most per frame, and in the speed's band whenever
        // the car has been accelerating (braking may hold a gear while the skid sounds).
        ASSERT_GE(c.m_CurrentGear, 1);
        ASSERT_LE(c.m_CurrentGear, c.m_TotalGears);
        ASSERT_LE(std::abs(c.m_CurrentGear - gear), 1);
        gear = c.m_CurrentGear;
        reachedTopGear |= gear == c.m_TotalGears;
        acceleratingFor = cars.m_AccelerationState == CarManager::EnumAccelerationStates::Accelrate
                              ? acceleratingFor + 1
                              : 0;
        if (acceleratingFor > 3 && v < c.m_CarMaxSpeed) {
            ASSERT_EQ(gear, ExpectedGear(v, band, c.m_TotalGears));
        }

        // The read-outs.
        const int shown = std::atoi(cars.m_TxtSpeed->text.c_str());
        ASSERT_LE(std::fabs(shown - v * 3.6f), 0.5f + 1e-3f) << cars.m_TxtSpeed->text;
        ASSERT_EQ(menu.m_TxtGear->text, std::to_string(gear));
        aboveFor = v > GameManager::kHundredKmh ? aboveFor + 1 : 0;
        belowFor = v > GameManager::kHundredKmh ? 0 : belowFor + 1;
        GameObject* panel = menu.m_PnlTimeAbove100Gameplay;
        if (aboveFor >= 2) {
            ASSERT_TRUE(panel->activeSelf());
        }
        if (belowFor >= 2) {
            ASSERT_FALSE(panel->activeSelf());
        }
        if (panel->activeSelf()) {
            // The game's one-decimal format: halves round away from zero.
            ASSERT_EQ(panel->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text,
                      Format::F1(game.m_TimeAboveHundred - game.timeAbovehudnredRestVal));
        }
        // One-way traffic: never in the oncoming lanes.
        ASSERT_FALSE(menu.m_PnlTimeInOppositeLaneGameplay->activeSelf());

        // Across the road: never past an edge by more than one frame's sideways movement.
        const float x = cars.m_selectedCar->m_CarFull->transform()->position().x;
        const float limit = c.TurnLimit + std::pow(std::min(v, 38.0f), 2) / cars.TmpLimtvalue;
        ASSERT_LE(std::fabs(x), 4.0f + (1 + c.m_LerpSpeed * dt) * limit * dt + 1e-4f);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    EXPECT_TRUE(reachedTopGear);
    EXPECT_GT(game.m_TimeAboveHundred, 10.0f);
    // The autopilot changed lanes with the controls of the mode.
    EXPECT_GT(maxX - minX, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, DriveTest,
    ::testing::Values(
        Mode{enumAccelerationControls::Auto, enumSteeringControls::ButtonControls, "AutoButtons"},
        Mode{enumAccelerationControls::Auto, enumSteeringControls::TiltControls, "AutoTilt"},
        Mode{enumAccelerationControls::Auto, enumSteeringControls::Steering, "AutoWheel"},
        Mode{enumAccelerationControls::Manual, enumSteeringControls::ButtonControls,
             "ManualButtons"},
        Mode{enumAccelerationControls::Manual, enumSteeringControls::TiltControls, "ManualTilt"},
        Mode{enumAccelerationControls::Manual, enumSteeringControls::Steering, "ManualWheel"}),
    [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

} // namespace
