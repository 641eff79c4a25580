// The tyre tab: mounting a tyre on the stage car, the tyre buttons with their photographs
// (taken at start-up from the thumbnail models, and afresh for the highlighted tyre), the
// select or buy button and buying a tyre.
#include "menus/garage_widgets.hpp"
#include "menus/menu_manager.hpp"

#include "game_flow/global_info.hpp"
#include "platform/render.hpp"
#include "platform/scheduler.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/cameras_manager.hpp"
#include "presentation/sounds_manager.hpp"

using namespace GarageWidgets;

namespace {
constexpr float kHighlightWait = 0.01f;
constexpr float kSkidMarkHeight = 0.1f;
constexpr int kWheelSlots = 4;
// The highlighted tyre's photograph is taken against this grey.
constexpr Color kSelectedTyreBackground{120 / 255.0f, 120 / 255.0f, 120 / 255.0f, 1};
constexpr float kAppOpenAdDelay = 2.0f;
constexpr float kStartMenuDelay = 4.0f;

Car* SelectedCar() {
    CarManager* cars = CarManager::Instance();
    return cars && cars->m_selectedCar ? cars->m_selectedCar.get() : nullptr;
}

// The tyres a body type mounts; null for the types that keep their own wheels.
GameObject* MountableTyres(EnumCarsType type) {
    CarManager* cars = CarManager::Instance();
    if (!cars) return nullptr;
    switch (type) {
    case EnumCarsType::SEDAN:
        return cars->m_SedanWheels;
    case EnumCarsType::HATCH_BACK:
        return cars->m_HatchBackWheels;
    case EnumCarsType::JEEP:
        return cars->m_JeepWheels;
    case EnumCarsType::OFF_ROAD:
        return cars->m_OffRoad;
    default:
        return nullptr;
    }
}

// The thumbnail group of a body type (1: the road tyres sedans, hatchbacks and jeeps share;
// 2: off-road tyres); 0 for none.
int ThumbnailGroup(EnumCarsType type) {
    switch (type) {
    case EnumCarsType::SEDAN:
    case EnumCarsType::HATCH_BACK:
    case EnumCarsType::JEEP:
        return 1;
    case EnumCarsType::OFF_ROAD:
        return 2;
    default:
        return 0;
    }
}

GameObject* ThumbnailModel(MenuManager& menu, int group, int model) {
    return Child(Child(menu.m_WheelsParentForBtnsTextureOnly, group), model);
}

bool Owned(const Car& car, int tyre) {
    return tyre >= 0 && tyre < static_cast<int>(car.m_TyresLockedStatus.size()) &&
           car.m_TyresLockedStatus[static_cast<size_t>(tyre)] != 0;
}

// Puts a copy of tyre model `model` into each wheel slot, and lays two fresh skid-mark trails
// under the rear wheels in place of the old ones.
void Mount(Car& car, GameObject* model) {
    CarManager* cars = CarManager::Instance();
    Scene* scene = model->scene();
    Transform* wheels = car.m_TyresParent->transform();
    for (int slot = 0; slot < kWheelSlots && slot < wheels->childCount(); ++slot) {
        Transform* at = wheels->GetChild(slot);
        GameObject* tyre = scene->Instantiate(model);
        if (at->childCount() > 0) scene->Destroy(at->GetChild(0)->gameObject());
        tyre->transform()->SetParent(at, false);
        tyre->transform()->setLocalPosition(Vector3(0, 0, 0));
        tyre->transform()->setLocalRotation(Quat::identity());
        tyre->transform()->setLocalScale(Vector3(1, 1, 1));
        tyre->SetActive(true);
    }
    if (!cars || !cars->m_skitMark) return;
    // Destroy detaches at once, so the trails left are always the ones after the slots.
    while (wheels->childCount() > kWheelSlots)
        scene->Destroy(wheels->GetChild(kWheelSlots)->gameObject());
    for (int slot = 2; slot < kWheelSlots && slot < wheels->childCount(); ++slot) {
        const Vector3 under = wheels->GetChild(slot)->localPosition();
        GameObject* mark = scene->Instantiate(cars->m_skitMark);
        mark->transform()->SetParent(wheels, false);
        mark->transform()->setLocalPosition(Vector3(under.x, kSkidMarkHeight, under.z));
        mark->transform()->setLocalRotation(Quat::identity());
    }
}

// A tapped tyre: its select or buy button; an owned one is equipped, and a purchase buys it.
void TakeTyre(MenuManager& menu, CarManager& cars, Car& car, int tyre) {
    menu.SetTyreLockUnlockStatus(tyre);
    if (Owned(car, tyre)) car.m_selectedTyreInd = tyre;
    cars.m_TmpselectedTyreInd = tyre;
}

Routine HighlightTyreButton(MenuManager* menu, int btnInd) {
    // The tyre camera draws the model just shown at the end of a frame: a press handled before
    // that frame's clock ticks would otherwise read last frame's picture, without the model.
    co_await NextFrame();
    co_await WaitForSeconds(kHighlightWait);
    CarManager* cars = CarManager::Instance();
    Car* car = SelectedCar();
    if (!cars || !car) co_return;
    if (menu->tmpSelectedTyreTexture)
        if (RawImage* before = Picture(Child(menu->m_TyresMenu, cars->m_TmpselectedTyreInd)))
            before->texture = std::move(menu->tmpSelectedTyreTexture);
    if (RawImage* picture = Picture(Child(menu->m_TyresMenu, btnInd))) {
        menu->tmpSelectedTyreTexture = picture->texture;
        picture->texture = menu->toTexture2D(menu->m_RTBtnTyre);
    }
    SetShown(ThumbnailModel(*menu, ThumbnailGroup(car->m_CarType), btnInd), false);
    TakeTyre(*menu, *cars, *car, btnInd);
}
} // namespace

void MenuManager::OnButtonTyresClick() {
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(EnumSounds::BUTTON, sounds->m_SoundSource);
    if (m_EnumCarSelectionMenu == EnumCarSelectionMenu::TyresSelection) {
        CarSelectionMenu(EnumCarSelectionMenu::None);
        return;
    }
    if (Car* car = SelectedCar()) CopyAllTyresTexturesOnButtons(car->m_CarID);
    CarSelectionMenu(EnumCarSelectionMenu::TyresSelection);
}

void MenuManager::CopyAllTyresTexturesOnButtons(int ind) {
    CarManager* cars = CarManager::Instance();
    if (!cars || ind < 0 || ind >= static_cast<int>(cars->m_CarsList.size())) return;
    const Car& car = *cars->m_CarsList[static_cast<size_t>(ind)];
    const int row = ThumbnailGroup(car.m_CarType) - 1;
    for (int j = 0; j < ChildCount(m_TyresMenu); ++j) {
        if (row >= 0 && j < static_cast<int>(cars->m_tyresTextures[0].size()))
            if (RawImage* picture = Picture(Child(m_TyresMenu, j)))
                picture->texture =
                    cars->m_tyresTextures[static_cast<size_t>(row)][static_cast<size_t>(j)];
        SetTyreLockUnlockStatus(j);
    }
    tmpSelectedTyreTexture.reset();
    // A car that keeps its own wheels has no tyre to photograph: a fresh picture would show
    // the empty stand.
    Car* selected = SelectedCar();
    if (!selected || ThumbnailGroup(selected->m_CarType) == 0) return;
    SetShown(
        ThumbnailModel(*this, ThumbnailGroup(selected->m_CarType), selected->m_selectedTyreInd),
        true);
    BtnTextureChangeOnTyreSelection(selected->m_selectedTyreInd);
}

void MenuManager::OnButtonTyreSelect(int i) {
    Car* car = SelectedCar();
    if (!car) return;
    GameObject* models = MountableTyres(car->m_CarType);
    if (models && car->m_TyresParent && i >= 0 && i < ChildCount(models))
        Mount(*car, Child(models, i));

    // A car that keeps its own wheels has no tyre picture to highlight, but its buttons still
    // sell and equip tyres; the start-up photographs (every car shown in turn) take none.
    if (ThumbnailGroup(car->m_CarType) == 0) {
        CarManager* cars = CarManager::Instance();
        if (cars && !Starting && !StartingTyres) TakeTyre(*this, *cars, *car, i);
        return;
    }
    // The buttons get their pictures when the tab first opens; until then (the start-up
    // photographs show every car in turn) there is nothing to highlight.
    RawImage* first = Picture(Child(m_TyresMenu, 0));
    if (!first || !first->texture) return;
    SetShown(ThumbnailModel(*this, ThumbnailGroup(car->m_CarType), i), true);
    BtnTextureChangeOnTyreSelection(i);
}

void MenuManager::OnButtonTyreSelectSound() {
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(EnumSounds::BUTTON, sounds->m_SoundSource);
}

void MenuManager::SetTyreLockUnlockStatus(int tyreInd) {
    Car* car = SelectedCar();
    if (!car) return;
    GameObject* button = Child(m_TyresMenu, tyreInd);
    const bool owned = Owned(*car, tyreInd);
    SetShown(Child(button, 0), !owned);
    if (owned)
        SetWalletCashText();
    else
        SetText(Child(m_BtnTyreBuy, 0), std::to_string(car->m_tyresPrice) + "$");
    // Picture mode keeps the screen clear: the highlight that entering it starts must not
    // bring the select button back.
    if (m_EnumCarSelectionMenu == EnumCarSelectionMenu::PicMode) return;
    SetShown(m_BtnCarSelect, owned);
    SetShown(m_BtnTyreBuy, !owned);
}

void MenuManager::BtnTextureChangeOnTyreSelection(int BtnInd) {
    StartCoroutine(HighlightTyreButton(this, BtnInd));
}

void MenuManager::OnBtnBuyTyreClick() {
    Car* car = SelectedCar();
    CarManager* cars = CarManager::Instance();
    if (!car || !cars) return;
    // Strictly more cash than the price is needed for a tyre.
    if (car->m_tyresPrice >= GlobalInfo::g_Money) {
        ShowInsufficientBalancePnl();
        return;
    }
    cars->onBtnBuyTyre();
    SetTyreLockUnlockStatus(car->m_selectedTyreInd);
}

void MenuManager::PopulateTyresRawTextureOnButtonsFromRt() {
    const int groups = ChildCount(m_WheelsParentForBtnsTextureOnly);
    if (CurrTyreInd1 >= groups) return;
    GameObject* group = Child(m_WheelsParentForBtnsTextureOnly, CurrTyreInd1);
    if (CurrTyreInd2 < ChildCount(group)) {
        CarManager* cars = CarManager::Instance();
        const int row = CurrTyreInd1 - 1;
        if (cars && row < static_cast<int>(cars->m_tyresTextures.size()) &&
            CurrTyreInd2 < static_cast<int>(cars->m_tyresTextures[0].size()))
            cars->m_tyresTextures[static_cast<size_t>(row)][static_cast<size_t>(CurrTyreInd2)] =
                toTexture2D(m_RTBtnTyre);
        SetShown(Child(group, CurrTyreInd2), false);
        ++CurrTyreInd2;
        if (CurrTyreInd2 < ChildCount(group))
            SetShown(Child(group, CurrTyreInd2), true);
        else if (CurrTyreInd1 < groups - 1)
            SetShown(Child(Child(m_WheelsParentForBtnsTextureOnly, CurrTyreInd1 + 1), 0), true);
        return;
    }
    CurrTyreInd2 = 0;
    if (CurrTyreInd1 == groups - 1) {
        StartingTyres = false;
        if (CamerasManager* cameras = CamerasManager::Instance())
            if (cameras->m_TyreCamera)
                cameras->m_TyreCamera->backgroundColor = kSelectedTyreBackground;
        tmpSelectedTyreTexture.reset();
        Invoke("ShowAppOpenApp", kAppOpenAdDelay);
        Invoke("StartMenuDelayCall", kStartMenuDelay);
    }
    ++CurrTyreInd1;
}
