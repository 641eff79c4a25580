/*
 * Holds the game's process-wide values and one table that knows how to reset and print them. Each
 * table entry ties a field to its starting value through a pair of small functions, so resetting
 * is a walk over the table. The same walk runs once during static initialisation, which is how the
 * fields get their first values. A new field therefore needs both a definition and a table entry.
 */
#include "game_flow/global_info.hpp"

#include "platform/format.hpp"

// Defined without values on purpose: plain numbers and flags are zero until the reset at the end
// of the file fills them in. A starting value changed here would be overwritten by the table's.
int GlobalInfo::g_SpeedUpgradePrice;
int GlobalInfo::g_HandlingUpgradePrice;
int GlobalInfo::g_BreaksUpgradePrice;
int GlobalInfo::g_PaintUpgradePrice;
int GlobalInfo::g_TyresUpgradePrice;
int GlobalInfo::g_ContinueUsingCashPrice;
DateTimeInfo GlobalInfo::g_LastRewardDateTime;
bool GlobalInfo::g_IsDailyBonusShown;
int GlobalInfo::g_CashForDistanceCovered;
int GlobalInfo::g_CashForCloseCall;
int GlobalInfo::g_CashForTimeAbove100;
int GlobalInfo::g_CashForTimeInOppositeLane;
int GlobalInfo::g_CashForHighScore;
bool GlobalInfo::g_IsGameServicesSignedIn;
int GlobalInfo::g_PlayAgainCounter;
bool GlobalInfo::g_MusicOn;
bool GlobalInfo::g_SoundOn;
float GlobalInfo::g_MusicVolume;
float GlobalInfo::g_SoundVolume;
int GlobalInfo::g_TrafficDensity;
enumSteeringControls GlobalInfo::g_SteerControl;
enumAccelerationControls GlobalInfo::g_AccelerationControl;
int GlobalInfo::g_LastSelectedCar;
std::string GlobalInfo::g_SedanTyresUnlocked;
std::string GlobalInfo::g_JeepTyresUnlocked;
std::string GlobalInfo::g_HatchBackTyresUnlocked;
std::string GlobalInfo::g_OffroadTyresUnlocked;
int GlobalInfo::g_Money;
int GlobalInfo::g_Coins;
// Kept apart from g_LastRewardDateTime: setting one does not change the other. Its starting text
// has no streak number, which DailyReward::Parse reads as 0.
std::string GlobalInfo::g_DailyRewardDateTime;
int GlobalInfo::g_HighScore;
float GlobalInfo::g_TotalDistanceCovered;
bool GlobalInfo::g_TutorialBrakeDone;
bool GlobalInfo::g_TutorialHornDone;

namespace {
// The Text overloads let Entry print a field by its type alone; a field of a new type needs an
// overload of its own.
std::string Text(int value) {
    return Format::Int(value);
}
std::string Text(float value) {
    return Format::Shortest(value);
}
// Without this overload a bool would be promoted to int and print as a number. A bare string
// literal would also land here, as a pointer turns into bool before it turns into std::string.
std::string Text(bool value) {
    return value ? "true" : "false";
}
std::string Text(const std::string& value) {
    return value;
}
std::string Text(enumSteeringControls value) {
    return Format::Int(static_cast<int>(value));
}
std::string Text(enumAccelerationControls value) {
    return Format::Int(static_cast<int>(value));
}
// For reading only, and not the form DailyReward::Parse takes: 3 January 2027 at 9:05:07 with a
// streak of 2 gives 3/1/2027 9:5:7 streak 2.
std::string Text(const DateTimeInfo& d) {
    return Text(d.m_Day) + "/" + Text(d.m_Month) + "/" + Text(d.m_Year) + " " + Text(d.m_Hour) +
           ":" + Text(d.m_Mins) + ":" + Text(d.m_Secs) + " streak " + Text(d.m_ConsectiveDays);
}

template <class T> GlobalInfo::Field Entry(const char* name, T& field, T classLoad) {
    return {name, [&field, classLoad] { field = classLoad; }, [&field] { return Text(field); }};
}
} // namespace

// The values every field holds when the class is first used.
const std::vector<GlobalInfo::Field>& GlobalInfo::Fields() {
    // Built once, on the first call, so the reset during static initialisation can use it before
    // any other code has asked for it.
    static const std::vector<Field> fields = {
        Entry("g_SpeedUpgradePrice", g_SpeedUpgradePrice, 200),
        Entry("g_HandlingUpgradePrice", g_HandlingUpgradePrice, 300),
        Entry("g_BreaksUpgradePrice", g_BreaksUpgradePrice, 250),
        Entry("g_PaintUpgradePrice", g_PaintUpgradePrice, 500),
        Entry("g_TyresUpgradePrice", g_TyresUpgradePrice, 500),
        Entry("g_ContinueUsingCashPrice", g_ContinueUsingCashPrice, 200),
        // Changed in place: the record is the same object for the whole process.
        Entry("g_LastRewardDateTime", g_LastRewardDateTime, DateTimeInfo{}),
        Entry("g_IsDailyBonusShown", g_IsDailyBonusShown, false),
        Entry("g_CashForDistanceCovered", g_CashForDistanceCovered, 70),
        Entry("g_CashForCloseCall", g_CashForCloseCall, 15),
        Entry("g_CashForTimeAbove100", g_CashForTimeAbove100, 3),
        Entry("g_CashForTimeInOppositeLane", g_CashForTimeInOppositeLane, 10),
        Entry("g_CashForHighScore", g_CashForHighScore, 300),
        Entry("g_IsGameServicesSignedIn", g_IsGameServicesSignedIn, false),
        Entry("g_PlayAgainCounter", g_PlayAgainCounter, 2),
        Entry("g_MusicOn", g_MusicOn, true),
        Entry("g_SoundOn", g_SoundOn, true),
        Entry("g_MusicVolume", g_MusicVolume, 1.0f),
        Entry("g_SoundVolume", g_SoundVolume, 1.0f),
        Entry("g_TrafficDensity", g_TrafficDensity, 10),
        Entry("g_SteerControl", g_SteerControl, enumSteeringControls::TiltControls),
        Entry("g_AccelerationControl", g_AccelerationControl, enumAccelerationControls::Manual),
        Entry("g_LastSelectedCar", g_LastSelectedCar, 0),
        Entry("g_SedanTyresUnlocked", g_SedanTyresUnlocked, std::string("1:0:0:0:0:0:0:0")),
        Entry("g_JeepTyresUnlocked", g_JeepTyresUnlocked, std::string("1:0:0:0:0:0:0:0")),
        Entry("g_HatchBackTyresUnlocked", g_HatchBackTyresUnlocked, std::string("1:0:0:0:0:0:0:0")),
        Entry("g_OffroadTyresUnlocked", g_OffroadTyresUnlocked, std::string("1:0:0:0:0:0:0:0")),
        Entry("g_Money", g_Money, 5000),
        Entry("g_Coins", g_Coins, 0),
        Entry("g_DailyRewardDateTime", g_DailyRewardDateTime, std::string("0:0:0,0:0:0")),
        Entry("g_HighScore", g_HighScore, 0),
        Entry("g_TotalDistanceCovered", g_TotalDistanceCovered, 0.0f),
        Entry("g_TutorialBrakeDone", g_TutorialBrakeDone, false),
        Entry("g_TutorialHornDone", g_TutorialHornDone, false),
    };
    return fields;
}

// Assigns to the existing objects, so references to the fields stay valid. Whatever was loaded or
// earned is overwritten in memory: g_Money, for one, goes back to 5000.
void GlobalInfo::ResetToClassLoadValues() {
    for (const Field& field : Fields())
        field.reset();
}

namespace {
// The comma expression runs the reset for its effect; the constant itself only gives it a place to
// run. Initialisers within one file run from top to bottom, so this stays below the field
// definitions to assign to strings already constructed. The order between files is not fixed, so
// another file's static initialiser must not count on these values.
const bool kClassLoaded = (GlobalInfo::ResetToClassLoadValues(), true);
} // namespace
