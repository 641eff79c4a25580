#include "game_flow/daily_reward.hpp"

#include "game_flow/game_manager.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "persistence/saved_text.hpp"
#include "platform/time.hpp"
#include "platform/ui/graphic.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <tuple>

namespace DailyReward {
namespace {
constexpr long long kDay = 24 * 3600;

long long FloorDiv(long long a, long long b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Days since 1970-01-01 of a date given by any three numbers.
long long DayNumber(long long year, long long month, long long day) {
    using namespace std::chrono;
    const long long monthsFromJanuary = month - 1;
    year += FloorDiv(monthsFromJanuary, 12);
    const long long monthIndex = monthsFromJanuary - FloorDiv(monthsFromJanuary, 12) * 12;
    // std::chrono's years end at +-32767; a record that far off is damaged anyway.
    year = std::clamp(year, -32767LL, 32767LL);
    const sys_days first{std::chrono::year(static_cast<int>(year)) /
                         std::chrono::month(static_cast<unsigned>(monthIndex + 1)) / 1};
    return first.time_since_epoch().count() + day - 1;
}

void SaveRecord() {
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance())
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::DailyRewardTime);
}

// The text of tile i: its first child.
void ShowTile(MenuManager& menu, int i, const std::string& text, float scale) {
    GameObject* panel = menu.m_PnlDailyReward;
    if (!panel || i >= panel->transform()->childCount()) return;
    Transform* tile = panel->transform()->GetChild(i);
    if (tile->childCount() == 0) return;
    Transform* label = tile->GetChild(0);
    if (::Text* t = label->gameObject()->GetComponent<::Text>()) t->text = text;
    label->setLocalScale({scale, scale, scale});
}
} // namespace

std::string Text(const DateTimeInfo& d) {
    return std::to_string(d.m_Day) + ":" + std::to_string(d.m_Month) + ":" +
           std::to_string(d.m_Year) + "," + std::to_string(d.m_Hour) + ":" +
           std::to_string(d.m_Mins) + ":" + std::to_string(d.m_Secs) + "," +
           std::to_string(d.m_ConsectiveDays);
}

void Parse(const std::string& text, DateTimeInfo& record) {
    const auto groups = SavedText::Split(text, ',');
    auto number = [](const std::vector<std::string_view>& parts, size_t i) {
        return i < parts.size() ? SavedText::LenientInt(parts[i]) : 0;
    };
    const auto date = SavedText::Split(groups[0], ':');
    const auto clock =
        groups.size() > 1 ? SavedText::Split(groups[1], ':') : std::vector<std::string_view>{};
    record.m_Day = number(date, 0);
    record.m_Month = number(date, 1);
    record.m_Year = number(date, 2);
    record.m_Hour = number(clock, 0);
    record.m_Mins = number(clock, 1);
    record.m_Secs = number(clock, 2);
    record.m_ConsectiveDays = number(groups, 2);
}

DateTimeInfo Moment(const LocalDateTime& now, int consecutiveDays) {
    return {now.day, now.month, now.year, now.hour, now.minute, now.second, consecutiveDays};
}

long long DaysSinceRecord(const DateTimeInfo& record, const LocalDateTime& now) {
    return DayNumber(now.year, now.month, now.day) -
           DayNumber(record.m_Year, record.m_Month, record.m_Day);
}

bool AtOrAfterRecordClock(const DateTimeInfo& record, const LocalDateTime& now) {
    return std::tie(now.hour, now.minute, now.second) >=
           std::tie(record.m_Hour, record.m_Mins, record.m_Secs);
}

std::string CountdownText(long long seconds) {
    auto part = [](long long v) {
        std::string digits = std::to_string(std::llabs(v));
        if (digits.size() < 2) digits.insert(0, 1, '0');
        return (v < 0 ? "-" : "") + digits;
    };
    return part(seconds / 3600) + ":" + part(seconds / 60 % 60) + ":" + part(seconds % 60);
}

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
