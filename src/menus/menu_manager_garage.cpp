// The garage's ways out and the start-up photographs' progress for the loading bar.
#include "menus/menu_manager.hpp"

#include "menus/menu_steps.hpp"
#include "platform/ui/child_lookup.hpp"
#include "presentation/cameras_manager.hpp"
#include "presentation/mouse_orbit.hpp"

namespace {
// Where the garage camera glides back to when picture mode ends.
constexpr float kGarageZoom = 2.6f;

int ChildCount(GameObject* obj) {
    return obj ? obj->transform()->childCount() : 0;
}

// The car steps (one per strip button, one to finish) and the tyre steps (one per model of a
// group, one to finish each group).
int CarSteps(GameObject* strip) {
    return ChildCount(strip) + 1;
}
int TyreStepsBefore(GameObject* groups, int group) {
    int steps = 0;
    for (int g = 1; g < group && g < ChildCount(groups); ++g)
        steps += ChildCount(Ui::ChildAt(groups, {g})) + 1;
    return steps;
}
} // namespace

int MenuManager::ThumbnailsTaken() const {
    if (!m_CaptureBegun) return 0;
    const int cars = Starting ? CurrBtn : CarSteps(m_CarsButtonsParent);
    const int tyres =
        StartingTyres
            ? TyreStepsBefore(m_WheelsParentForBtnsTextureOnly, CurrTyreInd1) + CurrTyreInd2
            : ThumbnailsTotal() - CarSteps(m_CarsButtonsParent);
    return cars + tyres;
}

int MenuManager::ThumbnailsTotal() const {
    return CarSteps(m_CarsButtonsParent) +
           TyreStepsBefore(m_WheelsParentForBtnsTextureOnly,
                           ChildCount(m_WheelsParentForBtnsTextureOnly));
}

void MenuManager::OnBtnCarSelectionSelect() {
    SelectMenu(EnumMenus::TrafficSelection);
    MenuSteps::PlayButtonSound();
}

bool MenuManager::BackFromCustomize() {
    const bool picMode = m_EnumCarSelectionMenu == EnumCarSelectionMenu::PicMode;
    CarSelectionMenu(EnumCarSelectionMenu::None);
    if (!picMode) return true;
    if (CamerasManager* cameras = CamerasManager::Instance())
        if (cameras->m_GarageCamera)
            if (auto* orbit = cameras->m_GarageCamera->gameObject()->GetComponent<MouseOrbit>())
                orbit->m_ZoomToValue = kGarageZoom;
    return false;
}
