/*
 * Pauses a run and resumes it. Pausing drops any countdown, hides the skid marks and opens the
 * pause menu; resuming shows the road again and starts a new countdown from 3, so the drive does
 * not restart the moment the button is pressed.
 */
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "menus/menu_steps.hpp"
#include "platform/ui/child_lookup.hpp"
#include "platform/ui/graphic.hpp"
#include "player_car/car_manager.hpp"
#include "services/my_ads_manager.hpp"

void MenuManager::OnBtnPauseClick() {
    // The game is paused before the ad is requested, so the run is not going on behind it.
    PauseGame();
    // Shown only when one is ready.
    if (MyAdsManager* ads = MyAdsManager::Instance()) ads->ShowInterstitialPause();
}

void MenuManager::PauseGame() {
    // Overwrites whatever was left of a countdown, so pausing at 2 does not leave it to run out.
    if (GameManager* gm = GameManager::Instance()) gm->m_timerForPlayStart = -1;
    CarManager* cars = CarManager::Instance();
    if (cars && cars->m_selectedCar) {
        Car& car = *cars->m_selectedCar;
        // The two skid-mark trails: the fifth and sixth children of the wheel parent.
        Ui::ShowChild(car.m_TyresParent, {4}, false);
        Ui::ShowChild(car.m_TyresParent, {5}, false);
        car.m_Controls.InitSteeringWheelControl();
    }
    MenuSteps::PlayButtonSound();
    SelectMenu(EnumMenus::Paused);
}

void MenuManager::OnBtnResumeClick() {
    // Automatic acceleration picks up again by itself; with the other controls the car starts in
    // neutral, whatever was pressed at the pause.
    if (CarManager* cars = CarManager::Instance())
        cars->m_AccelerationState =
            GlobalInfo::g_AccelerationControl == enumAccelerationControls::Auto
                ? CarManager::EnumAccelerationStates::Accelrate
                : CarManager::EnumAccelerationStates::Nuetral;
    MenuSteps::ShowRoadWorld(true);
    Ui::Show(m_MenuPause, false);
    Ui::Show(m_MenuGameplay, true);
    // The menu stays Paused until the countdown reaches "Go!".
    if (GameManager* gm = GameManager::Instance()) gm->m_timerForPlayStart = 3;
    Ui::SetText(m_Txt321Go, "3");
    MenuSteps::PlayButtonSound();
}
