// The only reader and writer of the saved state: one entry per key of enumPlayerPrefsData in
// the engine's preferences store. Loads everything when the scene starts; afterwards each change
// is saved by its key, and every save reaches the disk at once.
#pragma once

#include "platform/scene.hpp"
#include "platform/scheduler.hpp"

#include <string>

namespace SavedRange {
class Damage;
}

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

    // When the scene wakes: its builder has filled the car and environment lists by then, and
    // no other controller has started yet.
    void Awake() override { InitValue(); }

    // Loads everything, then applies it to the interface a moment later.
    void InitValue();
    // Loads entries into memory; ALL loads every one, in a fixed order.
    void GetPlayerPrefsData(enumPlayerPrefsData key);
    // Writes the entry of one key from the value in memory, then flushes the store. ALL writes
    // nothing.
    void SetPlayerPrefsData(enumPlayerPrefsData key);

    // The car info record of the car at CarID of the car list ("" when there is none); writes
    // nothing itself.
    std::string SetCarInfoinPlayerPrefs(int CarID);
    // Applies one car info record to the car it names; fields out of their range go into
    // `damage` named after `key` (or are said at once without it).
    void GetCarInfoFromPlayerPrefs(std::string CarInfo, SavedRange::Damage* damage = nullptr,
                                   const std::string& key = "");

    // The saved m_Locked of an environment, by the name of its type: 1 (available) for CITY
    // and 0 for the others when never saved or damaged (neither 0 nor 1).
    static int GetEnvironmentLocked(const std::string& environmentType);
};
