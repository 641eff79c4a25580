// The wallet widget, the money-and-coins update and the reward panel.
#include "game_flow/reward_scene.hpp"

#include "platform/prefs.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {

// Checks what the menu controller writes to the wallet and the reward panel, reading the text
// widgets and saved values straight after each call. Amounts live in GlobalInfo, outside the
// scene, so every test sets the ones it needs before it calls. Moving the wallet refreshes all
// three texts, while a payment refreshes only cash and coins.
class WalletTest : public RewardSceneTest {};

TEST_F(WalletTest, MovingTheWalletPutsItTopRightAndRefreshesAllThreeTexts) {
    GlobalInfo::g_Money = 1234;
    GlobalInfo::g_Coins = 7;
    GlobalInfo::g_TotalDistanceCovered = 12.34f;
    // Hidden first, so the move itself has to show it.
    t.menu->m_Money->SetActive(false);
    t.menu->SetMoneyParent(p.startMenu);

    EXPECT_TRUE(t.menu->m_Money->activeSelf());
    EXPECT_EQ(t.menu->m_Money->transform()->parent(), p.startMenu->transform());
    auto* rect = t.menu->m_Money->GetComponent<RectTransform>();
    // Anchors and pivot at (1, 1) with no offset lay the wallet's top right corner on that of its
    // parent.
    EXPECT_EQ(rect->anchorMin(), Vector2(1, 1));
    EXPECT_EQ(rect->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(rect->pivot(), Vector2(1, 1));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(p.cash->text, "1234$");
    EXPECT_EQ(p.coins->text, "7");
    EXPECT_EQ(p.distance->text, "12.3Km");

    // Rounded, not cut off: 0.96 gives 1.0 where cutting would give 0.9, and the zero after the
    // point stays.
    GlobalInfo::g_TotalDistanceCovered = 0.96f;
    t.menu->SetMoneyParent(p.startMenu);
    EXPECT_EQ(p.distance->text, "1.0Km");
}

TEST_F(WalletTest, PayingAddsSavesMoneyAndCoinsAndLeavesTheDistance) {
    // With no saved values left, the -1 defaults below would give away a payment that was not
    // stored.
    PlayerPrefs::DeleteAll();
    GlobalInfo::g_Money = 100;
    GlobalInfo::g_Coins = 10;
    // A marker text: any refresh of the distance would overwrite it.
    p.distance->text = "old";
    // 100 + 602 gives 702. The coins gain nothing, yet they are saved too.
    t.menu->UpdateMoneyAndCoins(602, 0);
    EXPECT_EQ(GlobalInfo::g_Money, 702);
    EXPECT_EQ(GlobalInfo::g_Coins, 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Money", -1), 702);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 10);
    EXPECT_EQ(p.cash->text, "702$");
    EXPECT_EQ(p.coins->text, "10");
    EXPECT_EQ(p.distance->text, "old");
}

TEST_F(WalletTest, TheRewardPanelShowsOneRowForItsKind) {
    t.menu->ShowItemRecievedPnl(EnumItemReceived::CashReward, 50);
    EXPECT_TRUE(t.menu->m_PnlItemRecived->activeSelf());
    EXPECT_TRUE(p.cashRow->activeSelf());
    EXPECT_FALSE(p.environmentRow->activeSelf());
    EXPECT_EQ(p.amount->text, "50");

    // Called with the panel still open, so the cash row must be switched off by this call.
    t.menu->ShowItemRecievedPnl(EnumItemReceived::EnvironmentUnlocked, 0);
    EXPECT_FALSE(p.cashRow->activeSelf());
    EXPECT_TRUE(p.environmentRow->activeSelf());
    EXPECT_EQ(p.amount->text, "50") << "the amount is the cash row's alone";

    t.menu->HideItemRecievedPnl();
    EXPECT_FALSE(t.menu->m_PnlItemRecived->activeSelf());
}

} // namespace
