#include "persistence/player_prefs_manager.hpp"

#include "game_flow/daily_reward.hpp"
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/car_info_record.hpp"
#include "platform/input.hpp"
#include "platform/prefs.hpp"
#include "player_car/car_manager.hpp"
#include "world/environment_manager.hpp"

namespace {
using K = enumPlayerPrefsData;

constexpr const char* kTyresAllLocked = "1:0:0:0:0:0:0:0";

// The order of a full load.
constexpr K kLoadOrder[] = {K::MusicOnOff,
                            K::SoundOnOff,
                            K::MusicVol,
                            K::SoundVol,
                            K::SteerControl,
                            K::AccelerateControl,
                            K::CarsInfo,
                            K::LastSelCar,
                            K::JeepTyres,
                            K::HatchBackTyres,
                            K::OffRoadTyres,
                            K::SedanTyres,
                            K::Money,
                            K::Coins,
                            K::DailyRewardTime,
                            K::HighScore,
                            K::EnvironmentLockedStatus,
                            K::TotalDistanceCovered,
                            K::TrafficDensity,
                            K::TutorialDone};

std::string Key(K key) {
    return PlayerPrefsKey(key);
}

// Only exactly 1 is true: whatever else an old or damaged entry holds reads as off.
bool GetBool(K key, bool defaultValue) {
    return PlayerPrefs::GetInt(Key(key), defaultValue ? 1 : 0) == 1;
}

void SetBool(K key, bool value) {
    PlayerPrefs::SetInt(Key(key), value ? 1 : 0);
}

std::string CarKey(int index) {
    return Key(K::CarsInfo) + std::to_string(index);
}

std::shared_ptr<Car> SelectedCar() {
    CarManager* cars = CarManager::Instance();
    return cars ? cars->m_selectedCar : nullptr;
}

// The first run's moment, on disk before anything else happens.
void LoadDailyRewardTime(PlayerPrefsManager& prefs) {
    const std::string key = Key(K::DailyRewardTime);
    if (PlayerPrefs::HasKey(key)) {
        GlobalInfo::g_DailyRewardDateTime = PlayerPrefs::GetString(key);
        return;
    }
    GlobalInfo::g_DailyRewardDateTime =
        DailyReward::Text(DailyReward::Moment(DeviceClock::LocalNow(), 0));
    if (GameManager* game = GameManager::Instance())
        game->SetLastRewardDateTimeStatus();
    else
        DailyReward::Parse(GlobalInfo::g_DailyRewardDateTime, GlobalInfo::g_LastRewardDateTime);
    prefs.SetPlayerPrefsData(K::DailyRewardTime);
}
} // namespace

const char* PlayerPrefsKey(enumPlayerPrefsData key) {
    switch (key) {
    case K::ALL:
        return "ALL";
    case K::MusicOnOff:
        return "MusicOnOff";
    case K::SoundOnOff:
        return "SoundOnOff";
    case K::MusicVol:
        return "MusicVol";
    case K::SoundVol:
        return "SoundVol";
    case K::SteerControl:
        return "SteerControl";
    case K::AccelerateControl:
        return "AccelerateControl";
    case K::CarsInfo:
        return "CarsInfo";
    case K::LastSelCar:
        return "LastSelCar";
    case K::SedanTyres:
        return "SedanTyres";
    case K::JeepTyres:
        return "JeepTyres";
    case K::HatchBackTyres:
        return "HatchBackTyres";
    case K::OffRoadTyres:
        return "OffRoadTyres";
    case K::Money:
        return "Money";
    case K::Coins:
        return "Coins";
    case K::DailyRewardTime:
        return "DailyRewardTime";
    case K::HighScore:
        return "HighScore";
    case K::EnvironmentLockedStatus:
        return "EnvironmentLockedStatus";
    case K::TotalDistanceCovered:
        return "TotalDistanceCovered";
    case K::TrafficDensity:
        return "TrafficDensity";
    case K::TutorialDone:
        return "TutorialDone";
    }
    return "";
}

void PlayerPrefsManager::InitValue() {
    GetPlayerPrefsData(K::ALL);
    // The menus apply what was loaded to the interface a moment later.
    if (MenuManager* menu = MenuManager::Instance())
        menu->StartCoroutine(menu->SetUIFromPlayerPrefs());
}

void PlayerPrefsManager::GetPlayerPrefsData(enumPlayerPrefsData key) {
    const std::string name = Key(key);
    switch (key) {
    case K::ALL:
        for (K each : kLoadOrder)
            GetPlayerPrefsData(each);
        break;
    case K::MusicOnOff:
        GlobalInfo::g_MusicOn = GetBool(key, true);
        break;
    case K::SoundOnOff:
        GlobalInfo::g_SoundOn = GetBool(key, true);
        break;
    case K::MusicVol:
        GlobalInfo::g_MusicVolume = PlayerPrefs::GetFloat(name, 0.75f);
        break;
    case K::SoundVol:
        GlobalInfo::g_SoundVolume = PlayerPrefs::GetFloat(name, 0.75f);
        break;
    case K::SteerControl:
        // Tilting steers only a device that feels it: elsewhere a fresh install has buttons.
        GlobalInfo::g_SteerControl = static_cast<enumSteeringControls>(PlayerPrefs::GetInt(
            name, static_cast<int>(Input::accelerometerPresent()
                                       ? enumSteeringControls::TiltControls
                                       : enumSteeringControls::ButtonControls)));
        break;
    case K::AccelerateControl:
        GlobalInfo::g_AccelerationControl = static_cast<enumAccelerationControls>(
            PlayerPrefs::GetInt(name, static_cast<int>(enumAccelerationControls::Auto)));
        break;
    case K::CarsInfo:
        if (CarManager* cars = CarManager::Instance()) {
            // By index: a record may name another car than its key, and is applied to that one.
            for (size_t i = 0; i < cars->m_CarsList.size(); ++i) {
                if (!cars->m_CarsList[i]) continue;
                const int index = static_cast<int>(i);
                GetCarInfoFromPlayerPrefs(PlayerPrefs::GetString(
                    CarKey(index), CarInfoRecord::Default(*cars->m_CarsList[i], index)));
            }
        }
        break;
    case K::LastSelCar:
        GlobalInfo::g_LastSelectedCar = PlayerPrefs::GetInt(name, 0);
        break;
    case K::SedanTyres:
        GlobalInfo::g_SedanTyresUnlocked = PlayerPrefs::GetString(name, kTyresAllLocked);
        break;
    case K::JeepTyres:
        GlobalInfo::g_JeepTyresUnlocked = PlayerPrefs::GetString(name, kTyresAllLocked);
        break;
    case K::HatchBackTyres:
        GlobalInfo::g_HatchBackTyresUnlocked = PlayerPrefs::GetString(name, kTyresAllLocked);
        break;
    case K::OffRoadTyres:
        GlobalInfo::g_OffroadTyresUnlocked = PlayerPrefs::GetString(name, kTyresAllLocked);
        break;
    case K::Money:
        GlobalInfo::g_Money = PlayerPrefs::GetInt(name, 250);
        break;
    case K::Coins:
        GlobalInfo::g_Coins = PlayerPrefs::GetInt(name, 10);
        break;
    case K::DailyRewardTime:
        LoadDailyRewardTime(*this);
        break;
    case K::HighScore:
        GlobalInfo::g_HighScore = PlayerPrefs::GetInt(name, 0);
        break;
    case K::EnvironmentLockedStatus:
        if (EnvironmentManager* world = EnvironmentManager::Instance())
            for (environment& e : world->m_Environments)
                e.m_Locked = GetEnvironmentLocked(EnvironmentName(e.environmentType));
        break;
    case K::TotalDistanceCovered:
        GlobalInfo::g_TotalDistanceCovered = PlayerPrefs::GetFloat(name, 0.0f);
        break;
    case K::TrafficDensity:
        GlobalInfo::g_TrafficDensity = PlayerPrefs::GetInt(name, 6);
        break;
    case K::TutorialDone:
        // One key for both hints: finishing only the brake hint is not kept.
        GlobalInfo::g_TutorialBrakeDone = GetBool(key, false);
        GlobalInfo::g_TutorialHornDone = GlobalInfo::g_TutorialBrakeDone;
        break;
    }
}

void PlayerPrefsManager::SetPlayerPrefsData(enumPlayerPrefsData key) {
    const std::string name = Key(key);
    switch (key) {
    case K::ALL:
        break; // selects everything at load; saves nothing
    case K::MusicOnOff:
        SetBool(key, GlobalInfo::g_MusicOn);
        break;
    case K::SoundOnOff:
        SetBool(key, GlobalInfo::g_SoundOn);
        break;
    case K::TutorialDone:
        SetBool(key, GlobalInfo::g_TutorialHornDone);
        break;
    case K::MusicVol:
        PlayerPrefs::SetFloat(name, GlobalInfo::g_MusicVolume);
        break;
    case K::SoundVol:
        PlayerPrefs::SetFloat(name, GlobalInfo::g_SoundVolume);
        break;
    case K::TotalDistanceCovered:
        PlayerPrefs::SetFloat(name, GlobalInfo::g_TotalDistanceCovered);
        break;
    case K::SteerControl:
        PlayerPrefs::SetInt(name, static_cast<int>(GlobalInfo::g_SteerControl));
        break;
    case K::AccelerateControl:
        PlayerPrefs::SetInt(name, static_cast<int>(GlobalInfo::g_AccelerationControl));
        break;
    case K::Money:
        PlayerPrefs::SetInt(name, GlobalInfo::g_Money);
        break;
    case K::Coins:
        PlayerPrefs::SetInt(name, GlobalInfo::g_Coins);
        break;
    case K::HighScore:
        PlayerPrefs::SetInt(name, GlobalInfo::g_HighScore);
        break;
    case K::TrafficDensity:
        PlayerPrefs::SetInt(name, GlobalInfo::g_TrafficDensity);
        break;
    case K::CarsInfo:
        // Only the selected car; a car id outside the list has no record to write.
        if (auto car = SelectedCar()) {
            std::string record = SetCarInfoinPlayerPrefs(car->m_CarID);
            if (!record.empty()) PlayerPrefs::SetString(CarKey(car->m_CarID), record);
        }
        break;
    case K::LastSelCar:
        if (auto car = SelectedCar()) PlayerPrefs::SetInt(name, car->m_CarID);
        break;
    case K::DailyRewardTime:
        PlayerPrefs::SetString(name, DailyReward::Text(GlobalInfo::g_LastRewardDateTime));
        break;
    // Which tyres are owned lives in each car's record; these keys only ever hold the start.
    case K::SedanTyres:
    case K::JeepTyres:
    case K::HatchBackTyres:
    case K::OffRoadTyres:
        PlayerPrefs::SetString(name, kTyresAllLocked);
        break;
    case K::EnvironmentLockedStatus:
        // No screen saves it (availability by distance is worked out again each start), but the
        // key writes every record's state under its name.
        if (EnvironmentManager* world = EnvironmentManager::Instance())
            for (const environment& e : world->m_Environments)
                PlayerPrefs::SetInt(EnvironmentName(e.environmentType), e.m_Locked);
        break;
    }
    PlayerPrefs::Save();
}

std::string PlayerPrefsManager::SetCarInfoinPlayerPrefs(int CarID) {
    CarManager* cars = CarManager::Instance();
    if (!cars || CarID < 0 || CarID >= static_cast<int>(cars->m_CarsList.size()) ||
        !cars->m_CarsList[CarID])
        return "";
    return CarInfoRecord::Build(*cars->m_CarsList[CarID], CarID);
}

void PlayerPrefsManager::GetCarInfoFromPlayerPrefs(std::string CarInfo) {
    if (CarManager* cars = CarManager::Instance()) CarInfoRecord::Apply(CarInfo, cars->m_CarsList);
}

int PlayerPrefsManager::GetEnvironmentLocked(const std::string& environmentType) {
    // A new player starts in the city; the others open at their distances, when the game-over
    // notices announce them.
    return PlayerPrefs::GetInt(environmentType, environmentType == "CITY" ? 1 : 0);
}
