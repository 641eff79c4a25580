/*
 * Turns the daily-reward record into its saved text and back, and does the date arithmetic on it.
 * Text and Parse are inverses for any record whose streak is 0 to 6. DaysSinceRecord looks at
 * dates alone and AtOrAfterRecordClock at clock times alone, so a caller needs both to know
 * whether a full day has passed. Nothing is remembered between calls.
 */
#include "game_flow/daily_reward.hpp"

#include "persistence/saved_text.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <tuple>

namespace DailyReward {
namespace {
// Rounds down where C++ division rounds towards zero: -1 / 12 is 0, but FloorDiv(-1, 12) is -1. b
// must not be 0.
long long FloorDiv(long long a, long long b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Days since 1970-01-01 of a date given by any three numbers.
long long DayNumber(long long year, long long month, long long day) {
    const long long monthsFromJanuary = month - 1;
    // Month 0 gives -1 here, so the year drops by one and monthIndex becomes -1 + 12 = 11,
    // December; month 14 gives 13, the next year's February. The index therefore stays within 0 to
    // 11, as std::chrono::month needs.
    year += FloorDiv(monthsFromJanuary, 12);
    const long long monthIndex = monthsFromJanuary - FloorDiv(monthsFromJanuary, 12) * 12;
    // std::chrono's years end at +-32767; a record that far off is damaged anyway.
    year = std::clamp(year, -32767LL, 32767LL);
    const std::chrono::sys_days first{std::chrono::year(static_cast<int>(year)) /
                                      std::chrono::month(static_cast<unsigned>(monthIndex + 1)) /
                                      1};
    // The day is a plain offset from the first of the month, so 32 January counts as 1 February
    // and day 0 as the last day of the month before.
    return first.time_since_epoch().count() + day - 1;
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
    // Relies on Split giving at least one group, even for an empty text; the second and third
    // groups may be missing.
    const auto date = SavedText::Split(groups[0], ':');
    const auto clock =
        groups.size() > 1 ? SavedText::Split(groups[1], ':') : std::vector<std::string_view>{};
    record.m_Day = number(date, 0);
    record.m_Month = number(date, 1);
    record.m_Year = number(date, 2);
    record.m_Hour = number(clock, 0);
    record.m_Mins = number(clock, 1);
    record.m_Secs = number(clock, 2);
    // A streak outside the seven tiles can only come from a damaged text; left as it is, no tile
    // would ever become available again, so the streak starts over.
    const int streak = number(groups, 2);
    record.m_ConsectiveDays = streak >= 0 && streak <= 6 ? streak : 0;
}

DateTimeInfo Moment(const LocalDateTime& now, int consecutiveDays) {
    return {now.day, now.month, now.year, now.hour, now.minute, now.second, consecutiveDays};
}

long long DaysSinceRecord(const DateTimeInfo& record, const LocalDateTime& now) {
    return DayNumber(now.year, now.month, now.day) -
           DayNumber(record.m_Year, record.m_Month, record.m_Day);
}

// The tuples compare hour first, then minute, then second, so 10:00:00 is past 9:59:59, and an
// equal time counts as reached.
bool AtOrAfterRecordClock(const DateTimeInfo& record, const LocalDateTime& now) {
    return std::tie(now.hour, now.minute, now.second) >=
           std::tie(record.m_Hour, record.m_Mins, record.m_Secs);
}

std::string CountdownText(long long seconds) {
    // Each part carries its own sign and is padded after the sign is taken off. 79790 seconds give
    // 22, 9 and 50, hence 22:09:50; hours are not wrapped at 24.
    auto part = [](long long v) {
        std::string digits = std::to_string(std::llabs(v));
        if (digits.size() < 2) digits.insert(0, 1, '0');
        return (v < 0 ? "-" : "") + digits;
    };
    return part(seconds / 3600) + ":" + part(seconds / 60 % 60) + ":" + part(seconds % 60);
}

} // namespace DailyReward
