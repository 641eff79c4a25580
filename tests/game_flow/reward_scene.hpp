// The test scene with what the daily reward and the wallet draw on: the seven-tile daily-reward
// panel, the wallet with its three blocks, the reward panel with its cash and environment rows,
// and a start-menu panel to hang the wallet on. The device clock is a manual one.
#pragma once

#include "game_flow/daily_reward.hpp"
#include "game_flow/device_clock.hpp"
#include "platform/ui/graphic.hpp"
#include "support/test_scene.hpp"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

struct RewardPanels {
    GameObject* startMenu = nullptr;
    std::array<Text*, DailyReward::kTiles> tiles{};
    Text* distance = nullptr;
    Text* coins = nullptr;
    Text* cash = nullptr;
    GameObject* cashRow = nullptr;
    GameObject* environmentRow = nullptr;
    Text* amount = nullptr;
};

// Builds the panels into the scene and hands them to the menu controller.
void BuildRewardPanels(Scene& scene, MenuManager& menu, RewardPanels& out);

class RewardSceneTest : public ::testing::Test {
protected:
    // 3 March 2027, 10:20:30: the record of the worked examples.
    static constexpr LocalDateTime kStart{2027, 3, 3, 10, 20, 30};

    void SetUp() override;
    void TearDown() override;

    void SetNow(LocalDateTime now) { clock->Set(now); }
    // One refresh past its first second, at the clock's time.
    void Refresh();
    // Opens or closes the daily-reward panel as far as the refresh can tell.
    void SetPanelOpen(bool open);
    std::string TileText(int i) const { return p.tiles[i]->text; }
    float TileScale(int i) const { return p.tiles[i]->transform()->localScale().x; }
    DateTimeInfo& record() { return GlobalInfo::g_LastRewardDateTime; }

    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<Harness> h;
    TestScene t;
    RewardPanels p;
};
