#include "persistence/player_prefs_manager.hpp"

#include "game_flow/daily_reward.hpp"
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/car_info_record.hpp"
#include "persistence/saved_range.hpp"
#include "platform/input.hpp"
#include "platform/prefs.hpp"
#include "player_car/car_manager.hpp"
#include "traffic/traffic_manager.hpp"
#include "world/environment_manager.hpp"

#include <string>
#include <type_traits>
#include <variant>

namespace {
using K = enumPlayerPrefsData;
using SavedRange::Range;

constexpr const char* kTyresAllLocked = "1:0:0:0:0:0:0:0";
constexpr double kMostInt = 2147483647.0;

// Where a key's value lives in memory. Booleans are saved as 1 and 0; enumerations as their
// values.
using Field = std::variant<std::monostate, bool*, int*, float*, std::string*, enumSteeringControls*,
                           enumAccelerationControls*>;

struct SavedKey;
using LoadStep = void (*)(PlayerPrefsManager&, const SavedKey&, SavedRange::Damage&);
using SaveStep = void (*)(PlayerPrefsManager&, const SavedKey&);

// One saved key: the field it mirrors, what an absent or damaged entry reads as, and the values
// it may hold. Keys that stand for a family of entries, or do more than mirror one field, bring
// their own load or save step.
struct SavedKey {
    K key;
    const char* name;
    Field field = std::monostate{}; // none for a family of entries
    double fallback = 0;            // numbers and booleans
    Range range{-kMostInt - 1.0, kMostInt};
    const char* fallbackText = ""; // strings
    LoadStep load = nullptr;
    SaveStep save = nullptr;
};

std::string CarKey(int index) {
    return std::string("CarsInfo") + std::to_string(index);
}

std::shared_ptr<Car> SelectedCar() {
    CarManager* cars = CarManager::Instance();
    // Null both without a manager and with no car selected, so callers test the result before
    // using it.
    return cars ? cars->m_selectedCar : nullptr;
}

// An int entry: absent, of another type or out of range, it reads as `fallback`.
int ReadInt(const std::string& key, int fallback, Range range, SavedRange::Damage& damage) {
    const int v = PlayerPrefs::GetInt(key, fallback);
    if (range.Holds(v)) return v;
    damage.Add(key, v);
    return fallback;
}

float ReadFloat(const std::string& key, float fallback, Range range, SavedRange::Damage& damage) {
    const float v = PlayerPrefs::GetFloat(key, fallback);
    if (range.Holds(v)) return v;
    damage.Add(key, v);
    return fallback;
}

void LoadField(const SavedKey& k, SavedRange::Damage& damage) {
    const int fallback = static_cast<int>(k.fallback);
    std::visit(
        [&](auto field) {
            using T = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return; // a family of entries: its own step loads it
            else if constexpr (std::is_same_v<T, bool>)
                // Only exactly 1 is true: whatever else an old or damaged entry holds reads as
                // off.
                *field = PlayerPrefs::GetInt(k.name, fallback) == 1;
            else if constexpr (std::is_same_v<T, int>)
                *field = ReadInt(k.name, fallback, k.range, damage);
            else if constexpr (std::is_same_v<T, float>)
                *field = ReadFloat(k.name, static_cast<float>(k.fallback), k.range, damage);
            else if constexpr (std::is_same_v<T, std::string>)
                *field = PlayerPrefs::GetString(k.name, k.fallbackText);
            else
                *field = static_cast<T>(ReadInt(k.name, fallback, k.range, damage));
        },
        k.field);
}

void SaveField(const SavedKey& k) {
    std::visit(
        [&](auto field) {
            using T = std::remove_pointer_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return; // a family of entries: its own step saves it
            else if constexpr (std::is_same_v<T, bool>)
                PlayerPrefs::SetInt(k.name, *field ? 1 : 0);
            else if constexpr (std::is_same_v<T, int>)
                PlayerPrefs::SetInt(k.name, *field);
            else if constexpr (std::is_same_v<T, float>)
                PlayerPrefs::SetFloat(k.name, *field);
            else if constexpr (std::is_same_v<T, std::string>)
                PlayerPrefs::SetString(k.name, *field);
            else
                PlayerPrefs::SetInt(k.name, static_cast<int>(*field));
        },
        k.field);
}

void LoadCars(PlayerPrefsManager& prefs, const SavedKey&, SavedRange::Damage& damage) {
    CarManager* cars = CarManager::Instance();
    if (!cars) return;
    // By index: a record may name another car than its key, and is applied to that one.
    for (size_t i = 0; i < cars->m_CarsList.size(); ++i) {
        if (!cars->m_CarsList[i]) continue;
        const int index = static_cast<int>(i);
        const std::string key = CarKey(index);
        prefs.GetCarInfoFromPlayerPrefs(
            PlayerPrefs::GetString(key, CarInfoRecord::Default(*cars->m_CarsList[i], index)),
            &damage, key);
    }
}

void SaveSelectedCar(PlayerPrefsManager& prefs, const SavedKey&) {
    // Only the selected car; a car id outside the list has no record to write.
    if (auto car = SelectedCar()) {
        std::string record = prefs.SetCarInfoinPlayerPrefs(car->m_CarID);
        if (!record.empty()) PlayerPrefs::SetString(CarKey(car->m_CarID), record);
    }
}

// Any car of the list; with no list, only the first.
void LoadLastSelectedCar(PlayerPrefsManager&, const SavedKey& k, SavedRange::Damage& damage) {
    CarManager* cars = CarManager::Instance();
    const double last = cars && !cars->m_CarsList.empty()
                            ? static_cast<double>(cars->m_CarsList.size()) - 1.0
                            : 0.0;
    GlobalInfo::g_LastSelectedCar = ReadInt(k.name, 0, {0.0, last}, damage);
}

void SaveLastSelectedCar(PlayerPrefsManager&, const SavedKey& k) {
    if (auto car = SelectedCar()) PlayerPrefs::SetInt(k.name, car->m_CarID);
}

// Which tyres are owned lives in each car's record; these keys only ever hold the start.
void SaveTyresStart(PlayerPrefsManager&, const SavedKey& k) {
    PlayerPrefs::SetString(k.name, k.fallbackText);
}

// The first run's moment, on disk before anything else happens.
void LoadDailyRewardTime(PlayerPrefsManager& prefs, const SavedKey& k, SavedRange::Damage&) {
    if (PlayerPrefs::HasKey(k.name)) {
        GlobalInfo::g_DailyRewardDateTime = PlayerPrefs::GetString(k.name);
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

void SaveDailyRewardTime(PlayerPrefsManager&, const SavedKey& k) {
    PlayerPrefs::SetString(k.name, DailyReward::Text(GlobalInfo::g_LastRewardDateTime));
}

// A new player starts in the city; the others open at their distances, when the game-over
// notices announce them.
int EnvironmentDefault(const std::string& type) {
    return type == "CITY" ? 1 : 0;
}

void LoadEnvironments(PlayerPrefsManager&, const SavedKey&, SavedRange::Damage& damage) {
    if (EnvironmentManager* world = EnvironmentManager::Instance())
        for (environment& e : world->m_Environments) {
            const std::string type = EnvironmentName(e.environmentType);
            e.m_Locked = ReadInt(type, EnvironmentDefault(type), {0.0, 1.0}, damage);
        }
}

void SaveEnvironments(PlayerPrefsManager&, const SavedKey&) {
    // No screen saves it (availability by distance is worked out again each start), but the
    // key writes every record's state under its name.
    if (EnvironmentManager* world = EnvironmentManager::Instance())
        for (const environment& e : world->m_Environments)
            PlayerPrefs::SetInt(EnvironmentName(e.environmentType), e.m_Locked);
}

// Tilting steers only a device that feels it: elsewhere a fresh install has buttons.
void LoadSteering(PlayerPrefsManager&, const SavedKey& k, SavedRange::Damage& damage) {
    const enumSteeringControls fallback = Input::accelerometerPresent()
                                              ? enumSteeringControls::TiltControls
                                              : enumSteeringControls::ButtonControls;
    GlobalInfo::g_SteerControl = static_cast<enumSteeringControls>(
        ReadInt(k.name, static_cast<int>(fallback), k.range, damage));
}

// One key for both hints: finishing only the brake hint is not kept.
void LoadTutorials(PlayerPrefsManager&, const SavedKey& k, SavedRange::Damage& damage) {
    LoadField(k, damage);
    GlobalInfo::g_TutorialBrakeDone = GlobalInfo::g_TutorialHornDone;
}

// Every saved key, in the order of a full load.
const SavedKey kSavedKeys[] = {
    {.key = K::MusicOnOff, .name = "MusicOnOff", .field = &GlobalInfo::g_MusicOn, .fallback = 1},
    {.key = K::SoundOnOff, .name = "SoundOnOff", .field = &GlobalInfo::g_SoundOn, .fallback = 1},
    {.key = K::MusicVol,
     .name = "MusicVol",
     .field = &GlobalInfo::g_MusicVolume,
     .fallback = 0.75,
     .range = {0.0, 1.0}},
    {.key = K::SoundVol,
     .name = "SoundVol",
     .field = &GlobalInfo::g_SoundVolume,
     .fallback = 0.75,
     .range = {0.0, 1.0}},
    {.key = K::SteerControl,
     .name = "SteerControl",
     .field = &GlobalInfo::g_SteerControl,
     .range = {0.0, static_cast<int>(enumSteeringControls::Steering)},
     .load = LoadSteering},
    {.key = K::AccelerateControl,
     .name = "AccelerateControl",
     .field = &GlobalInfo::g_AccelerationControl,
     .fallback = static_cast<int>(enumAccelerationControls::Auto),
     .range = {0.0, static_cast<int>(enumAccelerationControls::None)}},
    {.key = K::CarsInfo, .name = "CarsInfo", .load = LoadCars, .save = SaveSelectedCar},
    {.key = K::LastSelCar,
     .name = "LastSelCar",
     .field = &GlobalInfo::g_LastSelectedCar,
     .load = LoadLastSelectedCar,
     .save = SaveLastSelectedCar},
    {.key = K::JeepTyres,
     .name = "JeepTyres",
     .field = &GlobalInfo::g_JeepTyresUnlocked,
     .fallbackText = kTyresAllLocked,
     .save = SaveTyresStart},
    {.key = K::HatchBackTyres,
     .name = "HatchBackTyres",
     .field = &GlobalInfo::g_HatchBackTyresUnlocked,
     .fallbackText = kTyresAllLocked,
     .save = SaveTyresStart},
    {.key = K::OffRoadTyres,
     .name = "OffRoadTyres",
     .field = &GlobalInfo::g_OffroadTyresUnlocked,
     .fallbackText = kTyresAllLocked,
     .save = SaveTyresStart},
    {.key = K::SedanTyres,
     .name = "SedanTyres",
     .field = &GlobalInfo::g_SedanTyresUnlocked,
     .fallbackText = kTyresAllLocked,
     .save = SaveTyresStart},
    {.key = K::Money,
     .name = "Money",
     .field = &GlobalInfo::g_Money,
     .fallback = 250,
     .range = {0.0, kMostInt}},
    {.key = K::Coins,
     .name = "Coins",
     .field = &GlobalInfo::g_Coins,
     .fallback = 10,
     .range = {0.0, kMostInt}},
    {.key = K::DailyRewardTime,
     .name = "DailyRewardTime",
     .load = LoadDailyRewardTime,
     .save = SaveDailyRewardTime},
    {.key = K::HighScore,
     .name = "HighScore",
     .field = &GlobalInfo::g_HighScore,
     .fallback = 0,
     .range = {0.0, kMostInt}},
    // One entry per environment, under the name of its type.
    {.key = K::EnvironmentLockedStatus,
     .name = "EnvironmentLockedStatus",
     .load = LoadEnvironments,
     .save = SaveEnvironments},
    {.key = K::TotalDistanceCovered,
     .name = "TotalDistanceCovered",
     .field = &GlobalInfo::g_TotalDistanceCovered,
     .fallback = 0,
     .range = {0.0, SavedRange::kMostKm}},
    {.key = K::TrafficDensity,
     .name = "TrafficDensity",
     .field = &GlobalInfo::g_TrafficDensity,
     .fallback = 6,
     .range = {0.0, double{TrafficManager::kMostDensity}}},
    // Saved from the horn hint; loaded into both.
    {.key = K::TutorialDone,
     .name = "TutorialDone",
     .field = &GlobalInfo::g_TutorialHornDone,
     .fallback = 0,
     .load = LoadTutorials},
};

const SavedKey* Find(K key) {
    for (const SavedKey& k : kSavedKeys)
        if (k.key == key) return &k;
    return nullptr;
}

void Load(PlayerPrefsManager& prefs, const SavedKey& k, SavedRange::Damage& damage) {
    if (k.load)
        k.load(prefs, k, damage);
    else
        LoadField(k, damage);
}
} // namespace

const char* PlayerPrefsKey(enumPlayerPrefsData key) {
    const SavedKey* k = Find(key);
    return k ? k->name : "ALL";
}

void PlayerPrefsManager::InitValue() {
    // The load runs to its end before the coroutine is started, so the menus find the loaded
    // values in place.
    GetPlayerPrefsData(K::ALL);
    // The menus apply what was loaded to the interface a moment later.
    if (MenuManager* menu = MenuManager::Instance())
        menu->StartCoroutine(menu->SetUIFromPlayerPrefs());
}

void PlayerPrefsManager::GetPlayerPrefsData(enumPlayerPrefsData key) {
    SavedRange::Damage damage;
    if (key == K::ALL) {
        for (const SavedKey& k : kSavedKeys)
            Load(*this, k, damage);
    } else if (const SavedKey* k = Find(key)) {
        Load(*this, *k, damage);
    }
    damage.Say();
}

void PlayerPrefsManager::SetPlayerPrefsData(enumPlayerPrefsData key) {
    // ALL selects everything at load; it saves nothing.
    if (const SavedKey* k = Find(key)) {
        if (k->save)
            k->save(*this, *k);
        else
            SaveField(*k);
    }
    PlayerPrefs::Save();
}

// Stores nothing, despite its name: it returns the record text and the CarsInfo case above writes
// it. CarID is used as a position in m_CarsList, so a car's id must equal its place there. A bad
// id or an empty slot gives an empty string, which the caller takes as "do not write".
std::string PlayerPrefsManager::SetCarInfoinPlayerPrefs(int CarID) {
    CarManager* cars = CarManager::Instance();
    if (!cars || CarID < 0 || CarID >= static_cast<int>(cars->m_CarsList.size()) ||
        !cars->m_CarsList[CarID])
        return "";
    return CarInfoRecord::Build(*cars->m_CarsList[CarID], CarID);
}

void PlayerPrefsManager::GetCarInfoFromPlayerPrefs(std::string CarInfo, SavedRange::Damage* damage,
                                                   const std::string& key) {
    if (CarManager* cars = CarManager::Instance())
        CarInfoRecord::Apply(CarInfo, cars->m_CarsList, damage, key);
}

int PlayerPrefsManager::GetEnvironmentLocked(const std::string& environmentType) {
    SavedRange::Damage damage;
    const int locked =
        ReadInt(environmentType, EnvironmentDefault(environmentType), {0.0, 1.0}, damage);
    damage.Say();
    return locked;
}
