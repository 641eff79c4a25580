#include "game_flow/daily_reward.hpp"

#include "game_flow/game_manager.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/time.hpp"
#include "platform/ui/child_lookup.hpp"
#include "platform/ui/graphic.hpp"

namespace DailyReward {
namespace {
constexpr long long kDay = 24 * 3600;

void SaveRecord() {
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance())
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::DailyRewardTime);
}

// The text of tile i: its first child.
void ShowTile(MenuManager& menu, int i, const std::string& text, float scale) {
    GameObject* label = Ui::ChildAt(menu.m_PnlDailyReward, {i, 0});
    if (!label) return;
    Ui::SetText(Ui::TextOf(label), text);
    label->transform()->setLocalScale({scale, scale, scale});
}
} // namespace

void Refresh(GameManager& game) {
    if (!(game.timerforOneSec > 1.0f)) {
        game.timerforOneSec += Time::deltaTime();
        return;
    }
    DateTimeInfo& record = GlobalInfo::g_LastRewardDateTime;
    const LocalDateTime now = DeviceClock::LocalNow();
    MenuManager* menu = MenuManager::Instance();
    const bool panelOpen = menu && menu->m_SelectedMenu == EnumMenus::DailyReward;

    // Whole calendar days, so a month or year end changes nothing about the streak.
    const long long days = DaysSinceRecord(record, now);
    // Aims at the record's clock time today on a later date before its hour has passed,
    // otherwise at that clock time tomorrow. Wide, so a damaged record cannot overflow it.
    long long r0 = (static_cast<long long>(record.m_Hour) - now.hour) * 3600 +
                   (static_cast<long long>(record.m_Mins) - now.minute) * 60 +
                   (static_cast<long long>(record.m_Secs) - now.second);
    if (!(days != 0 && now.hour <= record.m_Hour)) r0 += kDay;

    for (int i = 0; i < kTiles; ++i) {
        // Read afresh: a lost streak restarts at 0 part-way through the tiles.
        const int k = record.m_ConsectiveDays;
        if (i < k) {
            if (panelOpen) ShowTile(*menu, i, kTakenText, 1.0f);
            continue;
        }
        if (i == k) {
            const bool atOrAfter = AtOrAfterRecordClock(record, now);
            const bool ready = atOrAfter || days > 1;
            if (ready && days != 0) {
                if (days < 2 || !atOrAfter) {
                    game.m_CanGetDailyReaward = true;
                    if (panelOpen) ShowTile(*menu, i, kReadyText, kReadyScale);
                } else {
                    game.ResetDailyRewardtoStart();
                }
                continue;
            }
        }
        if (panelOpen)
            ShowTile(*menu, i, CountdownText(r0 + kDay * (static_cast<long long>(i) - k)), 1.0f);
    }
    game.timerforOneSec += Time::deltaTime();
}

void Collect(int day) {
    GameManager* game = GameManager::Instance();
    DateTimeInfo& record = GlobalInfo::g_LastRewardDateTime;
    if (!game || !game->m_CanGetDailyReaward || day != record.m_ConsectiveDays) return;

    // The clock time stays: every reward of a streak unlocks at the same time of day.
    const LocalDateTime now = DeviceClock::LocalNow();
    record.m_Day = now.day;
    record.m_Month = now.month;
    record.m_Year = now.year;
    record.m_ConsectiveDays = record.m_ConsectiveDays < 6 ? record.m_ConsectiveDays + 1 : 0;
    SaveRecord();
    game->m_CanGetDailyReaward = false;

    const int cash = day * 100 + 100;
    if (MenuManager* menu = MenuManager::Instance()) {
        menu->UpdateMoneyAndCoins(cash, 0);
        menu->ShowItemRecievedPnl(EnumItemReceived::CashReward, cash);
    }
}
} // namespace DailyReward

void GameManager::ResetDailyRewardtoStart() {
    GlobalInfo::g_LastRewardDateTime = DailyReward::Moment(DeviceClock::LocalNow(), 0);
    DailyReward::SaveRecord();
    m_CanGetDailyReaward = false;
}
