// The only reader and writer of the saved state: one entry per key of enumPlayerPrefsData in
// the engine's preferences store.
#pragma once

#include "platform/scene.hpp"

#include <string>

// The member names are the saved keys; the values are never stored.
enum class enumPlayerPrefsData : int {
    ALL = 0,
    MusicOnOff = 1,
    SoundOnOff = 2,
    MusicVol = 3,
    SoundVol = 4,
    SteerControl = 5,
    AccelerateControl = 6,
    CarsInfo = 7,
    LastSelCar = 8,
    SedanTyres = 9,
    JeepTyres = 10,
    HatchBackTyres = 11,
    OffRoadTyres = 12,
    Money = 13,
    Coins = 14,
    DailyRewardTime = 15,
    HighScore = 16,
    EnvironmentLockedStatus = 17,
    TotalDistanceCovered = 18,
    TrafficDensity = 19,
    TutorialDone = 20,
};

// The key text of a member: its name.
const char* PlayerPrefsKey(enumPlayerPrefsData key);

class PlayerPrefsManager : public ComponentOf<PlayerPrefsManager> {
public:
    static PlayerPrefsManager* Instance() { return FindInstance<PlayerPrefsManager>(); }

    // Writes the entry of one key from the value in memory, then flushes the store.
    void SetPlayerPrefsData(enumPlayerPrefsData key);

    // The car info record of the car at CarID of the car list; writes nothing itself.
    std::string SetCarInfoinPlayerPrefs(int CarID);
};
