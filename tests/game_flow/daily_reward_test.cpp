// The daily reward: the saved text, the tiles and their countdowns, availability and the loss
// of a streak, claiming, and whole calendar days across month and year ends.
#include "game_flow/reward_scene.hpp"

#include "platform/prefs.hpp"

#include <tuple>

namespace {

constexpr const char* kTaken = "Reward Taken !";
constexpr const char* kReady = "Get Your Reward Now !";

bool SameRecord(const DateTimeInfo& a, const DateTimeInfo& b) {
    return a.m_Day == b.m_Day && a.m_Month == b.m_Month && a.m_Year == b.m_Year &&
           a.m_Hour == b.m_Hour && a.m_Mins == b.m_Mins && a.m_Secs == b.m_Secs &&
           a.m_ConsectiveDays == b.m_ConsectiveDays;
}

// Damage in one part leaves the others alone: in "a:1:2027,9:x:7,z" the day, minute and count
// become 0 while the month, year, hour and second survive.
TEST(DailyRewardTextTest, TheSavedFormReadsBackAndDamagedPartsReadAsZero) {
    const DateTimeInfo example{3, 1, 2027, 9, 5, 7, 2};
    EXPECT_EQ(DailyReward::Text(example), "3:1:2027,9:5:7,2");

    // Counts 5 and 6 are kept but 7 and -1 read as 0, in line with seven tiles numbered from 0.
    // Surplus parts are dropped, and a number too large for an int reads as 0.
    struct Case {
        const char* text;
        DateTimeInfo expected;
    } cases[] = {
        {"3:1:2027,9:5:7,2", example},
        {"", {0, 0, 0, 0, 0, 0, 0}},
        {"3:1", {3, 1, 0, 0, 0, 0, 0}},
        {"3:1:2027,9", {3, 1, 2027, 9, 0, 0, 0}},
        {"a:1:2027,9:x:7,z", {0, 1, 2027, 9, 0, 7, 0}},
        {",,5", {0, 0, 0, 0, 0, 0, 5}},
        {",,6", {0, 0, 0, 0, 0, 0, 6}},
        {",,7", {0, 0, 0, 0, 0, 0, 0}},
        {",,-1", {0, 0, 0, 0, 0, 0, 0}},
        {"1:2:3:4,5:6:7:8,4,10", {1, 2, 3, 5, 6, 7, 4}},
        {"3:1:2027,9:5:7,99999999999", {3, 1, 2027, 9, 5, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DateTimeInfo record{9, 9, 9, 9, 9, 9, 9}; // every field is written, present or not
        DailyReward::Parse(c.text, record);
        EXPECT_TRUE(SameRecord(record, c.expected)) << DailyReward::Text(record);
    }
}

// Hours are not wrapped into days, since the last tile can be over four days away: 415230 seconds
// read 115:20:30.
TEST(DailyRewardTextTest, CountdownsHaveTwoDigitsAtLeast) {
    EXPECT_EQ(DailyReward::CountdownText(1), "00:00:01");
    EXPECT_EQ(DailyReward::CountdownText(22 * 3600 + 9 * 60 + 50), "22:09:50");
    EXPECT_EQ(DailyReward::CountdownText(115 * 3600 + 20 * 60 + 30), "115:20:30");
}

// Each test starts with two rewards taken, the last dated 3 March 2027 at 10:20:30, so tile 2 is
// next. The panel is opened because tiles are drawn only then.
class DailyRewardTest : public RewardSceneTest {
protected:
    void SetUp() override {
        RewardSceneTest::SetUp();
        // Set after the base SetUp, which resets the global state and would wipe it.
        record() = {3, 3, 2027, 10, 20, 30, 2};
        SetPanelOpen(true);
    }
};

// The tile at the streak count waits for the record's clock time on the next day, and each later
// tile adds 24 hours. By 15:00:00, 4:39:30 has passed, which leaves 19:20:30 for tile 2 and
// 43:20:30 for tile 3.
TEST_F(DailyRewardTest, TilesOnTheDayOfTheRecord) {
    SetNow({2027, 3, 3, 15, 0, 0});
    Refresh();
    EXPECT_EQ(TileText(0), kTaken);
    EXPECT_EQ(TileText(1), kTaken);
    EXPECT_EQ(TileText(2), "19:20:30");
    EXPECT_EQ(TileText(3), "43:20:30");
    EXPECT_EQ(TileText(6), "115:20:30");
    for (int i = 0; i < DailyReward::kTiles; ++i)
        EXPECT_EQ(TileScale(i), 1.0f) << i;
    EXPECT_FALSE(t.game->m_CanGetDailyReaward);

    SetNow({2027, 3, 3, 12, 10, 40});
    Refresh();
    EXPECT_EQ(TileText(2), "22:09:50");
    EXPECT_EQ(TileText(3), "46:09:50");
}

// The boundary is inclusive: one second early still shows a countdown, and at exactly 10:20:30 the
// tile is ready and enlarged.
TEST_F(DailyRewardTest, TheNextDayUnlocksAtTheRecordsClockTime) {
    SetNow({2027, 3, 4, 10, 20, 29});
    Refresh();
    EXPECT_EQ(TileText(2), "00:00:01");
    EXPECT_FALSE(t.game->m_CanGetDailyReaward);

    SetNow({2027, 3, 4, 10, 20, 30});
    Refresh();
    EXPECT_EQ(TileText(2), kReady);
    EXPECT_EQ(TileScale(2), DailyReward::kReadyScale);
    EXPECT_EQ(TileText(3), "24:00:00");
    EXPECT_EQ(TileScale(3), 1.0f);
    EXPECT_TRUE(t.game->m_CanGetDailyReaward);
}

// The uncollected reward is still ready one second before 10:20:30 on 5 March. At 10:20:30 the
// count falls to 0 and the record takes that day's date, and the same refresh saves it.
TEST_F(DailyRewardTest, TwoDaysOnTheStreakIsLostAtTheClockTime) {
    SetNow({2027, 3, 5, 10, 20, 29});
    Refresh();
    EXPECT_TRUE(t.game->m_CanGetDailyReaward);
    EXPECT_EQ(TileText(2), kReady);

    SetNow({2027, 3, 5, 10, 20, 30});
    Refresh();
    EXPECT_TRUE(SameRecord(record(), {5, 3, 2027, 10, 20, 30, 0}));
    EXPECT_FALSE(t.game->m_CanGetDailyReaward);
    EXPECT_EQ(PlayerPrefs::GetString("DailyRewardTime"), "5:3:2027,10:20:30,0");

    Refresh(); // the next frame draws the new streak
    EXPECT_EQ(TileText(0), "24:00:00");
    EXPECT_EQ(TileText(2), "72:00:00");
}

// A loss needs two or more days and a clock time at or past the record's. At 9:00:00 on 6 March
// three days have gone by, but the second condition fails, so the streak stands.
TEST_F(DailyRewardTest, ComingBackDaysLaterBeforeTheClockTimeStillPays) {
    SetNow({2027, 3, 6, 9, 0, 0});
    Refresh();
    EXPECT_TRUE(t.game->m_CanGetDailyReaward);
    EXPECT_EQ(TileText(2), kReady);
}

TEST_F(DailyRewardTest, AvailabilityIsDecidedWithThePanelClosedButNothingIsDrawn) {
    SetPanelOpen(false);
    // The dashes are markers that any drawing would overwrite.
    for (Text* tile : p.tiles)
        tile->text = "-";
    SetNow({2027, 3, 4, 12, 0, 0});
    Refresh();
    EXPECT_TRUE(t.game->m_CanGetDailyReaward);
    for (int i = 0; i < DailyReward::kTiles; ++i)
        EXPECT_EQ(TileText(i), "-") << i;

    SetNow({2027, 3, 9, 12, 0, 0});
    Refresh();
    EXPECT_EQ(record().m_ConsectiveDays, 0);
}

// The reward is already due at 12:00:00 on 4 March, yet one call from a zero timer may only add to
// timerforOneSec. This is why Refresh() presets the timer.
TEST_F(DailyRewardTest, TheFirstSecondOutsideDrivingOnlyGathersTime) {
    SetNow({2027, 3, 4, 12, 0, 0});
    t.game->timerforOneSec = 0;
    t.game->UpdateTimeForDailyReward();
    EXPECT_FALSE(t.game->m_CanGetDailyReaward);
    EXPECT_GT(t.game->timerforOneSec, 0.0f);

    h->StepSeconds(1.1f); // the frame step refreshes on its own once the second has passed
    EXPECT_TRUE(t.game->m_CanGetDailyReaward);
}

// The claim at 11:00:00 stores the new date with the old 10:20:30, so collecting late does not
// delay the next reward: tile 3 is 23:20:30 away, not 24 hours.
TEST_F(DailyRewardTest, CollectingPaysMovesTheDateAndKeepsTheClockTime) {
    SetNow({2027, 3, 4, 11, 0, 0});
    Refresh();
    const int before = GlobalInfo::g_Money;
    t.menu->OnBtnGetYourDailyRewardClick(2);

    EXPECT_EQ(GlobalInfo::g_Money, before + 300);
    EXPECT_TRUE(SameRecord(record(), {4, 3, 2027, 10, 20, 30, 3}));
    EXPECT_FALSE(t.game->m_CanGetDailyReaward);
    EXPECT_EQ(PlayerPrefs::GetString("DailyRewardTime"), "4:3:2027,10:20:30,3");
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), before + 300);
    EXPECT_EQ(p.cash->text, std::to_string(before + 300) + "$");
    EXPECT_TRUE(t.menu->m_PnlItemRecived->activeSelf());
    EXPECT_TRUE(p.cashRow->activeSelf());
    EXPECT_FALSE(p.environmentRow->activeSelf());
    EXPECT_EQ(p.amount->text, "300");

    Refresh();
    EXPECT_EQ(TileText(2), kTaken);
    EXPECT_EQ(TileText(3), "23:20:30");
}

// The count goes from 6 back to 0, not to 7. Tile 0 being ready on 5 March also shows that the
// claim moved the date: counted from 3 March, that moment would lose the streak.
TEST_F(DailyRewardTest, TheSeventhRewardStartsTheNextStreak) {
    record().m_ConsectiveDays = 6;
    SetNow({2027, 3, 4, 11, 0, 0});
    Refresh();
    const int before = GlobalInfo::g_Money;
    t.menu->OnBtnGetYourDailyRewardClick(6);
    EXPECT_EQ(GlobalInfo::g_Money, before + 700);
    EXPECT_EQ(record().m_ConsectiveDays, 0);

    SetNow({2027, 3, 5, 10, 20, 30});
    Refresh();
    EXPECT_TRUE(t.game->m_CanGetDailyReaward);
    EXPECT_EQ(TileText(0), kReady);
}

// Clicks are tried first with nothing due, then on taken and future tiles while tile 2 is due. A
// refused click must not use up the availability either.
TEST_F(DailyRewardTest, OnlyTheAvailableTileCanBeCollected) {
    const DateTimeInfo start = record();
    const int before = GlobalInfo::g_Money;

    SetNow({2027, 3, 3, 15, 0, 0}); // nothing available yet
    Refresh();
    for (int day = 0; day < DailyReward::kTiles; ++day)
        t.menu->OnBtnGetYourDailyRewardClick(day);

    SetNow({2027, 3, 4, 11, 0, 0});
    Refresh();
    for (int day : {0, 1, 3, 4, 6})
        t.menu->OnBtnGetYourDailyRewardClick(day);

    EXPECT_EQ(GlobalInfo::g_Money, before);
    EXPECT_TRUE(SameRecord(record(), start));
    EXPECT_TRUE(t.game->m_CanGetDailyReaward);
    EXPECT_FALSE(t.menu->m_PnlItemRecived->activeSelf());
}

// What a return finds on tile k = 2 of a record at 10:20:30.
enum class Found { Waiting, Available, Lost };

// The count is compared first because a loss also leaves m_CanGetDailyReaward false and would pass
// for waiting. kBefore must not be 0, the count a loss sets.
Found Outcome(const GameManager& game, int kBefore) {
    if (GlobalInfo::g_LastRewardDateTime.m_ConsectiveDays != kBefore) return Found::Lost;
    return game.m_CanGetDailyReaward ? Found::Available : Found::Waiting;
}

// Days are counted on the calendar, leap years included: 28 February to 1 March is one day in
// 2027, so the reward is available, but two in 2028, so the streak is lost at the clock time.
TEST_F(DailyRewardTest, WholeCalendarDaysCountAcrossMonthAndYearEnds) {
    struct Case {
        LocalDateTime recordDate; // the clock time is always 10:20:30
        LocalDateTime now;
        Found found;
        const char* tileK; // the countdown while waiting
    } cases[] = {
        {{2027, 1, 31}, {2027, 2, 1, 10, 20, 29}, Found::Waiting, "00:00:01"},
        {{2027, 1, 31}, {2027, 2, 1, 10, 20, 30}, Found::Available, nullptr},
        // Inside a month the same return keeps the streak until the clock time.
        {{2027, 1, 31}, {2027, 2, 2, 10, 20, 29}, Found::Available, nullptr},
        {{2027, 1, 31}, {2027, 2, 2, 10, 20, 30}, Found::Lost, nullptr},
        {{2027, 1, 31}, {2027, 2, 5, 9, 0, 0}, Found::Available, nullptr},
        {{2026, 12, 31}, {2027, 1, 1, 10, 20, 30}, Found::Available, nullptr},
        {{2026, 12, 31}, {2027, 1, 2, 9, 0, 0}, Found::Available, nullptr},
        {{2026, 12, 31}, {2027, 1, 2, 10, 20, 30}, Found::Lost, nullptr},
        {{2028, 2, 28}, {2028, 2, 29, 10, 20, 30}, Found::Available, nullptr},
        {{2028, 2, 28}, {2028, 3, 1, 10, 20, 30}, Found::Lost, nullptr},
        {{2027, 2, 28}, {2027, 3, 1, 10, 20, 30}, Found::Available, nullptr},
        {{2028, 2, 29}, {2028, 3, 1, 10, 20, 29}, Found::Waiting, "00:00:01"},
        {{2028, 2, 29}, {2028, 3, 2, 10, 20, 30}, Found::Lost, nullptr},
        // Same day of the same month a year on is a year on.
        {{2026, 3, 3}, {2027, 3, 4, 10, 20, 30}, Found::Lost, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.recordDate.day << "." << c.recordDate.month << "." << c.recordDate.year
                     << " -> " << c.now.day << "." << c.now.month << "." << c.now.year << " "
                     << c.now.hour << ":" << c.now.minute);
        // DateTimeInfo starts with the day and LocalDateTime with the year, so the fields are
        // passed one by one.
        record() = {c.recordDate.day, c.recordDate.month, c.recordDate.year, 10, 20, 30, 2};
        // Cleared so that the previous case's availability cannot pass for this one's.
        t.game->m_CanGetDailyReaward = false;
        SetNow(c.now);
        Refresh();
        EXPECT_EQ(Outcome(*t.game, 2), c.found);
        if (c.tileK) {
            EXPECT_EQ(TileText(2), c.tileK);
        }
    }
}

// The rule as first written, on days of the month: within one month it must say the same.
struct MonthRule {
    bool available = false, lost = false;
    // Seconds until the next tile opens; it can be negative once that tile is due.
    long long r0 = 0;
};
MonthRule WithinMonth(const DateTimeInfo& r, const LocalDateTime& now) {
    MonthRule out;
    out.r0 =
        (r.m_Hour - now.hour) * 3600LL + (r.m_Mins - now.minute) * 60LL + (r.m_Secs - now.second);
    // For a record at 10:20:30, 23:59:59 the same evening gives -49169 + 86400 = 37231 seconds, or
    // 10:20:31. At 9:59:59 the next morning the difference is already 1231 seconds, or 00:20:31,
    // so no day is added.
    if (!(now.day != r.m_Day && now.hour <= r.m_Hour)) out.r0 += 24 * 3600;
    const bool atOrAfter =
        std::tie(now.hour, now.minute, now.second) >= std::tie(r.m_Hour, r.m_Mins, r.m_Secs);
    const bool ready = atOrAfter || now.day > r.m_Day + 1;
    const bool newDate = now.day != r.m_Day || now.month != r.m_Month || now.year != r.m_Year;
    if (ready && newDate) {
        // Inside one month the second condition is always true and the first decides: a streak
        // from 10 June is kept on 12 June at 10:20:29 and lost at 10:20:30.
        const bool keep = (now.month != r.m_Month || now.day < r.m_Day + 2 || !atOrAfter) &&
                          (now.month == r.m_Month || now.day < 2 || !atOrAfter);
        (keep ? out.available : out.lost) = true;
    }
    return out;
}

// Compares the refresh with WithinMonth on every day of June, days before the record included, at
// times on both sides of 10:20:30 and within its hour.
TEST_F(DailyRewardTest, WithinAMonthTheCalendarRuleIsTheDayOfMonthRule) {
    const DateTimeInfo start{10, 6, 2027, 10, 20, 30, 2};
    const LocalDateTime times[] = {{0, 0, 0, 0, 0, 0},    {0, 0, 0, 9, 59, 59},
                                   {0, 0, 0, 10, 20, 29}, {0, 0, 0, 10, 20, 30},
                                   {0, 0, 0, 10, 45, 0},  {0, 0, 0, 23, 59, 59}};
    for (int day = 1; day <= 30; ++day) {
        for (LocalDateTime now : times) {
            now.year = 2027;
            now.month = 6;
            now.day = day;
            SCOPED_TRACE(testing::Message() << "June " << day << " " << now.hour << ":"
                                            << now.minute << ":" << now.second);
            record() = start;
            t.game->m_CanGetDailyReaward = false;
            const MonthRule expected = WithinMonth(start, now);
            SetNow(now);
            Refresh();
            EXPECT_EQ(t.game->m_CanGetDailyReaward, expected.available);
            EXPECT_EQ(record().m_ConsectiveDays == 0, expected.lost);
            // The refresh that loses a streak leaves drawing the new one to the next refresh, so
            // the tiles are not compared.
            if (expected.lost) continue;
            // Tile 3 shows a countdown even when tile 2 is ready and r0 is negative: on 11 June at
            // 10:45:00, -1470 + 86400 seconds read 23:35:30.
            EXPECT_EQ(TileText(3), DailyReward::CountdownText(expected.r0 + 24 * 3600));
            EXPECT_EQ(TileText(2), expected.available ? std::string(kReady)
                                                      : DailyReward::CountdownText(expected.r0));
        }
    }
}

} // namespace
