// The daily reward: a streak of up to seven rewards on consecutive days, the k-th paying
// k x 100 + 100. A reward unlocks on a later date at the record's clock time and is lost, with
// the streak, when the player comes back two or more days on at or after that clock time.
// The record is g_LastRewardDateTime; the panel's tiles are children 0 to 6 of m_PnlDailyReward,
// each with its text as first child.
#pragma once

#include "game_flow/device_clock.hpp"
#include "game_flow/global_info.hpp"

#include <string>

class GameManager;

namespace DailyReward {
inline constexpr int kTiles = 7;
inline constexpr const char* kTakenText = "Reward Taken !";
inline constexpr const char* kReadyText = "Get Your Reward Now !";
inline constexpr float kReadyScale = 1.7f;

// d:m:y,h:m:s,c in plain decimal, e.g. 3:1:2027,9:5:7,2.
std::string Text(const DateTimeInfo& record);
// The reverse, in place. A damaged text never stops the load: any number that is missing or
// does not read is 0.
void Parse(const std::string& text, DateTimeInfo& record);
// A record of `now` with the given streak.
DateTimeInfo Moment(const LocalDateTime& now, int consecutiveDays);

// Calendar days from the record's date to now's (negative when the clock went back). Any
// numbers count: a damaged month or day rolls over as the calendar would.
long long DaysSinceRecord(const DateTimeInfo& record, const LocalDateTime& now);
// Whether now's clock time (hour, minute, second) is at or after the record's.
bool AtOrAfterRecordClock(const DateTimeInfo& record, const LocalDateTime& now);
// Seconds as H:MM:SS-style text with every part at least two digits: 22:09:50, 46:09:50.
std::string CountdownText(long long seconds);

// The refresh of GameManager's frame step outside driving: availability, streak loss and,
// while the panel is open, the tiles.
void Refresh(GameManager& game);
// Collecting the reward of tile `day` (MenuManager's tile buttons).
void Collect(int day);
} // namespace DailyReward
