#include "menus/menu_manager.hpp"

#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/sounds_manager.hpp"

namespace {
void SetShown(GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

GameObject* FirstChild(GameObject* obj) {
    if (!obj || obj->transform()->childCount() == 0) return nullptr;
    return obj->transform()->GetChild(0)->gameObject();
}

void SetGameState(EnumGameState state) {
    if (GameManager* gm = GameManager::Instance()) gm->m_GameState = state;
}

void PlayButtonSound() {
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(EnumSounds::BUTTON, sounds->m_SoundSource);
}
} // namespace

void MenuManager::SelectMenu(EnumMenus enumMenus) {
    m_SelectedMenu = enumMenus;

    for (GameObject* panel :
         {m_MenuStart, m_MenuGameOver, m_MenuTrafficSelection, m_MenuEnvironmentSelection,
          m_MenuPause, m_MenuCarSelection, m_MenuGameplay, m_PnlCustomize, m_PnlExit, m_PnlSettings,
          m_PnlDailyReward, m_ImgBrokenGlass, m_PnlLoading, m_PnlItemRecived, m_PnlLoadingAD})
        SetShown(panel, false);
    HideInsufficientBalancePnl();

    switch (enumMenus) {
    case EnumMenus::Playing:
        SetGameState(EnumGameState::PLAYING);
        SetShown(m_MenuGameplay, true);
        if (!GlobalInfo::g_TutorialBrakeDone) SetShown(FirstChild(m_BtnBrake), true);
        if (SoundsManager* sounds = SoundsManager::Instance())
            sounds->PlayMusic(EnumMusic::GAMEPLAY);
        break;
    case EnumMenus::Paused:
        SetShown(m_MenuPause, true);
        SetGameState(EnumGameState::PAUSED);
        break;
    case EnumMenus::Accident:
        // The road stays in view behind the cracked windscreen.
        if (SoundsManager* sounds = SoundsManager::Instance()) {
            sounds->PlaySound(EnumSounds::COLLISION_WITH_CAR, sounds->m_SoundSource);
            sounds->PlaySound(EnumSounds::COLLISION_WITH_CAR,
                              sounds->m_SoundSourceForHornFencecrash);
        }
        SetShown(m_ImgBrokenGlass, true);
        break;
    default: // the other screens arrive with the menus and the garage
        break;
    }
}

void MenuManager::OnBtnBackClick() {
    PlayButtonSound();
    switch (m_SelectedMenu) {
    // Only the menu changes: no pause steps, no countdown.
    case EnumMenus::Playing:
        SelectMenu(EnumMenus::Paused);
        break;
    case EnumMenus::Paused:
        SelectMenu(EnumMenus::Playing);
        break;
    default:
        break;
    }
}

void MenuManager::OnBtnPauseClick() {
    PauseGame();
    // The pause interstitial comes with advertising.
}

void MenuManager::PauseGame() {
    if (GameManager* gm = GameManager::Instance()) gm->m_timerForPlayStart = -1;
    CarManager* cars = CarManager::Instance();
    if (cars && cars->m_selectedCar) {
        Car& car = *cars->m_selectedCar;
        if (car.m_TyresParent) {
            Transform* wheels = car.m_TyresParent->transform();
            for (int mark : {4, 5})
                if (mark < wheels->childCount())
                    wheels->GetChild(mark)->gameObject()->SetActive(false);
        }
        car.m_Controls.InitSteeringWheelControl();
    }
    PlayButtonSound();
    SelectMenu(EnumMenus::Paused);
}

void MenuManager::OnBtnResumeClick() {
    if (CarManager* cars = CarManager::Instance())
        cars->m_AccelerationState =
            GlobalInfo::g_AccelerationControl == enumAccelerationControls::Auto
                ? CarManager::EnumAccelerationStates::Accelrate
                : CarManager::EnumAccelerationStates::Nuetral;
    SetShown(m_MenuPause, false);
    SetShown(m_MenuGameplay, true);
    // The menu stays Paused until the countdown reaches "Go!".
    if (GameManager* gm = GameManager::Instance()) gm->m_timerForPlayStart = 3;
    if (m_Txt321Go) m_Txt321Go->text = "3";
    PlayButtonSound();
}

void MenuManager::ShowInsufficientBalancePnl() {
    SetShown(m_PnlInsufficientBalance, true);
}

void MenuManager::HideInsufficientBalancePnl() {
    SetShown(m_PnlInsufficientBalance, false);
}

void MenuManager::OnBuySomethingForCar() {
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) {
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::CarsInfo);
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::Money);
    }
}
