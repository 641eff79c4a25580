#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "menus/menu_steps.hpp"
#include "platform/ui/child_lookup.hpp"
#include "player_car/car_manager.hpp"

namespace {
int CarCount() {
    CarManager* cars = CarManager::Instance();
    return cars ? static_cast<int>(cars->m_CarsList.size()) : 0;
}
} // namespace

void MenuManager::SetCarsIds() {
    CarManager* cars = CarManager::Instance();
    if (!cars) return;
    for (int i = 0; i < CarCount(); ++i) {
        cars->m_CarsList[static_cast<size_t>(i)]->m_CarID = i;
        cars->SetTyresRotation(i, 30);
    }
}

void MenuManager::CarDisplayForSelection(int ID, int index) {
    (void)ID;
    CarManager* cars = CarManager::Instance();
    if (!cars || index < 0 || index >= CarCount()) return;
    if (cars->m_selectedCar) Ui::Show(cars->m_selectedCar->m_CarFull, false);
    cars->m_selectedCar = cars->m_CarsList[static_cast<size_t>(index)];
    Ui::Show(cars->m_selectedCar->m_CarFull, true);
}

void MenuManager::CaptureCarThumbnailStep() {
    if (CurrBtn < CarCount()) {
        ++CurrBtn;
        CarDisplayForSelection(0, CurrBtn);
        return;
    }
    CurrBtn = 0;
    CarDisplayForSelection(0, GlobalInfo::g_LastSelectedCar);
    Starting = false;
    SetMainMenuCarAcheivemntText();
}

void MenuManager::PopulateTyresRawTextureOnButtonsFromRt() {
    StartingTyres = false;
    Invoke("ShowAppOpenApp", 2.0f);
    Invoke("StartMenuDelayCall", 4.0f);
}

int MenuManager::ThumbnailsTaken() const {
    if (!m_CaptureBegun) return 0;
    return Starting ? CurrBtn : CarCount();
}

int MenuManager::ThumbnailsTotal() const {
    return CarCount();
}

void MenuManager::OnBtnCarSelectionSelect() {
    SelectMenu(EnumMenus::TrafficSelection);
    MenuSteps::PlayButtonSound();
}

void MenuManager::OnBtnCustomizeClick() {
    SelectMenu(EnumMenus::CUSTOMIZE);
    MenuSteps::PlayButtonSound();
}

bool MenuManager::BackFromCustomize() {
    return true;
}
