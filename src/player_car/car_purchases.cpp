// Upgrade steps and cash purchases for the selected car. The garage screens test the cash
// before an upgrade or a tyre; buying the car tests it here.
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/render.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/sounds_manager.hpp"
#include "world/start_menu_anims.hpp"

namespace {

constexpr float kSpeedStep = 2.7f;     // m/s (9.72 km/h)
constexpr float kHandlingStep = 0.08f; // TurnLimit; the rating moves by 0.8
constexpr float kBrakeStep = 2.0f;     // m/s²; the rating moves by 6
constexpr float kHandlingRatingScale = CarControls::kHandlingRatingScale;
constexpr float kBrakeRatingScale = CarControls::kBrakeRatingScale;

// Charges for a completed purchase and saves the car's record and the cash at once.
void Charge(int price) {
    GlobalInfo::g_Money -= price;
    if (MenuManager* menu = MenuManager::Instance()) menu->OnBuySomethingForCar();
}

void PlayOnMainSource(EnumSounds sound) {
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(sound, sounds->m_SoundSource);
}

} // namespace

float CarManager::GetSelectedCarHandling() {
    return m_selectedCar ? m_selectedCar->m_Controls.TurnLimit * kHandlingRatingScale : 0.0f;
}

float CarManager::GetSelectedCarBreaks() {
    return m_selectedCar ? m_selectedCar->m_Controls.m_BreakDeccleration * kBrakeRatingScale : 0.0f;
}

// The last step before a cap is cut short by it but charged in full.
void CarManager::OnUpgradeSpecsSpeed() {
    if (!m_selectedCar) return;
    CarControls& c = m_selectedCar->m_Controls;
    if (!(c.m_CarMaxUpgradableSpeed > c.m_CarMaxSpeed)) return;
    c.m_CarMaxSpeed += kSpeedStep;
    if (c.m_CarMaxSpeed >= c.m_CarMaxUpgradableSpeed) c.m_CarMaxSpeed = c.m_CarMaxUpgradableSpeed;
    Charge(GlobalInfo::g_SpeedUpgradePrice);
}

void CarManager::OnUpgradeSpecsHandling() {
    if (!m_selectedCar) return;
    CarControls& c = m_selectedCar->m_Controls;
    if (!(c.m_CarMaxUpgradableHandling > GetSelectedCarHandling())) return;
    c.TurnLimit += kHandlingStep;
    if (GetSelectedCarHandling() >= c.m_CarMaxUpgradableHandling)
        c.TurnLimit = c.m_CarMaxUpgradableHandling / kHandlingRatingScale;
    Charge(GlobalInfo::g_HandlingUpgradePrice);
}

void CarManager::OnUpgradeSpecsBreaks() {
    if (!m_selectedCar) return;
    CarControls& c = m_selectedCar->m_Controls;
    if (!(c.m_CarMaxUpgradableBrakes > GetSelectedCarBreaks())) return;
    c.m_BreakDeccleration += kBrakeStep;
    if (GetSelectedCarBreaks() >= c.m_CarMaxUpgradableBrakes)
        c.m_BreakDeccleration = c.m_CarMaxUpgradableBrakes / kBrakeRatingScale;
    Charge(GlobalInfo::g_BreaksUpgradePrice);
}

void CarManager::onBtnBuyCar() {
    if (!m_selectedCar) return;
    Car& car = *m_selectedCar;
    // The player needs strictly more cash than the price.
    if (car.m_CarPrice >= GlobalInfo::g_Money) {
        if (MenuManager* menu = MenuManager::Instance()) menu->ShowInsufficientBalancePnl();
        return;
    }
    car.m_CarLocked = false;
    Charge(car.m_CarPrice);
    PlayOnMainSource(EnumSounds::CarChange);
    // The garage shows the car owned: its options instead of the buy button.
    if (MenuManager* menu = MenuManager::Instance()) menu->SetCarLockUnlockStatus();
}

void CarManager::onBtnBuyTyre() {
    if (!m_selectedCar) return;
    Car& car = *m_selectedCar;
    // A style the car does not have is not sold (and not charged).
    if (m_TmpselectedTyreInd < 0 ||
        m_TmpselectedTyreInd >= static_cast<int>(car.m_TyresLockedStatus.size()))
        return;
    car.m_selectedTyreInd = m_TmpselectedTyreInd;
    car.m_TyresLockedStatus[car.m_selectedTyreInd] = 1;
    Charge(car.m_tyresPrice);
    PlayOnMainSource(EnumSounds::TyreChange);
}

void CarManager::ResetMenuCarColorToSelectedColor() {
    if (!m_selectedCar || !m_selectedCar->m_BodyColor) return;
    Material& body = *m_selectedCar->m_BodyColor;
    if (StartMenuAnims* anims = StartMenuAnims::Instance()) {
        body.SetFloat("_StripPointZMin", -anims->m_MenuCarClrChangeMaxVal);
        body.SetFloat("_StripPointZMax", -anims->m_MenuCarClrChangeMaxVal);
    }
    body.SetColor("_Color", m_selectedCar->m_Color);
    body.SetColor("_NewColor", m_selectedCar->m_Color);
}
