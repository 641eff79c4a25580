// Keys hold the driving screen's controls as a finger would, and Esc pauses and resumes.
#include "app/desktop_main.hpp"
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "platform/ui.hpp"
#include "support/game_state.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>

namespace {
class DesktopControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        content = LoadGameContent(DefaultContentDir());
        harness = std::make_unique<Harness>(DriveSceneBuilder(content, "buttons"));
        harness->Step(10);
        ASSERT_EQ(GameManager::Instance()->m_GameState, EnumGameState::PLAYING);
    }
    Button* ButtonNamed(const std::string& name) {
        GameObject* go = harness->scene().Find(name);
        return go ? go->GetComponent<Button>() : nullptr;
    }
    void Key(KeyCode k, bool down) {
        harness->Key(k, down);
        harness->Step();
    }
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
    Key(KeyCode::Space, false);
    EXPECT_TRUE(brake->isPressed());
    Key(KeyCode::DownArrow, false);
    EXPECT_FALSE(brake->isPressed());
}

TEST_F(DesktopControlsTest, EscapePausesAndThenResumes) {
    Key(KeyCode::Escape, true);
    Key(KeyCode::Escape, false);
    EXPECT_EQ(GameManager::Instance()->m_GameState, EnumGameState::PAUSED);
    Key(KeyCode::Escape, true);
    Key(KeyCode::Escape, false);
    harness->StepSeconds(4.5f); // the 3-2-1-Go! countdown
    EXPECT_EQ(GameManager::Instance()->m_GameState, EnumGameState::PLAYING);
}
