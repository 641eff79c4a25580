#include "game_flow/quick_run.hpp"

#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/format.hpp"
#include "player_car/car_manager.hpp"
#include "traffic/traffic_manager.hpp"

#include <algorithm>

namespace {
// The steering modes and traffic modes by the names the command line and the summaries use.
constexpr Format::Named<enumSteeringControls> kSteeringNames[] = {
    {enumSteeringControls::ButtonControls, "buttons"},
    {enumSteeringControls::TiltControls, "tilt"},
    {enumSteeringControls::Steering, "wheel"},
};
constexpr Format::Named<EnumTrafficMode> kTrafficNames[] = {
    {EnumTrafficMode::ONE_WAY, "one-way"},
    {EnumTrafficMode::TWO_WAY, "two-way"},
};
} // namespace

QuickRunStarter::QuickRunStarter(QuickRunChoices choices) : m_choices(choices) {
    DefineMethod("Begin", &QuickRunStarter::Begin);
}

void QuickRunStarter::Begin() {
    StartQuickRun(m_choices);
}

void StartQuickRun(const QuickRunChoices& choices) {
    CarManager* cars = CarManager::Instance();
    MenuManager* menu = MenuManager::Instance();
    if (!cars || !menu || cars->m_CarsList.empty()) return;
    // The drive starts at once: no loading screen, no way to the start menu by itself.
    menu->SkipStartUp();

    int last =
        std::clamp(GlobalInfo::g_LastSelectedCar, 0, static_cast<int>(cars->m_CarsList.size()) - 1);
    cars->m_selectedCar = cars->m_CarsList[last];
    if (cars->m_selectedCar->m_CarFull) cars->m_selectedCar->m_CarFull->SetActive(true);

    // As the settings routine does at start-up: the modes in force, then a one-run override.
    cars->SwitchSteeringControls(static_cast<int>(GlobalInfo::g_SteerControl));
    cars->SwitchAccelerationControls(static_cast<int>(GlobalInfo::g_AccelerationControl));
    if (choices.steering) cars->SwitchSteeringControls(static_cast<int>(*choices.steering));
    GameManager* game = GameManager::Instance();
    if (choices.traffic && game) game->m_TrafficMode = *choices.traffic;
    TrafficManager* traffic = TrafficManager::Instance();
    if (choices.density && traffic) traffic->m_RunDensity = *choices.density;

    EnvironmentManager* world = EnvironmentManager::Instance();
    if (world && !world->m_Environments.empty()) {
        world->SetEnvironment(PreviewEnvironment(*world, choices.environment));
        return;
    }
    // A scene without environments: what choosing one does for the car and the menus.
    cars->InitializeParams();
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) {
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::CarsInfo);
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::LastSelCar);
    }
    menu->SelectMenu(EnumMenus::Playing);
}

EnumEnvironment PreviewEnvironment(EnvironmentManager& world,
                                   std::optional<EnumEnvironment> wanted) {
    // Available as the environment screen would show it: saved so, or far enough driven.
    auto available = [](const environment& e) {
        return e.m_Locked == 1 || GlobalInfo::g_TotalDistanceCovered > e.m_DistanceToUnlock;
    };
    environment* chosen = nullptr;
    for (environment& e : world.m_Environments)
        if (wanted ? e.environmentType == *wanted : available(e)) {
            chosen = &e;
            break;
        }
    if (!chosen) chosen = &world.m_Environments.front();
    // In memory only: nothing saves the locks, so a preview unlocks nothing for good.
    chosen->m_Locked = 1;
    return chosen->environmentType;
}

std::optional<enumSteeringControls> SteeringOption(const std::string& name) {
    return Format::ValueNamed(kSteeringNames, name);
}

std::optional<EnumTrafficMode> TrafficOption(const std::string& name) {
    return Format::ValueNamed(kTrafficNames, name);
}

const char* TrafficModeName(EnumTrafficMode mode) {
    return Format::NameOf(kTrafficNames, mode, "one-way");
}

std::string SteeringName(enumSteeringControls mode) {
    return Format::NameOf(kSteeringNames, mode);
}

std::string SteeringNames() {
    return Format::NameList(kSteeringNames);
}

std::string TrafficNames() {
    return Format::NameList(kTrafficNames);
}
