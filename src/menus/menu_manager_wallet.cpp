#include "menus/menu_manager.hpp"

#include "game_flow/daily_reward.hpp"
#include "game_flow/global_info.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

#include <array>
#include <charconv>

namespace {
Transform* Child(Transform* parent, int index) {
    return parent && index < parent->childCount() ? parent->GetChild(index) : nullptr;
}

// The text on child `child` of block `block` of the wallet.
Text* WalletText(GameObject* wallet, int block, int child) {
    Transform* t = Child(Child(wallet ? wallet->transform() : nullptr, block), child);
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}
Text* DistanceText(GameObject* wallet) {
    return WalletText(wallet, 0, 1);
}
Text* CoinsText(GameObject* wallet) {
    return WalletText(wallet, 1, 0);
}
Text* CashText(GameObject* wallet) {
    return WalletText(wallet, 2, 1);
}

// One decimal, "." whatever the locale.
std::string OneDecimal(float v) {
    std::array<char, 64> buf{};
    auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 1);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("0.0");
}

void RefreshCashAndCoins(GameObject* wallet) {
    if (Text* t = CashText(wallet)) t->text = std::to_string(GlobalInfo::g_Money) + "$";
    if (Text* t = CoinsText(wallet)) t->text = std::to_string(GlobalInfo::g_Coins);
}
} // namespace

void MenuManager::SetMoneyParent(GameObject* ParentGO) {
    if (!m_Money) return;
    m_Money->SetActive(true);
    if (ParentGO) m_Money->transform()->SetParent(ParentGO->transform(), false);
    // The parent's top-right corner.
    if (auto* rect = m_Money->GetComponent<RectTransform>()) {
        rect->setAnchorMin({1, 1});
        rect->setAnchorMax({1, 1});
        rect->setPivot({1, 1});
        rect->setAnchoredPosition({0, 0});
    }
    RefreshCashAndCoins(m_Money);
    if (Text* t = DistanceText(m_Money))
        t->text = OneDecimal(GlobalInfo::g_TotalDistanceCovered) + "Km";
}

void MenuManager::UpdateMoneyAndCoins(int money, int coins) {
    GlobalInfo::g_Money += money;
    GlobalInfo::g_Coins += coins;
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) {
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::Money);
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::Coins);
    }
    RefreshCashAndCoins(m_Money);
}

// The second child holds one row per kind, in the order of EnumItemReceived; the cash row's
// first child is the amount.
void MenuManager::ShowItemRecievedPnl(EnumItemReceived enumItem, int cash) {
    if (!m_PnlItemRecived) return;
    m_PnlItemRecived->SetActive(true);
    Transform* rows = Child(m_PnlItemRecived->transform(), 1);
    if (!rows) return;
    for (int i = 0; i < rows->childCount(); ++i)
        rows->GetChild(i)->gameObject()->SetActive(false);
    Transform* row = Child(rows, static_cast<int>(enumItem));
    if (!row) return;
    row->gameObject()->SetActive(true);
    if (enumItem != EnumItemReceived::CashReward) return;
    if (Transform* amount = Child(row, 0))
        if (Text* t = amount->gameObject()->GetComponent<Text>()) t->text = std::to_string(cash);
}

void MenuManager::HideItemRecievedPnl() {
    if (m_PnlItemRecived) m_PnlItemRecived->SetActive(false);
}

void MenuManager::OnBtnDailyReward() {
    SelectMenu(EnumMenus::DailyReward);
}

void MenuManager::OnBtnGetYourDailyRewardClick(int day) {
    DailyReward::Collect(day);
}
