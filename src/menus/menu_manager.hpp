// The controller of every screen: exactly one menu is current; SelectMenu hides every panel,
// then shows what the chosen menu needs and sets the game state it implies.
#pragma once

#include "platform/scene.hpp"

class Text;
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

// The kinds of notice the reward panel shows, one row each.
enum class EnumItemReceived : int { CashReward = 0, EnvironmentUnlocked = 1 };

class MenuManager : public ComponentOf<MenuManager> {
public:
    static MenuManager* Instance() { return FindInstance<MenuManager>(); }

    // Panels hidden by every menu change; a null panel is one this scene does not have.
    GameObject* m_MenuStart = nullptr;
    GameObject* m_MenuGameOver = nullptr;
    GameObject* m_MenuTrafficSelection = nullptr;
    GameObject* m_MenuEnvironmentSelection = nullptr;
    GameObject* m_MenuPause = nullptr;
    GameObject* m_MenuCarSelection = nullptr;
    GameObject* m_MenuGameplay = nullptr;
    GameObject* m_PnlCustomize = nullptr;
    GameObject* m_PnlExit = nullptr;
    GameObject* m_PnlSettings = nullptr;
    GameObject* m_PnlDailyReward = nullptr;
    GameObject* m_ImgBrokenGlass = nullptr;
    GameObject* m_PnlLoading = nullptr;
    GameObject* m_PnlItemRecived = nullptr;
    GameObject* m_PnlLoadingAD = nullptr;
    GameObject* m_PnlInsufficientBalance = nullptr;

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

    // Settings buttons whose first child shows the steering and acceleration mode.
    GameObject* m_BtnSettingTilt = nullptr;
    GameObject* m_BtnSettingAcceleration = nullptr;

    EnumMenus m_SelectedMenu = EnumMenus::Start;

    void SelectMenu(EnumMenus enumMenus);

    // Button handlers.
    void OnBtnBackClick();
    void OnBtnPauseClick();
    void OnBtnResumeClick();
    void PauseGame();

    void ShowInsufficientBalancePnl();
    void HideInsufficientBalancePnl();
    // Saves the selected car's record, then the cash, after a purchase for the car.
    void OnBuySomethingForCar();

    // Wallet, money and the reward panel (menu_manager_wallet.cpp). The wallet's children are
    // the distance block (text: second child), the coins block (first child) and the cash
    // block (second child).
    GameObject* m_Money = nullptr;
    void SetMoneyParent(GameObject* ParentGO);
    void UpdateMoneyAndCoins(int money, int coins);
    void ShowItemRecievedPnl(EnumItemReceived enumItem, int cash);
    void HideItemRecievedPnl();
    // Daily-reward buttons: the start menu's, and each tile's with its index.
    void OnBtnDailyReward();
    void OnBtnGetYourDailyRewardClick(int day);
};
