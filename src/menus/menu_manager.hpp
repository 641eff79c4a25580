// The controller of every screen: exactly one menu is current; SelectMenu hides every panel,
// then shows what the chosen menu needs and sets the game state it implies.
//
// One unit per screen group; this header keeps one section per group, in the same order:
//   menu_manager.cpp           the state machine: SelectMenu, Back, start-up, start menu, exit
//   menu_manager_gameplay.cpp  driving screen, pause and resume
//   menu_manager_gameover.cpp  game-over summary, payout, play again, continue, replay
//   menu_manager_wallet.cpp    wallet, reward panel, insufficient balance, daily reward
//   menu_manager_choices.cpp   traffic-mode and environment choices
//   menu_manager_settings.cpp  settings panel and the start-up routine that applies them
//   menu_manager_garage*.cpp   car selection, customisation, tyres, thumbnails
#pragma once

#include "menus/run_payout.hpp"
#include "platform/math.hpp"
#include "platform/scene.hpp"
#include "platform/scheduler.hpp"

#include <memory>
#include <string>

class Image;
class RenderTexture;
class Texture;
class Texture2D;
class Slider;
class Text;
class TextMesh;
class RectTransform;

enum class EnumMenus : int {
    Start = 0,
    Playing = 1,
    Paused = 2,
    Gameover = 3,
    TrafficSelection = 4,
    EnvironmentSelection = 5,
    CarSelection = 6,
    NONE = 7,
    CUSTOMIZE = 8,
    EXIT = 9,
    Settings = 10,
    DailyReward = 11,
    Loading = 12,
    Accident = 13,
};

// The name of a menu value ("Start", "CarSelection", ...).
const char* MenuName(EnumMenus menu);
// The menu a player can reach from the start menu with that name, in any case ("settings",
// "CUSTOMIZE"); false for an unknown name and for the menus only a run leads to.
bool ParseOpenableMenu(const std::string& name, EnumMenus& out);
// Those menus' names, as a message lists them: "Start, CarSelection, ... or DailyReward".
std::string OpenableMenuNames();

// Which car the garage shows next.
enum class EnumCarDisplay : int { Default = 0, Next = 1, Prev = 2, ID = 3 };

// The open sub-panel of the customisation screen. PaintFromPalate is never opened and reads
// as None.
enum class EnumCarSelectionMenu : int {
    None = 0,
    PaintCustom = 1,
    PaintFromPalate = 2,
    TyresSelection = 3,
    UpgradeSpecs = 4,
    PicMode = 5,
};

// The kinds of notice the reward panel shows, one row each.
enum class EnumItemReceived : int { CashReward = 0, EnvironmentUnlocked = 1 };

class MenuManager : public ComponentOf<MenuManager> {
public:
    static MenuManager* Instance() { return FindInstance<MenuManager>(); }

    MenuManager();

    // ---- State machine and start-up (menu_manager.cpp) ----------------------------------

    EnumMenus m_SelectedMenu = EnumMenus::Start;
    // The interface root.
    GameObject* m_Canvas = nullptr;
    // The loading panel; its progress bar's fill (a filled image) follows the thumbnails.
    GameObject* m_PnlLoading = nullptr;
    Image* m_ImgLoadingProgress = nullptr;
    Text* m_TxtLoadingProgress = nullptr;

    void Start() override;
    void Update() override;

    void SelectMenu(EnumMenus enumMenus);
    // Back buttons of every panel, Esc and the gamepad's B.
    void OnBtnBackClick();

    // Scheduled by name once the last tyre picture is taken: the app-open ad 2 s later if the
    // loading screen is still up, the start menu 4 s later.
    void ShowAppOpenApp();
    void StartMenuDelayCall();
    void SetMenuCarObject();
    // Start-up progress for the loading bar, 0 to 1.
    float LoadingProgress() const;
    // False for a drive started at once (the quick run, driving tests): the saved settings
    // still reach the sound and the panels, but no capture runs, the garage keeps its car and
    // the loading screen never gives way to the start menu by itself.
    bool m_StartUpSequence = true;
    // Ends the start-up sequence where it stands, for a drive that starts at once.
    void SkipStartUp();
    // A menu to open once the start menu is up (--menu); Loading for none.
    EnumMenus m_MenuAfterStartUp = EnumMenus::Loading;
    // Opens a menu reachable from the start menu by the buttons a player would press.
    void OpenFromStartMenu(EnumMenus menu);

    // ---- Start menu and exit (menu_manager.cpp) ------------------------------------------

    GameObject* m_MenuStart = nullptr;
    GameObject* m_PnlExit = nullptr;
    // The rewarded cash advert's button.
    GameObject* m_BtnRewardedCash = nullptr;
    // The start-menu car's statistics, beside it in the 3D set.
    TextMesh* m_MainMenuCarAcheivemnetText = nullptr;
    // The pages the start menu links to; the scene sets them from the content's settings.
    std::string m_PrivacyPolicyUrl;
    std::string m_StorePageUrl;

    void OnBtnPlayClick();
    void OnBtnSettings();
    void OnBtnExit();
    void BtnExitYes();
    void BtnExitNo();
    void OnBtnPrivacyPolicy();
    void OnBtnRateUs();

    // ---- Driving, pause and accident (menu_manager_gameplay.cpp) -------------------------

    GameObject* m_MenuGameplay = nullptr;
    GameObject* m_MenuPause = nullptr;
    GameObject* m_ImgBrokenGlass = nullptr;
    // Driving-screen controls and gauges. The first child of m_BtnBrake and of m_BtnHorn is
    // its tutorial hint.
    GameObject* m_ButtonsSteering = nullptr;
    GameObject* m_ButtonsAcceleration = nullptr;
    GameObject* m_BtnBrake = nullptr;
    GameObject* m_BtnHorn = nullptr;
    RectTransform* m_BrakeButtonGameplay = nullptr;
    Text* m_TxtGear = nullptr;
    Transform* m_ImgRpmNeedle = nullptr;
    // Live read-outs of a run. Each panel's first child carries its text.
    Text* m_Txt321Go = nullptr;
    Text* m_TxtCloseCallGameplay = nullptr;
    GameObject* m_PnlTimeAbove100Gameplay = nullptr;
    GameObject* m_PnlTimeInOppositeLaneGameplay = nullptr;

    void OnBtnPauseClick();
    void PauseGame();
    void OnBtnResumeClick();

    // ---- Game over (menu_manager_gameover.cpp) -------------------------------------------

    // The third child's first child is the cash-earned text.
    GameObject* m_MenuGameOver = nullptr;
    // Each row's first child is its cash text.
    Text* m_TxtTripDistance = nullptr;
    Text* m_TxtCloseCall = nullptr;
    Text* m_TxtTimeAboveHundred = nullptr;
    Text* m_TxtTimeInOppositeLane = nullptr;
    Text* m_TxtScore = nullptr;
    Text* m_TxtHighScoreCoins = nullptr;
    Text* m_TxtTotalCashGameOverPnl = nullptr;
    // The rewarded continue advert's button.
    GameObject* m_BtnRewardedContinue = nullptr;
    // The continue button's first child is its caption, which names the price.
    GameObject* m_BtnContinue = nullptr;
    // Covers the game-over screen while an interstitial is about to show.
    GameObject* m_PnlLoadingAD = nullptr;

    // The game-over step: the unlock notice, the run's distance into the lifetime total, the
    // summary and its payment, and the saves.
    void AddRunToLifetimeAndPay();
    void SetGameOverInfo();
    void OnBtnPlayAgainClick();
    void ShowInterGameOver();
    void PlayAgain();
    void OnBtnRePlayClick();
    void OnBtnContinueFromHereClick();
    // A ready interstitial that never opened leaves the cover up: the new run starts anyway.
    void PlayAgainIfStillCovered();
    // The game-over interstitial closed, failed or never opened: the press's new run, once.
    void PlayAgainAfterAdvert();
    bool m_PlayAgainAfterAdvert = false; // a play-again press waits on the interstitial
    // The car, the counters, what has been paid and the traffic as a new run starts them.
    void ResetRun();

    // What this run has already been paid at earlier game overs, so a continued run pays and
    // adds only what it gained since; a new run starts from zero.
    struct RunPaid {
        RunCounters counters; // as they stood at the last game over
        RowCash cash;
        bool highScoreBonus = false;
    } m_RunPaid;

    // ---- Wallet, rewards and balance (menu_manager_wallet.cpp) ---------------------------

    // The wallet's children are the distance block (text: second child), the coins block
    // (first child) and the cash block (second child).
    GameObject* m_Money = nullptr;
    // The second child holds one row per EnumItemReceived kind; the cash row's first child is
    // the amount.
    GameObject* m_PnlItemRecived = nullptr;
    GameObject* m_PnlInsufficientBalance = nullptr;
    GameObject* m_PnlDailyReward = nullptr;

    void SetMoneyParent(GameObject* ParentGO);
    void UpdateMoneyAndCoins(int money, int coins);
    void ShowItemRecievedPnl(EnumItemReceived enumItem, int cash);
    void HideItemRecievedPnl();
    void ShowInsufficientBalancePnl();
    void HideInsufficientBalancePnl();
    // Saves the selected car's record, then the cash, after a purchase for the car.
    void OnBuySomethingForCar();
    // Daily-reward buttons: the start menu's, and each tile's with its index.
    void OnBtnDailyReward();
    void OnBtnGetYourDailyRewardClick(int day);

    // ---- Traffic and environment choices (menu_manager_choices.cpp) ----------------------

    GameObject* m_MenuTrafficSelection = nullptr;
    // Its third child holds one button per environment record, in list order; each button's
    // first child is its lock overlay, whose first child is the overlay's text.
    GameObject* m_MenuEnvironmentSelection = nullptr;

    void TrafficModeSelection(int mode);
    void EnvironmentSelection(int Env);
    void SetEnvironmentLockStatus();

    // ---- Settings (menu_manager_settings.cpp) --------------------------------------------

    GameObject* m_PnlSettings = nullptr;
    // Music and sound rows: the row's own image shows on or off, its second child holds the
    // volume slider.
    GameObject* m_BtnSettingMusic = nullptr;
    GameObject* m_BtnSettingSound = nullptr;
    // Control-mode buttons whose first child shows the steering and acceleration mode.
    GameObject* m_BtnSettingTilt = nullptr;
    GameObject* m_BtnSettingAcceleration = nullptr;
    Slider* m_sldrTrafficDensity = nullptr;

    void OnBtnMusicClick(bool isToggle);
    void OnBtnSoundClick(bool isToggle);
    void OnslidrChangeMusicSoundVolume(int MusicSound);
    void SetVolumeMusicSound();
    void OnSliderChangeTrafficDensity();
    void DeleteAllPlayerPrefs();
    // Started by the preferences manager once it has loaded: applies them 0.1 s later and
    // starts the thumbnail capture.
    Routine SetUIFromPlayerPrefs();
    void SetMainMenuCarAcheivemntText();
    void setShaderGamePlay();
    void SetShaderGarage();

    // ---- Garage: car selection, customisation, tyres ------------------------------------
    // (menu_manager_garage.cpp, menu_manager_car_selection.cpp, menu_manager_customize.cpp,
    // menu_manager_tyres.cpp)

    GameObject* m_MenuCarSelection = nullptr;
    GameObject* m_PnlCustomize = nullptr;
    GameObject* m_PnlCarCustomizationOptions = nullptr;

    // The car strip: child i is car i's button (a raw image showing its photograph) whose
    // first child is the car's lock icon.
    GameObject* m_CarsButtonsParent = nullptr;
    GameObject* m_SelectedCarOptions = nullptr; // what an owned car offers
    GameObject* m_BtnCarSelect = nullptr;
    GameObject* m_BtnCarBuy = nullptr; // first child: its price text
    GameObject* m_TouchAreaForCarSelection = nullptr;
    // The selected car's name, and that it is owned or what it costs.
    Text* m_TxtCarName = nullptr;
    Text* m_TxtCarStatus = nullptr;
    std::shared_ptr<RenderTexture> m_RTBtnCar; // the car-selection camera draws the stage here

    // Customisation. m_PnlCustomize's second child holds the paint, tyre and upgrade tab
    // buttons, each with its "selected" marker as first child. The upgrade tab's children are
    // the speed, handling and brakes buttons (label first, "can still buy" badge second); each
    // specs row's children are its value text, the cap slider and the value slider.
    GameObject* m_PnlCarSpecs = nullptr;
    GameObject* m_PnlPaint = nullptr;
    GameObject* m_PnlUpgradeSpecs = nullptr;
    GameObject* m_LblSpeed = nullptr;
    GameObject* m_LblHandling = nullptr;
    GameObject* m_lblBreak = nullptr;
    Image* m_colorPalate = nullptr;
    GameObject* m_BtnBuyPaint = nullptr;
    GameObject* m_BtnCancelBuyPaint = nullptr;

    // Tyres: child i of m_TyresMenu is tyre i's button (lock icon first child); the thumbnail
    // models' groups are children 1.. of m_WheelsParentForBtnsTextureOnly.
    GameObject* m_TyresMenu = nullptr;
    GameObject* m_BtnTyreBuy = nullptr; // first child: its price text
    GameObject* m_WheelsParentForBtnsTextureOnly = nullptr;
    std::shared_ptr<RenderTexture> m_RTBtnTyre;

    EnumCarSelectionMenu m_EnumCarSelectionMenu = EnumCarSelectionMenu::None;
    Color m_ResetColor{1, 1, 1, 1};
    std::shared_ptr<Texture> tmpSelectedCarTexture;
    // The car button whose own picture tmpSelectedCarTexture holds; -1 when none is stored.
    int m_HighlightedCarButton = -1;
    std::shared_ptr<Texture> tmpSelectedTyreTexture;
    // Thumbnail capture at start-up, one picture per DelayTime.
    float DelayTime = 0.05f;
    float timer = 0;
    float timertyres = 0;
    bool Starting = false;
    bool StartingTyres = false;
    // The settings routine has started the capture (the loading bar counts from there).
    bool m_CaptureBegun = false;
    int CurrBtn = 0;
    int CurrTyreInd1 = 1;
    int CurrTyreInd2 = 0;
    float minScrollValue = 1193;
    bool m_nextPrevBtnClicked = false;

    // Pictures taken so far and the number the capture takes, for the loading bar.
    int ThumbnailsTaken() const;
    int ThumbnailsTotal() const;
    void OnBtnCarSelectionSelect();
    // Back on the customisation screen: true when it leads on to car selection, false when
    // it only closed something within the screen (picture mode).
    bool BackFromCustomize();

    // Car selection and the start-up photographs (menu_manager_car_selection.cpp). Once a
    // frame the controller runs ApplyAllTexturesOfCarBtnsFromRT, then
    // OnButtonNextgPrevCarSelScrollPostion.
    void SetCarsIds();
    void CarDisplayForSelection(EnumCarDisplay carDisplay, int Id);
    void OnBtnCarSelectionNextCar();
    void OnBtnCarSelectionPrevCar();
    void OnButtonCarSelect(int ind);
    void SetCarLockUnlockStatus();
    void OnBtnBuyCarClick();
    void ApplyAllTexturesOfCarBtnsFromRT();
    void ApplyRawTextureOnButtonsFromRt();
    void copyRTtextureOnButton(int nCurrBtn);
    // A fresh texture holding what the render texture shows (24-bit RGB, no mipmaps).
    std::shared_ptr<Texture2D> toTexture2D(const std::shared_ptr<RenderTexture>& rTex);
    void BtnTextureChangeOnCarSelection(int CarInd);
    void OnButtonNextgPrevCarSelScrollPostion();
    void SetWalletCashText();

    // Customisation: paint, upgrades and picture mode (menu_manager_customize.cpp).
    void CarSelectionMenu(EnumCarSelectionMenu enumCarSelectionMenu);
    void OnBtnCustomizeClick();
    void OnButtonPaintClick();
    void OnButtonUpgradeSpecsClick();
    void OnBtnPicMode();
    void OnBtnBuyPaint();
    void OnBtnBuyPaintCancel();
    // A paint preview began: buy and cancel in place of the select button.
    void ShowPaintBuyButtons();
    void PopulateCarSpecs();
    void OnBtnUpgradeSpecsSpeed();
    void OnBtnUpgradeSpecsHandling();
    void OnBtnUpgradeSpecsBreaks();

    // Tyres (menu_manager_tyres.cpp).
    void OnButtonTyresClick();
    void OnButtonTyreSelect(int i);
    void OnButtonTyreSelectSound();
    void SetTyreLockUnlockStatus(int tyreInd);
    void CopyAllTyresTexturesOnButtons(int ind);
    void BtnTextureChangeOnTyreSelection(int BtnInd);
    void OnBtnBuyTyreClick();
    void PopulateTyresRawTextureOnButtonsFromRt();
};
