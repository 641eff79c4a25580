/*
 * Defines the process-wide statics and gives them their starting values in one function,
 * ResetToClassLoadValues. It runs once during static initialisation, through kClassLoaded, and can
 * be called again to put the values back. A starting value therefore belongs in that function: an
 * initialiser on a definition would be overwritten at load.
 */
#include "game_flow/global_info.hpp"

// A new static needs a line here and one in ResetToClassLoadValues; without the second, a reset
// would leave its old value standing.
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
std::string GlobalInfo::g_DailyRewardDateTime;
int GlobalInfo::g_HighScore;
float GlobalInfo::g_TotalDistanceCovered;
bool GlobalInfo::g_TutorialBrakeDone;
bool GlobalInfo::g_TutorialHornDone;

// The values every field holds when the class is first used: set once here at load.
void GlobalInfo::ResetToClassLoadValues() {
    g_SpeedUpgradePrice = 200;
    g_HandlingUpgradePrice = 300;
    g_BreaksUpgradePrice = 250;
    g_PaintUpgradePrice = 500;
    g_TyresUpgradePrice = 500;
    g_ContinueUsingCashPrice = 200;
    // Changed in place: the record is the same object for the whole process.
    g_LastRewardDateTime = DateTimeInfo{};
    g_IsDailyBonusShown = false;
    g_CashForDistanceCovered = 70;
    g_CashForCloseCall = 15;
    g_CashForTimeAbove100 = 3;
    g_CashForTimeInOppositeLane = 10;
    g_CashForHighScore = 300;
    g_IsGameServicesSignedIn = false;
    g_PlayAgainCounter = 2;
    g_MusicOn = true;
    g_SoundOn = true;
    g_MusicVolume = 1.0f;
    g_SoundVolume = 1.0f;
    g_TrafficDensity = 10;
    g_SteerControl = enumSteeringControls::TiltControls;
    g_AccelerationControl = enumAccelerationControls::Manual;
    g_LastSelectedCar = 0;
    g_SedanTyresUnlocked = "1:0:0:0:0:0:0:0";
    g_JeepTyresUnlocked = "1:0:0:0:0:0:0:0";
    g_HatchBackTyresUnlocked = "1:0:0:0:0:0:0:0";
    g_OffroadTyresUnlocked = "1:0:0:0:0:0:0:0";
    g_Money = 5000;
    g_Coins = 0;
    // The streak group is left out, and DailyReward::Parse reads a missing number as 0. Month 0
    // and day 0 roll back to 30 November of the year -1, so a present-day date is far more than
    // two days on.
    g_DailyRewardDateTime = "0:0:0,0:0:0";
    g_HighScore = 0;
    g_TotalDistanceCovered = 0.0f;
    g_TutorialBrakeDone = false;
    g_TutorialHornDone = false;
}

namespace {
// The comma expression runs the reset for its effect and yields true. It has to stay below the
// definitions: initialisation within a file goes from top to bottom, and the reset assigns to
// strings that must be constructed by then. Static initialisers in other files have no fixed order
// against this one and cannot count on these values.
const bool kClassLoaded = (GlobalInfo::ResetToClassLoadValues(), true);
} // namespace
