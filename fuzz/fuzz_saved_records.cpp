// Arbitrary text through what a damaged or hand-edited store can hand the game. Text that starts
// with "store" is a whole store, one entry a line ("i Money -5", "f MusicVol nan", "s CarsInfo1
// 1:1:70"), loaded into a garage by the preferences manager: every value must then lie in its
// range. Any other text is one car info record and one daily-reward text. Nothing may crash,
// overflow or read out of bounds, and what the game writes back must read back the same.
#include "game_flow/daily_reward.hpp"
#include "game_flow/global_info.hpp"
#include "persistence/car_info_record.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/render/material.hpp"
#include "player_car/car.hpp"
#include "player_car/car_manager.hpp"
#include "world/environment_manager.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {
// The garage, the record round trip and the check on the last selected car all take their size
// from this.
constexpr int kCars = 3;

// Builds the same garage on every call, so two garages can differ only by what was loaded into
// them. RecordRoundTrip depends on that. The starting figures must also satisfy CheckCar, since a
// store need not mention a car at all: top speed 40, for example, lies between the minimum 10 and
// the cap 50.
std::vector<std::shared_ptr<Car>> Garage() {
    std::vector<std::shared_ptr<Car>> cars;
    for (int i = 0; i < kCars; ++i) {
        auto car = std::make_shared<Car>();
        car->m_CarID = i;
        car->m_CarLocked = i != 0; // the content's first car is always owned
        CarControls& c = car->m_Controls;
        c.m_CarMinSpeed = 10;
        c.m_CarMaxSpeed = 40;
        c.TurnLimit = 3;
        c.m_BreakDeccleration = 8;
        c.m_CarMaxUpgradableSpeed = 50;
        c.m_CarMaxUpgradableHandling = 40;
        c.m_CarMaxUpgradableBrakes = 42;
        car->m_Color = Color(0.8f, 0.1f, 0.1f, 1);
        car->m_BodyColor = std::make_shared<Material>();
        car->m_GarageBodyColor = std::make_shared<Material>();
        // Tyre index 9 exists on the first two cars but lies past the end for the third, so a
        // limit taken from the wrong car shows up in CheckCar.
        car->m_TyresLockedStatus.assign(i == 2 ? 8 : 11, 0); // one car with fewer tyres
        cars.push_back(car);
    }
    return cars;
}

// Aborting is how a broken rule reaches the fuzzer as a failing input. Unlike assert, it still
// works in a build with NDEBUG.
void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "out of range after loading: %s\n", what);
    std::abort();
}

// Both ends are included, and a NaN or an infinity fails whatever the bounds are.
bool Within(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

// The arbitrary text itself need not survive, as reading may drop or limit parts of it. What must
// hold is that a record, once written by the game, reads into a fresh garage and is written out
// again identically.
void RecordRoundTrip(const std::string& text) {
    auto cars = Garage();
    CarInfoRecord::Apply(text, cars);
    for (int i = 0; i < kCars; ++i) {
        const std::string saved = CarInfoRecord::Build(*cars[i], i);
        // A new garage for each car, so that a value left by an earlier car's record cannot hide
        // one that was lost.
        auto again = Garage();
        CarInfoRecord::Apply(saved, again);
        Check(CarInfoRecord::Build(*again[i], i) == saved, "a car record read back differently");
    }

    // The same text now serves as a daily-reward record. Whatever Parse leaves in it, even from
    // nonsense, has to survive being written and read again.
    DateTimeInfo record;
    DailyReward::Parse(text, record);
    const std::string saved = DailyReward::Text(record);
    DateTimeInfo again;
    DailyReward::Parse(saved, again);
    Check(DailyReward::Text(again) == saved, "a daily-reward text read back differently");
    // What the refresh works out from a record, whatever numbers it holds.
    const LocalDateTime now{2027, 3, 3, 10, 20, 30};
    // The results are dropped: these calls are made for the arithmetic inside them.
    DailyReward::DaysSinceRecord(record, now);
    DailyReward::AtOrAfterRecordClock(record, now);
    // Widened before subtracting, because an hour of -2147483648 less 10 does not fit in an int.
    DailyReward::CountdownText((static_cast<long long>(record.m_Hour) - now.hour) * 3600 +
                               (static_cast<long long>(record.m_Secs) - now.second));
}

// "i KEY VALUE", "f KEY VALUE" or "s KEY VALUE"; other lines and unreadable numbers are skipped.
void Fill(std::string_view text) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Moves on before the line is examined, so that skipping a malformed line still makes
        // progress and the loop ends. A last line without a newline leaves the text empty.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // In "i Money -5" the second space is at 7, so the key is the 5 characters from 2 and the
        // value starts at 8. On a line shorter than 2 the search finds nothing, and the test below
        // skips it.
        const size_t space = line.find(' ', 2);
        if (line.size() < 3 || line[1] != ' ' || space == std::string_view::npos) continue;
        const std::string key(line.substr(2, space - 2));
        const std::string_view value = line.substr(space + 1);
        const char* first = value.data();
        const char* last = value.data() + value.size();
        if (line[0] == 'i') {
            int v = 0;
            // Only the error code is tested, so "12abc" stores 12, while a number too large for an
            // int is skipped.
            if (std::from_chars(first, last, v).ec == std::errc()) PlayerPrefs::SetInt(key, v);
        } else if (line[0] == 'f') {
            float v = 0;
            // "nan" and "inf" parse as floats, so they do reach the store and the loading code has
            // to deal with them.
            if (std::from_chars(first, last, v).ec == std::errc()) PlayerPrefs::SetFloat(key, v);
        } else if (line[0] == 's') {
            PlayerPrefs::SetString(key, std::string(value));
        }
    }
}

void CheckCar(const Car& car) {
    const CarControls& c = car.m_Controls;
    // The small factor allows for float rounding at the cap: with 50, up to about 50.0005 passes.
    // A NaN fails, as every comparison with it is false.
    Check(c.m_CarMaxSpeed > c.m_CarMinSpeed &&
              c.m_CarMaxSpeed <= c.m_CarMaxUpgradableSpeed * 1.00001f,
          "top speed");
    // The cap is in rating units, so the turn limit is scaled to a rating before the two are
    // compared. The brakes below work the same way.
    Check(c.TurnLimit > 0 && c.TurnLimit * CarControls::kHandlingRatingScale <=
                                 c.m_CarMaxUpgradableHandling * 1.0001f,
          "handling");
    Check(c.m_BreakDeccleration > 0 && c.m_BreakDeccleration * CarControls::kBrakeRatingScale <=
                                           c.m_CarMaxUpgradableBrakes * 1.0001f,
          "brakes");
    for (float channel : {car.m_Color.r, car.m_Color.g, car.m_Color.b})
        Check(Within(channel, 0, 1), "paint");
    for (int flag : car.m_TyresLockedStatus)
        Check(flag == 0 || flag == 1, "tyre flag");
    // Measured against this car's own tyre list; with an empty list no index would pass.
    Check(car.m_selectedTyreInd >= 0 &&
              car.m_selectedTyreInd < static_cast<int>(car.m_TyresLockedStatus.size()),
          "fitted tyre");
    Check(Within(car.m_Milleage, 0, 1e7), "best-run distance");
    Check(car.m_CloseCalls >= 0, "best-run close calls");
    Check(Within(car.m_TopSpeedDriven, 0, 540), "top speed driven");
}

void LoadStore(std::string_view text) {
    GlobalInfo::ResetToClassLoadValues();
    PlayerPrefs::Close(); // memory only: nothing reaches a disk
    Fill(text);
    // Both pointers are set while the scene loads and are used only inside the block below, while
    // the engine is alive.
    EnvironmentManager* world = nullptr;
    CarManager* cars = nullptr;
    {
        Engine::ResetRunState();
        Engine engine;
        engine.Load([&](Scene& scene) {
            cars = scene.CreateGameObject("CarManager")->AddComponent<CarManager>();
            cars->m_CarsList = Garage();
            cars->m_selectedCar = cars->m_CarsList[0];
            world =
                scene.CreateGameObject("EnvironmentManager")->AddComponent<EnvironmentManager>();
            for (int i = 0; i <= static_cast<int>(EnvironmentManager::kLastEnvironment); ++i) {
                environment e;
                e.environmentType = static_cast<EnumEnvironment>(i);
                // Neither 0 nor 1, so the lock check further down passes only if loading has
                // written every entry.
                e.m_Locked = -1;
                world->m_Environments.push_back(e);
            }
            // Added last, once the garage and the environments are there to receive the stored
            // values.
            scene.CreateGameObject("PlayerPrefsManager")->AddComponent<PlayerPrefsManager>();
        });

        using G = GlobalInfo;
        Check(Within(G::g_MusicVolume, 0, 1) && Within(G::g_SoundVolume, 0, 1), "volume");
        Check(Within(static_cast<int>(G::g_SteerControl), 0, 3), "steering mode");
        Check(Within(static_cast<int>(G::g_AccelerationControl), 0, 2), "acceleration mode");
        Check(G::g_Money >= 0 && G::g_Coins >= 0 && G::g_HighScore >= 0, "cash or high score");
        Check(Within(G::g_TotalDistanceCovered, 0, 1e7), "total distance");
        Check(Within(G::g_TrafficDensity, 0, 40), "traffic density");
        Check(Within(G::g_LastSelectedCar, 0, kCars - 1), "last selected car");
        for (const environment& e : world->m_Environments)
            Check(e.m_Locked == 0 || e.m_Locked == 1, "environment lock");
        for (const auto& car : cars->m_CarsList)
            CheckCar(*car);
    }
    // The fuzzer runs many inputs in one process, so nothing from this store may carry over to the
    // next.
    PlayerPrefs::Close();
    GlobalInfo::ResetToClassLoadValues();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kStore = "store";
    // Whatever follows "store" on the first line is read as an entry too: "storei Money -5" sets
    // Money.
    if (text.starts_with(kStore))
        LoadStore(std::string_view(text).substr(kStore.size()));
    else
        RecordRoundTrip(text);
    return 0;
}
