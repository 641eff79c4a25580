#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "menus/menu_steps.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "player_car/car_manager.hpp"

void MenuManager::TrafficModeSelection(int mode) {
    if (GameManager* game = GameManager::Instance())
        game->m_TrafficMode = mode == 1 ? EnumTrafficMode::TWO_WAY : EnumTrafficMode::ONE_WAY;
    SelectMenu(EnumMenus::EnvironmentSelection);
    MenuSteps::PlayButtonSound();
}

void MenuManager::EnvironmentSelection(int Env) {
    (void)Env;
    CarManager* cars = CarManager::Instance();
    if (!cars || !cars->m_selectedCar) return;
    cars->InitializeParams();
    GlobalInfo::g_LastSelectedCar = cars->m_selectedCar->m_CarID;
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) {
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::LastSelCar);
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::CarsInfo);
    }
    SelectMenu(EnumMenus::Playing);
    MenuSteps::PlayButtonSound();
}
