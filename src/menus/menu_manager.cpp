/*
 * Drives the screens as a state machine: m_SelectedMenu holds the current one, and button
 * handlers, Back and the delayed start-up calls change it through SelectMenu. SelectMenu first
 * hides the panels and 3D sets, then lets the chosen case show what it needs, so a screen depends
 * little on the one before it. While the loading screen is up, Update turns the thumbnail count
 * into the bar, and StartMenuDelayCall later brings up the start menu and any screen asked for in
 * advance. Managers are looked up at each use, and a step whose manager is absent is skipped.
 */
#include "menus/menu_manager.hpp"

#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_steps.hpp"
#include "platform/application.hpp"
#include "platform/format.hpp"
#include "platform/sdk/game_services_board.hpp"
#include "platform/time.hpp"
#include "platform/ui/child_lookup.hpp"
#include "platform/ui/graphic.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/cameras_manager.hpp"
#include "presentation/sounds_manager.hpp"
#include "services/my_ads_manager.hpp"
#include "world/environment_manager.hpp"
#include "world/start_menu_anims.hpp"

#include <algorithm>
#include <iterator>

using MenuSteps::PlayButtonSound;
using MenuSteps::SetGameState;

namespace {
constexpr Format::Named<EnumMenus> kMenuNames[] = {
    {EnumMenus::Start, "Start"},
    {EnumMenus::Playing, "Playing"},
    {EnumMenus::Paused, "Paused"},
    {EnumMenus::Gameover, "Gameover"},
    {EnumMenus::TrafficSelection, "TrafficSelection"},
    {EnumMenus::EnvironmentSelection, "EnvironmentSelection"},
    {EnumMenus::CarSelection, "CarSelection"},
    {EnumMenus::NONE, "NONE"},
    {EnumMenus::CUSTOMIZE, "CUSTOMIZE"},
    {EnumMenus::EXIT, "EXIT"},
    {EnumMenus::Settings, "Settings"},
    {EnumMenus::DailyReward, "DailyReward"},
    {EnumMenus::Loading, "Loading"},
    {EnumMenus::Accident, "Accident"},
};

// Reached from the start menu by its buttons, directly or through the garage.
constexpr EnumMenus kOpenable[] = {EnumMenus::Start,
                                   EnumMenus::CarSelection,
                                   EnumMenus::CUSTOMIZE,
                                   EnumMenus::TrafficSelection,
                                   EnumMenus::EnvironmentSelection,
                                   EnumMenus::Settings,
                                   EnumMenus::EXIT,
                                   EnumMenus::DailyReward};

void PlayMusic(EnumMusic music) {
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayMusic(music);
}

void ShowCamera(Camera* camera, bool shown) {
    if (camera) camera->gameObject()->SetActive(shown);
}

// The cameras that photograph the garage's cars and tyres for their buttons. The drive switches
// them off; the garage needs them again for every fresh photograph, or the buttons would get
// the picture left from before the drive (or none at all once the target has been let go).
void ShowPhotoCameras(CamerasManager* cameras, bool shown) {
    if (!cameras) return;
    ShowCamera(cameras->m_CarSelectionCamera, shown);
    ShowCamera(cameras->m_TyreCamera, shown);
}
} // namespace

const char* MenuName(EnumMenus menu) {
    return Format::NameOf(kMenuNames, menu, "NONE");
}

// Two filters apply: the name must be in the table, then the menu must be in kOpenable. "settings"
// gives Settings, while "Paused" is a known name but still returns false. The out value is written
// only on success, so a caller's default survives a bad name.
bool ParseOpenableMenu(const std::string& name, EnumMenus& out) {
    const std::optional<EnumMenus> menu = Format::ValueNamed(kMenuNames, name, true);
    if (!menu ||
        std::find(std::begin(kOpenable), std::end(kOpenable), *menu) == std::end(kOpenable))
        return false;
    out = *menu;
    return true;
}

std::string OpenableMenuNames() {
    std::vector<std::string> names;
    // The order of kOpenable is the order in which the message lists the names.
    for (EnumMenus menu : kOpenable)
        names.push_back(MenuName(menu));
    return Format::Alternatives(names);
}

MenuManager::MenuManager() {
    // These names are the keys for delayed calls. SkipStartUp cancels two of them by the same
    // strings, so a rename has to be made in both places.
    DefineMethod("ShowAppOpenApp", &MenuManager::ShowAppOpenApp);
    DefineMethod("StartMenuDelayCall", &MenuManager::StartMenuDelayCall);
    DefineMethod("ShowInterGameOver", &MenuManager::ShowInterGameOver);
    DefineMethod("PlayAgainIfStillCovered", &MenuManager::PlayAgainIfStillCovered);
}

// Without the start-up sequence the current menu is left alone, so a drive begun at once is not
// covered by the loading panel. The car ids are set in both cases.
void MenuManager::Start() {
    if (m_StartUpSequence) SelectMenu(EnumMenus::Loading);
    SetCarsIds();
}

// Clears both capture flags and cancels the two delayed calls. StartMenuDelayCall does not check
// which menu is current, so if left pending it would replace the running drive with the start
// menu.
void MenuManager::SkipStartUp() {
    m_StartUpSequence = false;
    Starting = false;
    StartingTyres = false;
    CancelInvoke("ShowAppOpenApp");
    CancelInvoke("StartMenuDelayCall");
}

void MenuManager::Update() {
    // The capture step comes before the progress is read, so the bar shown this frame already
    // includes a picture taken in it.
    ApplyAllTexturesOfCarBtnsFromRT();
    OnButtonNextgPrevCarSelScrollPostion();
    if (m_SelectedMenu == EnumMenus::Loading) {
        const float progress = LoadingProgress();
        if (m_ImgLoadingProgress) m_ImgLoadingProgress->setFillAmount(progress);
        // The cast drops the fraction: 7 pictures of 12 give 0.583, shown as 58%.
        Ui::SetText(m_TxtLoadingProgress,
                    Format::Int(static_cast<long long>(progress * 100.0f)) + "%");
    }
}

// Normally the share of pictures taken, for example 3 of 12 gives 0.25. With nothing to capture
// there is no ratio to divide, so the bar stays at 0 until the capture has begun and both of its
// flags are down, then jumps to 1.
float MenuManager::LoadingProgress() const {
    const int total = ThumbnailsTotal();
    if (total <= 0) return m_CaptureBegun && !Starting && !StartingTyres ? 1.0f : 0.0f;
    return std::clamp(static_cast<float>(ThumbnailsTaken()) / static_cast<float>(total), 0.0f,
                      1.0f);
}

// The new menu is recorded before anything is shown, so code called from the cases below already
// sees it as current. The function can call itself: the Start case may hand over to DailyReward,
// and the inner call's menu is then the one that stays.
void MenuManager::SelectMenu(EnumMenus enumMenus) {
    m_SelectedMenu = enumMenus;

    // The hide list: every panel and every 3D set.
    for (GameObject* panel :
         {m_MenuStart, m_MenuGameOver, m_MenuTrafficSelection, m_MenuEnvironmentSelection,
          m_MenuPause, m_MenuCarSelection, m_MenuGameplay, m_PnlCustomize, m_PnlExit, m_PnlSettings,
          m_PnlDailyReward})
        Ui::Show(panel, false);
    // All three 3D sets go off here, so a case that needs one has to switch it on again itself.
    MenuSteps::ShowStartMenuSet(false);
    MenuSteps::ShowGarage(false);
    MenuSteps::ShowRoadWorld(false);
    for (GameObject* panel : {m_ImgBrokenGlass, m_PnlLoading, m_PnlItemRecived, m_PnlLoadingAD})
        Ui::Show(panel, false);
    HideInsufficientBalancePnl();

    CarManager* cars = CarManager::Instance();
    // Null when there is no car manager or no car is selected; the tyre steps below test for it.
    Car* car = cars && cars->m_selectedCar ? cars->m_selectedCar.get() : nullptr;
    CamerasManager* cameras = CamerasManager::Instance();

    // Only Start, Playing, Paused and Gameover set the game state here. The other cases leave it
    // as it was, which is how Settings opened from the pause panel still finds PAUSED when Back is
    // pressed.
    switch (enumMenus) {
    case EnumMenus::Start: {
        SetGameState(EnumGameState::STARTING);
        Ui::Show(m_MenuStart, true);
        MenuSteps::ShowStartMenuSet(true);
        // There is one wallet display, passed to whichever panel is to carry it. The garage and
        // customisation cases do the same with their own panels.
        SetMoneyParent(m_MenuStart);
        PlayMusic(EnumMusic::MENU);
        GameManager* game = GameManager::Instance();
        // The daily reward takes the place of the start menu while it can be claimed and has not
        // yet been shown. The nested call hides the start panel again and makes DailyReward
        // current. Back from there selects Start, and the flag set after the call stops the reward
        // from opening a second time.
        if (!GlobalInfo::g_IsDailyBonusShown && game && game->m_CanGetDailyReaward) {
            SelectMenu(EnumMenus::DailyReward);
            GlobalInfo::g_IsDailyBonusShown = true;
        }
        // Also runs after the hand-over to the daily reward, because the nested call returns here
        // and not to the caller.
        setShaderGamePlay();
        MenuSteps::ShowBanners(true, false);
        // The records board beside the car: the runs since it was last written count.
        SetMainMenuCarAcheivemntText();
        break;
    }
    case EnumMenus::Playing:
        ShowPhotoCameras(cameras, false);
        SetGameState(EnumGameState::PLAYING);
        // The start menu's sweep shares the body paint and runs on behind the choice screens:
        // the drive shows the bought colour, whole.
        if (cars) cars->ResetMenuCarColorToSelectedColor();
        Ui::Show(m_MenuGameplay, true);
        MenuSteps::ShowRoadWorld(true);
        MenuSteps::ShowGarage(false);
        // The hint is the brake button's first child. This case also runs when Back leaves the
        // pause panel, so the hint is shown again until the tutorial flag is set.
        if (!GlobalInfo::g_TutorialBrakeDone) Ui::ShowChild(m_BtnBrake, {0}, true);
        PlayMusic(EnumMusic::GAMEPLAY);
        if (MyAdsManager* ads = MyAdsManager::Instance()) ads->HideBanner();
        break;
    case EnumMenus::Paused:
        Ui::Show(m_MenuPause, true);
        SetGameState(EnumGameState::PAUSED);
        if (MyAdsManager* ads = MyAdsManager::Instance()) ads->HideBanner();
        break;
    case EnumMenus::Gameover:
        SetGameState(EnumGameState::GAMEOVER);
        Ui::Show(m_MenuGameOver, true);
        // Entering this menu is what pays the run, so selecting it is more than a change of panel.
        AddRunToLifetimeAndPay();
        if (MyAdsManager* ads = MyAdsManager::Instance()) ads->HideBanner();
        break;
    case EnumMenus::TrafficSelection:
        Ui::Show(m_MenuTrafficSelection, true);
        setShaderGamePlay();
        break;
    case EnumMenus::EnvironmentSelection:
        // Car selection turned the tyres to 30 for display; they go back to 0 here, on the last
        // choice screen before the drive.
        if (cars && car) cars->SetTyresRotation(car->m_CarID, 0);
        Ui::Show(m_MenuEnvironmentSelection, true);
        break;
    case EnumMenus::CarSelection:
        ShowPhotoCameras(cameras, true);
        if (cars) cars->ResetMenuCarColorToSelectedColor();
        Ui::Show(m_MenuCarSelection, true);
        MenuSteps::ShowRoadWorld(false);
        MenuSteps::ShowGarage(true);
        if (cars && car) cars->SetTyresRotation(car->m_CarID, 30);
        SetMoneyParent(m_MenuCarSelection);
        SetShaderGarage();
        break;
    case EnumMenus::NONE:
        break;
    case EnumMenus::CUSTOMIZE:
        ShowPhotoCameras(cameras, true);
        Ui::Show(m_PnlCustomize, true);
        MenuSteps::ShowGarage(true);
        SetMoneyParent(m_PnlCarCustomizationOptions);
        // The screen opens on the upgrade tab each time, whichever tab was open before.
        CarSelectionMenu(EnumCarSelectionMenu::UpgradeSpecs);
        break;
    case EnumMenus::EXIT:
        Ui::Show(m_PnlExit, true);
        MenuSteps::ShowBanners(false, true);
        break;
    case EnumMenus::Settings:
        Ui::Show(m_PnlSettings, true);
        if (MyAdsManager* ads = MyAdsManager::Instance()) ads->ShowBanner();
        break;
    case EnumMenus::DailyReward:
        // The hide list has just switched the start-menu set off; it is shown again as the
        // backdrop of the reward panel.
        MenuSteps::ShowStartMenuSet(true);
        Ui::Show(m_PnlDailyReward, true);
        break;
    case EnumMenus::Loading:
        Ui::Show(m_PnlLoading, true);
        break;
    case EnumMenus::Accident:
        // The road has to come back after the hide list, so that the broken glass lies over the
        // scene of the crash. The game state is not touched.
        MenuSteps::ShowRoadWorld(true);
        if (SoundsManager* sounds = SoundsManager::Instance()) {
            // The same crash sound is started on two sources.
            sounds->PlaySound(EnumSounds::COLLISION_WITH_CAR, sounds->m_SoundSource);
            sounds->PlaySound(EnumSounds::COLLISION_WITH_CAR,
                              sounds->m_SoundSourceForHornFencecrash);
        }
        Ui::Show(m_ImgBrokenGlass, true);
        break;
    }
}

void MenuManager::OnBtnBackClick() {
    PlayButtonSound();
    switch (m_SelectedMenu) {
    // Only the menu changes: no pause steps, no interstitial, no countdown.
    case EnumMenus::Playing:
        SelectMenu(EnumMenus::Paused);
        break;
    case EnumMenus::Paused:
        SelectMenu(EnumMenus::Playing);
        break;
    case EnumMenus::EnvironmentSelection:
        SelectMenu(EnumMenus::TrafficSelection);
        break;
    case EnumMenus::TrafficSelection:
        SelectMenu(EnumMenus::CarSelection);
        break;
    case EnumMenus::CUSTOMIZE:
        // False means that Back only closed something inside the customisation screen, so the menu
        // must stay.
        if (BackFromCustomize()) SelectMenu(EnumMenus::CarSelection);
        break;
    case EnumMenus::Settings: {
        // Back to the pause panel only while a run is held there; a finished run's distance is
        // still counted, but it must not be resumable.
        GameManager* game = GameManager::Instance();
        SelectMenu(game && game->m_GameState == EnumGameState::PAUSED ? EnumMenus::Paused
                                                                      : EnumMenus::Start);
        break;
    }
    case EnumMenus::Gameover:
    case EnumMenus::CarSelection:
    case EnumMenus::DailyReward:
        SelectMenu(EnumMenus::Start);
        break;
    // Back changes nothing on these menus. The exit question is answered by its own Yes and No
    // handlers, and the loading screen gives way through StartMenuDelayCall.
    case EnumMenus::Start:
    case EnumMenus::NONE:
    case EnumMenus::EXIT:
    case EnumMenus::Loading:
    case EnumMenus::Accident:
        break;
    }
}

void MenuManager::ShowAppOpenApp() {
    // Never over the sign-in panel: the player is answering it.
    if (m_SelectedMenu != EnumMenus::Loading || GameServicesBoard::Get().nameWanted()) return;
    if (MyAdsManager* ads = MyAdsManager::Instance()) ads->ShowAppOpenAdIfAvailable();
}

void MenuManager::StartMenuDelayCall() {
    SetMenuCarObject();
    // A screen asked for on the command line opens over the start menu it is reached from.
    if (m_MenuAfterStartUp != EnumMenus::Loading && m_MenuAfterStartUp != EnumMenus::Start) {
        const EnumMenus wanted = m_MenuAfterStartUp;
        // Loading stands for no request, so resetting the field before opening makes the request
        // count once. The wanted menu is copied first because this line overwrites it.
        m_MenuAfterStartUp = EnumMenus::Loading;
        OpenFromStartMenu(wanted);
    }
}

void MenuManager::SetMenuCarObject() {
    // The start menu comes up first, which shows the 3D set the car is then placed in. If the
    // daily reward takes over, it shows the same set, so the placing still holds. When the car,
    // the animations or the environment are absent, the menu opens without this step.
    SelectMenu(EnumMenus::Start);
    CarManager* cars = CarManager::Instance();
    StartMenuAnims* anims = StartMenuAnims::Instance();
    EnvironmentManager* env = EnvironmentManager::Instance();
    if (cars && cars->m_selectedCar && anims && env && env->m_StartingMEnuEnvir)
        anims->PlaceMenuCar(cars->m_selectedCar->m_CarFull, env->m_StartingMEnuEnvir->transform());
}

// Running the real handlers, and not SelectMenu on the target alone, gives each screen on the way
// its own entry steps. Start and the menus that only a run leads to fall to the default and change
// nothing.
void MenuManager::OpenFromStartMenu(EnumMenus menu) {
    // The buttons a player would press on the way there.
    switch (menu) {
    case EnumMenus::CarSelection:
        OnBtnPlayClick();
        break;
    case EnumMenus::CUSTOMIZE:
        OnBtnPlayClick();
        OnBtnCustomizeClick();
        break;
    case EnumMenus::TrafficSelection:
        OnBtnPlayClick();
        OnBtnCarSelectionSelect();
        break;
    case EnumMenus::EnvironmentSelection:
        OnBtnPlayClick();
        OnBtnCarSelectionSelect();
        // Passes in the traffic mode the game already holds, in place of a player's press. Without
        // a game manager the walk ends after the car choice.
        if (GameManager* game = GameManager::Instance())
            TrafficModeSelection(static_cast<int>(game->m_TrafficMode));
        break;
    case EnumMenus::Settings:
        OnBtnSettings();
        break;
    case EnumMenus::EXIT:
        OnBtnExit();
        break;
    case EnumMenus::DailyReward:
        OnBtnDailyReward();
        break;
    default:
        break;
    }
}

void MenuManager::OnBtnPlayClick() {
    SelectMenu(EnumMenus::CarSelection);
    PlayButtonSound();
}

void MenuManager::OnBtnSettings() {
    PlayButtonSound();
    SelectMenu(EnumMenus::Settings);
}

void MenuManager::OnBtnExit() {
    PlayButtonSound();
    SelectMenu(EnumMenus::EXIT);
}

void MenuManager::BtnExitYes() {
    PlayButtonSound();
    Application::Quit();
}

void MenuManager::BtnExitNo() {
    PlayButtonSound();
    SelectMenu(EnumMenus::Start);
}

void MenuManager::OnBtnPrivacyPolicy() {
    PlayButtonSound();
    Application::OpenURL(m_PrivacyPolicyUrl);
}

void MenuManager::OnBtnRateUs() {
    PlayButtonSound();
    Application::OpenURL(m_StorePageUrl);
}
