// Keys hold the driving screen's controls as a finger would, and Esc pauses and resumes.
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "platform/backends/sdl/sdl_input.hpp"
#include "platform/backends/sdl/sdl_window.hpp"
#include "platform/ui.hpp"
#include "player_car/car_manager.hpp"
#include "scene/game_scene.hpp"
#include "support/game_state.hpp"
#include "support/harness.hpp"
#include "support/scoped_env.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {
// Checks keyboard control of the driving screen at two levels. The fixture builds a drive scene
// with button steering, feeds key codes through the Harness and reads the on-screen buttons and
// the game state back. The tilt test at the end uses no fixture: it opens an SDL window, hands key
// events straight to SdlInput and watches where the car goes. Both reset the game state before
// building the scene, because that state outlives a scene.
class DesktopControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        content = LoadGameContent(DefaultContentDir());
        harness = std::make_unique<Harness>(
            DriveSceneBuilder(content, {enumSteeringControls::ButtonControls, {}, {}, {}}));
        harness->Step(10);
        ASSERT_EQ(GameManager::Instance()->m_GameState, EnumGameState::PLAYING);
    }
    // Gives null both when the object is missing and when it has no Button, so callers assert on
    // the result before using it.
    Button* ButtonNamed(const std::string& name) {
        GameObject* go = harness->scene().Find(name);
        return go ? go->GetComponent<Button>() : nullptr;
    }
    // Steps one frame after the change, so the caller can check its effect straight away.
    void Key(KeyCode k, bool down) {
        harness->Key(k, down);
        harness->Step();
    }
    // The scene goes first, so nothing its destruction does to the game state outlasts the reset.
    void TearDown() override {
        harness.reset();
        ResetGameState();
    }
    GameContent content;
    std::unique_ptr<Harness> harness;
};
} // namespace

TEST_F(DesktopControlsTest, KeysHoldTheOnScreenControls) {
    struct Case {
        KeyCode key;
        const char* button;
    };
    const Case cases[] = {{KeyCode::LeftArrow, "BtnLeft"},
                          {KeyCode::D, "BtnRight"},
                          {KeyCode::Space, "BtnBrake"},
                          {KeyCode::S, "BtnBrake"},
                          {KeyCode::H, "BtnHorn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Button* b = ButtonNamed(c.button);
        ASSERT_NE(b, nullptr);
        Key(c.key, true);
        EXPECT_TRUE(b->isPressed());
        // No further key event is sent during these frames: the press has to hold by itself until
        // the key comes up.
        harness->Step(5);
        EXPECT_TRUE(b->isPressed());
        Key(c.key, false);
        EXPECT_FALSE(b->isPressed());
    }
}

TEST_F(DesktopControlsTest, TwoKeysOnOneControlReleaseItWhenBothAreUp) {
    Button* brake = ButtonNamed("BtnBrake");
    ASSERT_NE(brake, nullptr);
    Key(KeyCode::Space, true);
    Key(KeyCode::DownArrow, true);
    // The down arrow is still held here, so letting go of Space alone must not release the brake.
    Key(KeyCode::Space, false);
    EXPECT_TRUE(brake->isPressed());
    Key(KeyCode::DownArrow, false);
    EXPECT_FALSE(brake->isPressed());
}

TEST_F(DesktopControlsTest, EscapePausesAndThenResumes) {
    Key(KeyCode::Escape, true);
    Key(KeyCode::Escape, false);
    EXPECT_EQ(GameManager::Instance()->m_GameState, EnumGameState::PAUSED);
    // The first press was released above, so this counts as a new press rather than a held key.
    Key(KeyCode::Escape, true);
    Key(KeyCode::Escape, false);
    harness->StepSeconds(4.5f); // the 3-2-1-Go! countdown
    EXPECT_EQ(GameManager::Instance()->m_GameState, EnumGameState::PLAYING);
}

// Tilt steering from the keyboard: the emulated device comes back to level as the key is let
// go, so the car stops crossing the road close to where it was when the key came up, as it does
// when a steering button is let go.
TEST(EmulatedTiltTest, LettingGoOfTheKeyStopsTheCarCrossingTheRoad) {
    // Must come before SdlWindow::Open, since SDL picks its video driver from this variable when
    // video starts.
    ScopedEnv offscreen("SDL_VIDEODRIVER", "offscreen");
    ResetGameState();
    const GameContent content = LoadGameContent(DefaultContentDir());
    Harness harness(DriveSceneBuilder(content, {enumSteeringControls::TiltControls, std::nullopt, 0, {}}));
    std::string error;
    WindowOptions options;
    options.width = 320;
    options.height = 180;
    options.vsync = false;
    auto window = SdlWindow::Open(options, error);
    ASSERT_TRUE(window) << error;
    SdlInput input(*window);
    // Input advances before the game, so the game's step sees this frame's tilt and not the last
    // one's.
    auto frame = [&] {
        input.Step(Harness::kFrameTime);
        harness.Step();
    };
    // Builds the event by hand and skips SDL's queue. Only the type and the scancode are filled
    // in; the rest stays zero.
    auto key = [&](bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = SDL_SCANCODE_LEFT;
        SdlInput::Requests r;
        input.Handle(e, r);
    };
    for (int i = 0; i < 240; ++i) // up to speed on an empty road
        frame();
    ASSERT_EQ(GameManager::Instance()->m_GameState, EnumGameState::PLAYING);
    ASSERT_GT(GameManager::Instance()->m_GameSpeed, 20.0f);
    Transform* car = CarManager::Instance()->m_selectedCar->m_CarFull->transform();

    key(true);
    // Read before any frame has run with the key down, so it is the position before steering.
    const float start = car->position().x;
    for (int i = 0; i < 15; ++i)
        frame();
    key(false);
    const float released = car->position().x;
    // Left lowers x. Without this check, a key that did nothing would also pass the drift test
    // below.
    EXPECT_LT(released, start - 0.5f) << "the key did not steer";
    for (int i = 0; i < 120; ++i)
        frame();
    // Allows 0.3 units of movement either way over the 120 frames after release.
    EXPECT_LT(std::fabs(car->position().x - released), 0.3f)
        << "drifted on from " << released << " to " << car->position().x;
    // Exact equality is meant: the tilt has to reach level, not just come near it.
    EXPECT_EQ(Input::acceleration().x, 0.0f);
    ResetGameState();
}
