#include "persistence/player_prefs_manager.hpp"

#include "game_flow/global_info.hpp"
#include "platform/prefs.hpp"
#include "platform/render/material.hpp"
#include "player_car/car_manager.hpp"

#include <array>
#include <charconv>

namespace {
constexpr const char* kTyresAllLocked = "1:0:0:0:0:0:0:0";
constexpr int kTyreFlagsInRecord = 11;

// Shortest text that reads back to the same float, "." whatever the locale.
std::string FloatText(float v) {
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("0");
}

std::shared_ptr<Car> SelectedCar() {
    CarManager* cars = CarManager::Instance();
    return cars ? cars->m_selectedCar : nullptr;
}

std::string DailyRewardText(const DateTimeInfo& d) {
    return std::to_string(d.m_Day) + ":" + std::to_string(d.m_Month) + ":" +
           std::to_string(d.m_Year) + "," + std::to_string(d.m_Hour) + ":" +
           std::to_string(d.m_Mins) + ":" + std::to_string(d.m_Secs) + "," +
           std::to_string(d.m_ConsectiveDays);
}
} // namespace

const char* PlayerPrefsKey(enumPlayerPrefsData key) {
    switch (key) {
    case enumPlayerPrefsData::ALL:
        return "ALL";
    case enumPlayerPrefsData::MusicOnOff:
        return "MusicOnOff";
    case enumPlayerPrefsData::SoundOnOff:
        return "SoundOnOff";
    case enumPlayerPrefsData::MusicVol:
        return "MusicVol";
    case enumPlayerPrefsData::SoundVol:
        return "SoundVol";
    case enumPlayerPrefsData::SteerControl:
        return "SteerControl";
    case enumPlayerPrefsData::AccelerateControl:
        return "AccelerateControl";
    case enumPlayerPrefsData::CarsInfo:
        return "CarsInfo";
    case enumPlayerPrefsData::LastSelCar:
        return "LastSelCar";
    case enumPlayerPrefsData::SedanTyres:
        return "SedanTyres";
    case enumPlayerPrefsData::JeepTyres:
        return "JeepTyres";
    case enumPlayerPrefsData::HatchBackTyres:
        return "HatchBackTyres";
    case enumPlayerPrefsData::OffRoadTyres:
        return "OffRoadTyres";
    case enumPlayerPrefsData::Money:
        return "Money";
    case enumPlayerPrefsData::Coins:
        return "Coins";
    case enumPlayerPrefsData::DailyRewardTime:
        return "DailyRewardTime";
    case enumPlayerPrefsData::HighScore:
        return "HighScore";
    case enumPlayerPrefsData::EnvironmentLockedStatus:
        return "EnvironmentLockedStatus";
    case enumPlayerPrefsData::TotalDistanceCovered:
        return "TotalDistanceCovered";
    case enumPlayerPrefsData::TrafficDensity:
        return "TrafficDensity";
    case enumPlayerPrefsData::TutorialDone:
        return "TutorialDone";
    }
    return "";
}

void PlayerPrefsManager::SetPlayerPrefsData(enumPlayerPrefsData key) {
    using K = enumPlayerPrefsData;
    const std::string name = PlayerPrefsKey(key);
    switch (key) {
    case K::ALL:
        break; // selects everything at load; saves nothing
    case K::MusicOnOff:
        PlayerPrefs::SetInt(name, GlobalInfo::g_MusicOn ? 1 : 0);
        break;
    case K::SoundOnOff:
        PlayerPrefs::SetInt(name, GlobalInfo::g_SoundOn ? 1 : 0);
        break;
    case K::TutorialDone:
        PlayerPrefs::SetInt(name, GlobalInfo::g_TutorialHornDone ? 1 : 0);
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
        if (auto car = SelectedCar())
            PlayerPrefs::SetString(name + std::to_string(car->m_CarID),
                                   SetCarInfoinPlayerPrefs(car->m_CarID));
        break;
    case K::LastSelCar:
        if (auto car = SelectedCar()) PlayerPrefs::SetInt(name, car->m_CarID);
        break;
    case K::DailyRewardTime:
        PlayerPrefs::SetString(name, DailyRewardText(GlobalInfo::g_LastRewardDateTime));
        break;
    // The tyre strings are never saved from memory: nothing reads them after loading.
    case K::SedanTyres:
    case K::JeepTyres:
    case K::HatchBackTyres:
    case K::OffRoadTyres:
        PlayerPrefs::SetString(name, kTyresAllLocked);
        break;
    case K::EnvironmentLockedStatus:
        break; // the environment records come with the world
    }
    PlayerPrefs::Save();
}

std::string PlayerPrefsManager::SetCarInfoinPlayerPrefs(int CarID) {
    CarManager* cars = CarManager::Instance();
    if (!cars || CarID < 0 || CarID >= static_cast<int>(cars->m_CarsList.size())) return "";
    const Car& car = *cars->m_CarsList[CarID];
    const CarControls& c = car.m_Controls;
    Color paint = car.m_BodyColor ? car.m_BodyColor->GetColor("_Color") : car.m_Color;

    std::string record = std::to_string(CarID) + ":" + (car.m_CarLocked ? "0" : "1") + ":" +
                         FloatText(c.m_CarMaxSpeed) + ":" + FloatText(c.TurnLimit) + ":" +
                         FloatText(c.m_BreakDeccleration) + ":" + FloatText(paint.r) + "," +
                         FloatText(paint.g) + "," + FloatText(paint.b) + ":";
    for (int i = 0; i < kTyreFlagsInRecord; ++i) {
        // A car with fewer tyre styles than the record holds counts the rest as not bought.
        int flag =
            i < static_cast<int>(car.m_TyresLockedStatus.size()) ? car.m_TyresLockedStatus[i] : 0;
        record += (i ? "," : "") + std::to_string(flag);
    }
    record += ":" + std::to_string(car.m_selectedTyreInd) + ":" + FloatText(car.m_Milleage) + ":" +
              std::to_string(car.m_CloseCalls) + ":" + FloatText(car.m_TopSpeedDriven);
    return record;
}
