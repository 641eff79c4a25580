// The process-wide game state: prices, cash rates, settings mirrored to the saved preferences,
// the player's cash and records, the daily-reward record and the tutorial flags.
#pragma once

#include "platform/scene.hpp"
#include "player_car/car.hpp"

#include <functional>
#include <string>
#include <vector>

// The moment of the last daily-reward claim or streak reset, and the streak length.
struct DateTimeInfo {
    int m_Day = 0;
    int m_Month = 0;
    int m_Year = 0;
    int m_Hour = 0;
    int m_Mins = 0;
    int m_Secs = 0;
    int m_ConsectiveDays = 0;
};

// Only the statics matter: they outlive scene reloads. The component itself does nothing.
class GlobalInfo : public ComponentOf<GlobalInfo> {
public:
    static int g_SpeedUpgradePrice;
    static int g_HandlingUpgradePrice;
    static int g_BreaksUpgradePrice;
    static int g_PaintUpgradePrice;
    static int g_TyresUpgradePrice;
    static int g_ContinueUsingCashPrice;
    // The one record of the process; changed in place, never replaced.
    static DateTimeInfo g_LastRewardDateTime;
    static bool g_IsDailyBonusShown;
    static int g_CashForDistanceCovered;
    static int g_CashForCloseCall;
    static int g_CashForTimeAbove100;
    static int g_CashForTimeInOppositeLane;
    static int g_CashForHighScore;
    static bool g_IsGameServicesSignedIn;
    static int g_PlayAgainCounter;
    static bool g_MusicOn;
    static bool g_SoundOn;
    static float g_MusicVolume;
    static float g_SoundVolume;
    static int g_TrafficDensity;
    static enumSteeringControls g_SteerControl;
    static enumAccelerationControls g_AccelerationControl;
    static int g_LastSelectedCar;
    static std::string g_SedanTyresUnlocked;
    static std::string g_JeepTyresUnlocked;
    static std::string g_HatchBackTyresUnlocked;
    static std::string g_OffroadTyresUnlocked;
    static int g_Money;
    static int g_Coins;
    static std::string g_DailyRewardDateTime;
    static int g_HighScore;
    static float g_TotalDistanceCovered;
    static bool g_TutorialBrakeDone;
    static bool g_TutorialHornDone;

    // Back to the class-load values (tests; a process starts with them anyway).
    static void ResetToClassLoadValues();

    // One entry per field, with its class-load value: the reset above walks them, and so does
    // whoever must see the whole state at once (tests checking that nothing was left changed).
    struct Field {
        const char* name;
        std::function<void()> reset;
        std::function<std::string()> text;
    };
    static const std::vector<Field>& Fields();
};
