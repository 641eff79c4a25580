// The customisation screen: its sub-panels (paint, tyres, upgrades, picture mode), the paint
// preview and purchase, the specs panel with its upgrade buttons, and which paint the
// selected car's chassis wears in the garage and on the road.
#include "menus/garage_widgets.hpp"
#include "menus/menu_manager.hpp"

#include "game_flow/global_info.hpp"
#include "platform/format.hpp"
#include "platform/render.hpp"
#include "platform/ui/slider.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/cameras_manager.hpp"
#include "presentation/mouse_orbit.hpp"
#include "presentation/sounds_manager.hpp"

using namespace GarageWidgets;

namespace {
// The zoom target that picture mode gives the garage camera's orbit; BackFromCustomize sets the
// garage distance again when the mode ends.
constexpr float kPicModeZoom = 2.4f;
// Turns the metres per second held in the car's controls into the panel's km/h: 50 becomes 180.
constexpr float kKmhPerMs = 3.6f;
// Handling and brakes count as full within this much of their caps.
constexpr float kRatingTolerance = 0.5f;
const Color kMaxedLabel{0.55f, 0.57f, 0.6f, 1};

void PlaySound(EnumSounds sound) {
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(sound, sounds->m_SoundSource);
}

// Null without a car manager or without a selection. A non-null result therefore also proves that
// the manager exists, which PopulateCarSpecs relies on when it uses its own pointer unchecked.
Car* SelectedCar() {
    CarManager* cars = CarManager::Instance();
    return cars && cars->m_selectedCar ? cars->m_selectedCar.get() : nullptr;
}

MouseOrbit* GarageOrbit() {
    CamerasManager* cameras = CamerasManager::Instance();
    if (!cameras || !cameras->m_GarageCamera) return nullptr;
    return cameras->m_GarageCamera->gameObject()->GetComponent<MouseOrbit>();
}

void SetSlider(GameObject* obj, float value) {
    if (!obj) return;
    if (auto* slider = obj->GetComponent<Slider>()) slider->setValue(value);
}

// A specs row: its value text, the cap slider and the value slider.
void FillRow(GameObject* row, const std::string& text, float value, float cap) {
    SetText(Child(row, 0), text);
    SetSlider(Child(row, 1), cap);
    SetSlider(Child(row, 2), value);
}

// An upgrade button: clickable with a white label and its badge while the upgrade can still
// be bought, grey and still once it is full.
void FillUpgradeButton(GameObject* button, bool full, const std::string& fullLabel,
                       const std::string& label) {
    SetInteractable(button, !full);
    SetText(Child(button, 0), full ? fullLabel : label);
    SetTextColor(Child(button, 0), full ? kMaxedLabel : Color::white());
    SetShown(Child(button, 1), !full);
}

// The tab buttons are children of the panel's second child: 0 paint, 1 tyres, 2 upgrades.
GameObject* TabButton(GameObject* customize, int tab) {
    return Child(customize, 1) ? Child(Child(customize, 1), tab) : nullptr;
}
} // namespace

// Switches sub-panels in two passes: first everything goes back to the plain car view and previews
// are undone, then the switch opens what the requested panel needs. Because of the first pass no
// panel has to know which one was open before it, and closing a panel is simply a call with None.
void MenuManager::CarSelectionMenu(EnumCarSelectionMenu enumCarSelectionMenu) {
    // The tab buttons compare against this value to tell opening from closing, and
    // SetTyreLockUnlockStatus reads it to keep the buy and select buttons hidden in picture mode.
    m_EnumCarSelectionMenu = enumCarSelectionMenu;
    SetShown(m_PnlPaint, false);
    SetShown(m_TyresMenu, false);
    SetShown(m_PnlUpgradeSpecs, false);
    SetShown(m_PnlCarSpecs, true);
    SetShown(m_PnlCarCustomizationOptions, true);
    for (int tab = 0; tab < 3; ++tab)
        SetShown(Child(TabButton(m_PnlCustomize, tab), 0), false);
    SetShown(m_BtnBuyPaint, false);
    SetShown(m_BtnTyreBuy, false);
    SetShown(m_BtnCancelBuyPaint, false);
    SetShown(m_BtnCarSelect, true);

    // Whatever was previewed ends here.
    Car* car = SelectedCar();
    if (car) {
        // m_ResetColor is the colour the car goes back to, on the road material and the garage one
        // alike. A paint that is to stay must be stored there before this method is called.
        if (car->m_BodyColor) {
            car->m_BodyColor->SetColor("_Color", m_ResetColor);
            car->m_BodyColor->SetColor("_NewColor", m_ResetColor);
        }
        if (car->m_GarageBodyColor) car->m_GarageBodyColor->SetColor("_Color", m_ResetColor);
        // Mounts the car's chosen tyre again in place of one that was only being tried. It can
        // also start the highlight routine, which ends some time after this method and then sets
        // the select and buy buttons by ownership.
        OnButtonTyreSelect(car->m_selectedTyreInd);
    }

    switch (enumCarSelectionMenu) {
    case EnumCarSelectionMenu::PaintCustom:
        SetShown(m_PnlPaint, true);
        // Read after the reset above, so a colour that was only being previewed cannot become the
        // one to return to.
        if (car && car->m_BodyColor) m_ResetColor = car->m_BodyColor->GetColor("_Color");
        SetShown(m_PnlCarSpecs, false);
        SetShown(Child(TabButton(m_PnlCustomize, 0), 0), true);
        break;
    case EnumCarSelectionMenu::TyresSelection:
        SetShown(m_TyresMenu, true);
        SetShown(m_PnlCarSpecs, false);
        SetShown(Child(TabButton(m_PnlCustomize, 1), 0), true);
        break;
    case EnumCarSelectionMenu::UpgradeSpecs:
        // The specs panel stays visible beside the upgrade buttons, so the effect of a purchase
        // can be seen at once.
        SetShown(m_PnlUpgradeSpecs, true);
        SetShown(Child(TabButton(m_PnlCustomize, 2), 0), true);
        break;
    case EnumCarSelectionMenu::PicMode:
        SetShown(m_PnlCarSpecs, false);
        SetShown(m_BtnCarSelect, false);
        SetShown(m_PnlCarCustomizationOptions, false);
        break;
    // The first pass has already produced the plain view, so there is nothing to add.
    case EnumCarSelectionMenu::None:
    case EnumCarSelectionMenu::PaintFromPalate:
        break;
    }
}

void MenuManager::OnBtnCustomizeClick() {
    PlaySound(EnumSounds::BUTTON);
    SelectMenu(EnumMenus::CUSTOMIZE);
}

// A second press on the open tab closes it, by asking for None.
void MenuManager::OnButtonPaintClick() {
    PlaySound(EnumSounds::BUTTON);
    CarSelectionMenu(m_EnumCarSelectionMenu == EnumCarSelectionMenu::PaintCustom
                         ? EnumCarSelectionMenu::None
                         : EnumCarSelectionMenu::PaintCustom);
}

void MenuManager::OnButtonUpgradeSpecsClick() {
    PlaySound(EnumSounds::BUTTON);
    CarSelectionMenu(m_EnumCarSelectionMenu == EnumCarSelectionMenu::UpgradeSpecs
                         ? EnumCarSelectionMenu::None
                         : EnumCarSelectionMenu::UpgradeSpecs);
}

void MenuManager::OnBtnPicMode() {
    PlaySound(EnumSounds::BUTTON);
    CarSelectionMenu(EnumCarSelectionMenu::PicMode);
    if (MouseOrbit* orbit = GarageOrbit()) orbit->m_ZoomToValue = kPicModeZoom;
}

// Paint is tried on the material first and paid for here, so buying means keeping the colour the
// body already wears. The order matters: the colour is stored, then the panel closes.
void MenuManager::OnBtnBuyPaint() {
    Car* car = SelectedCar();
    if (!car) return;
    // The exact price is enough for paint.
    if (GlobalInfo::g_Money < GlobalInfo::g_PaintUpgradePrice) {
        ShowInsufficientBalancePnl();
        return;
    }
    PlaySound(EnumSounds::PaintChange);
    if (car->m_BodyColor) {
        // Must happen before CarSelectionMenu below, which paints m_ResetColor back onto the car;
        // done later, the paid colour would be replaced by the old one.
        m_ResetColor = car->m_BodyColor->GetColor("_Color");
        car->m_Color = m_ResetColor;
    }
    GlobalInfo::g_Money -= GlobalInfo::g_PaintUpgradePrice;
    SetWalletCashText();
    CarSelectionMenu(EnumCarSelectionMenu::None);
    OnBuySomethingForCar();
}

// Hides the select button while a colour waits to be bought or dropped. Both ways out go through
// CarSelectionMenu, which hides these two buttons and shows the select button again.
void MenuManager::ShowPaintBuyButtons() {
    SetShown(m_BtnBuyPaint, true);
    SetShown(m_BtnCancelBuyPaint, true);
    SetShown(m_BtnCarSelect, false);
}

void MenuManager::OnBtnBuyPaintCancel() {
    PlaySound(EnumSounds::BUTTON);
    // Closing the panel is what restores the paint: m_ResetColor still holds the colour from
    // before the preview.
    CarSelectionMenu(EnumCarSelectionMenu::None);
}

// Redraws the three specs rows, the wallet and the three upgrade buttons from the selected car's
// current values. BuyUpgrade calls it after each purchase to bring them up to date.
void MenuManager::PopulateCarSpecs() {
    CarManager* cars = CarManager::Instance();
    Car* car = SelectedCar();
    if (!car) return;
    const CarControls& c = car->m_Controls;
    const float handling = cars->GetSelectedCarHandling();
    const float brakes = cars->GetSelectedCarBreaks();
    // With a speed of 50 and a cap of 60 the row reads 180Km/h, and its sliders receive 180 and
    // 216.
    FillRow(m_LblSpeed, Format::F0(c.m_CarMaxSpeed * kKmhPerMs) + "Km/h",
            c.m_CarMaxSpeed * kKmhPerMs, c.m_CarMaxUpgradableSpeed * kKmhPerMs);
    FillRow(m_LblHandling, Format::F0(handling) + "%", handling, c.m_CarMaxUpgradableHandling);
    FillRow(m_lblBreak, Format::F0(brakes) + "%", brakes, c.m_CarMaxUpgradableBrakes);
    SetWalletCashText();

    // Speed has to reach its cap exactly, while handling and brakes use the tolerance: with a cap
    // of 90 they are full from 89.5. The prices in the three labels are fixed text, separate from
    // the GlobalInfo prices that BuyUpgrade checks, so a price change has to be made in both
    // places.
    FillUpgradeButton(Child(m_PnlUpgradeSpecs, 0), c.m_CarMaxSpeed >= c.m_CarMaxUpgradableSpeed,
                      "MAX SPEED", "SPEED\n200$");
    FillUpgradeButton(Child(m_PnlUpgradeSpecs, 1),
                      handling >= c.m_CarMaxUpgradableHandling - kRatingTolerance, "MAX HANDLING",
                      "HANDLING\n300$");
    FillUpgradeButton(Child(m_PnlUpgradeSpecs, 2),
                      brakes >= c.m_CarMaxUpgradableBrakes - kRatingTolerance, "MAX BRAKES",
                      "BRAKES\n250$");
}

namespace {
// One upgrade button: the exact price is enough.
template <class Upgrade> void BuyUpgrade(MenuManager& menu, int price, Upgrade upgrade) {
    // Played before the price check, so a refused press is heard as well; the paint purchase plays
    // its sound only once the money is there.
    PlaySound(EnumSounds::BUTTON);
    if (GlobalInfo::g_Money < price) {
        menu.ShowInsufficientBalancePnl();
        return;
    }
    // The upgrade is passed as a pointer to a CarManager method, which lets the three handlers
    // share this check. Nothing is deducted in this function; it only compares the price.
    if (CarManager* cars = CarManager::Instance()) (cars->*upgrade)();
    // Run after the upgrade, so a button whose value has just reached its cap turns grey on that
    // same press.
    menu.PopulateCarSpecs();
}
} // namespace

void MenuManager::OnBtnUpgradeSpecsSpeed() {
    BuyUpgrade(*this, GlobalInfo::g_SpeedUpgradePrice, &CarManager::OnUpgradeSpecsSpeed);
}

void MenuManager::OnBtnUpgradeSpecsHandling() {
    BuyUpgrade(*this, GlobalInfo::g_HandlingUpgradePrice, &CarManager::OnUpgradeSpecsHandling);
}

void MenuManager::OnBtnUpgradeSpecsBreaks() {
    BuyUpgrade(*this, GlobalInfo::g_BreaksUpgradePrice, &CarManager::OnUpgradeSpecsBreaks);
}
