/*
 * Keeps the wallet display in step with the balances in GlobalInfo and switches the reward and
 * low-balance panels. A balance change goes to GlobalInfo first, then through PlayerPrefsManager
 * to the saved entries, and last to the wallet's texts. Texts and rows are found by child index,
 * so the order of children in the interface objects must match the paths used here.
 */
#include "game_flow/daily_reward.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/format.hpp"
#include "platform/saturate.hpp"
#include "platform/ui/child_lookup.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {
// The wallet's three texts: distance, coins, cash.
void SetDistanceText(GameObject* wallet) {
    Ui::SetChildText(wallet, {0, 1}, Format::F1(GlobalInfo::g_TotalDistanceCovered) + "Km");
}

void RefreshCashAndCoins(GameObject* wallet) {
    Ui::SetChildText(wallet, {2, 1}, Format::Int(GlobalInfo::g_Money) + "$");
    Ui::SetChildText(wallet, {1, 0}, Format::Int(GlobalInfo::g_Coins));
}
} // namespace

void MenuManager::SetMoneyParent(GameObject* ParentGO) {
    if (!m_Money) return;
    m_Money->SetActive(true);
    // Attached before the anchors are set, since those are relative to the parent; a null parent
    // leaves the wallet where it is.
    if (ParentGO) m_Money->transform()->SetParent(ParentGO->transform(), false);
    // The parent's top-right corner.
    if (auto* rect = m_Money->GetComponent<RectTransform>()) {
        rect->setAnchorMin({1, 1});
        rect->setAnchorMax({1, 1});
        rect->setPivot({1, 1});
        rect->setAnchoredPosition({0, 0});
    }
    RefreshCashAndCoins(m_Money);
    SetDistanceText(m_Money);
}

void MenuManager::SetWalletCashText() {
    Ui::SetChildText(m_Money, {2, 1}, Format::Int(GlobalInfo::g_Money) + "$");
}

void MenuManager::UpdateMoneyAndCoins(int money, int coins) {
    // A balance at int's maximum stays there: a wrapped one would be saved negative.
    GlobalInfo::g_Money = Saturate::Add(GlobalInfo::g_Money, money);
    GlobalInfo::g_Coins = Saturate::Add(GlobalInfo::g_Coins, coins);
    // Saving reads the balances back from GlobalInfo, so both must be updated by now; with no
    // manager the change lives in memory only.
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) {
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::Money);
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::Coins);
    }
    RefreshCashAndCoins(m_Money);
}

void MenuManager::ShowItemRecievedPnl(EnumItemReceived enumItem, int cash) {
    if (!m_PnlItemRecived) return;
    m_PnlItemRecived->SetActive(true);
    GameObject* rows = Ui::ChildAt(m_PnlItemRecived, {1});
    Ui::HideChildren(rows);
    // The enum's numeric value is the row's child index: value 2 shows the third row. Hiding all
    // rows first keeps an earlier reward from staying visible.
    GameObject* row = Ui::ChildAt(rows, {static_cast<int>(enumItem)});
    Ui::Show(row, true);
    // For other items `cash` is ignored.
    if (enumItem == EnumItemReceived::CashReward) Ui::SetChildText(row, {0}, Format::Int(cash));
}

void MenuManager::HideItemRecievedPnl() {
    Ui::Show(m_PnlItemRecived, false);
}

void MenuManager::ShowInsufficientBalancePnl() {
    Ui::Show(m_PnlInsufficientBalance, true);
}

void MenuManager::HideInsufficientBalancePnl() {
    Ui::Show(m_PnlInsufficientBalance, false);
}

// Call after the purchase has changed the car and g_Money, because this only writes their current
// state. CarsInfo covers just the selected car.
void MenuManager::OnBuySomethingForCar() {
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) {
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::CarsInfo);
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::Money);
    }
}

void MenuManager::OnBtnDailyReward() {
    SelectMenu(EnumMenus::DailyReward);
}

void MenuManager::OnBtnGetYourDailyRewardClick(int day) {
    DailyReward::Collect(day);
}
