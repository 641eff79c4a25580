#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "menus/menu_steps.hpp"
#include "menus/run_payout.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/application.hpp"
#include "platform/format.hpp"
#include "platform/saturate.hpp"
#include "platform/ui/child_lookup.hpp"
#include "platform/ui/graphic.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/sounds_manager.hpp"
#include "services/play_services_manager.hpp"
#include "traffic/traffic_manager.hpp"

namespace {
constexpr Color kNewHighScore{0.3f, 1.0f, 0.4f, 1.0f};

void Save(enumPlayerPrefsData key) {
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) prefs->SetPlayerPrefsData(key);
}

void SetRow(Text* row, const std::string& text, int cash) {
    Ui::SetText(row, text);
    Ui::SetChildText(row ? row->gameObject() : nullptr, {0}, Format::Int(cash) + "$");
}

RunCounters CountersOf(const GameManager& game) {
    return {game.m_DistanceCovered, game.m_CloseCalls, game.m_TimeAboveHundred,
            game.m_TimeInOppositeLane};
}
} // namespace

void MenuManager::AddRunToLifetimeAndPay() {
    GameManager* game = GameManager::Instance();
    // A continued run adds only the distance it drove since its last game over.
    const float gained = game ? game->m_DistanceCovered - m_RunPaid.distance : 0.0f;
    if (UnlockThresholdCrossed(GlobalInfo::g_TotalDistanceCovered, gained))
        ShowItemRecievedPnl(EnumItemReceived::EnvironmentUnlocked, 0);
    GlobalInfo::g_TotalDistanceCovered += gained;
    if (game) m_RunPaid.distance = game->m_DistanceCovered;
    SetGameOverInfo();
    Save(enumPlayerPrefsData::TotalDistanceCovered);
    Ui::SetChildText(m_Money, {0, 1}, Format::F1(GlobalInfo::g_TotalDistanceCovered) + "Km");
}

void MenuManager::SetGameOverInfo() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    CarManager* cars = CarManager::Instance();
    Car* car = cars && cars->m_selectedCar ? cars->m_selectedCar.get() : nullptr;
    if (car && car->m_Milleage < game->m_DistanceCovered) car->m_Milleage = game->m_DistanceCovered;

    const RunCounters run = CountersOf(*game);
    const RowCash rows = RowCashOf(run);
    SetRow(m_TxtTripDistance, "Trip Distance = " + Format::F1(run.distance) + "Km", rows.distance);
    SetRow(m_TxtCloseCall, "Close Calls = " + Format::Int(run.closeCalls), rows.closeCalls);
    SetRow(m_TxtTimeAboveHundred,
           "Time Above 100 Km/h = " + Format::F1(run.timeAboveHundred) + "Secs", rows.aboveHundred);
    SetRow(m_TxtTimeInOppositeLane,
           "Time In Opposite Lane = " + Format::F1(run.timeInOppositeLane) + "Secs",
           rows.oppositeLane);

    // The rows show the whole run; a continued run is paid only what it added since.
    int earned = rows.Total() - m_RunPaid.rowCash;
    m_RunPaid.rowCash = rows.Total();

    game->m_Score = ScoreOf(run);
    GameObject* bonusRow = m_TxtHighScoreCoins ? m_TxtHighScoreCoins->gameObject() : nullptr;
    if (game->m_Score > GlobalInfo::g_HighScore) {
        const bool payBonus = !m_RunPaid.highScoreBonus;
        m_RunPaid.highScoreBonus = true;
        Ui::SetChildText(
            bonusRow, {0},
            payBonus ? Format::F0(static_cast<float>(GlobalInfo::g_CashForHighScore)) + "$" : "0");
        if (payBonus) earned = Saturate::Add(earned, GlobalInfo::g_CashForHighScore);
        GlobalInfo::g_HighScore = game->m_Score;
        if (m_TxtScore) {
            m_TxtScore->text = "New High Score " + Format::Int(game->m_Score);
            m_TxtScore->color = kNewHighScore;
        }
        Save(enumPlayerPrefsData::HighScore);
        if (PlayServicesManager* services = PlayServicesManager::Instance())
            services->SetHighScoreToLeaderBoard(GlobalInfo::g_HighScore);
    } else {
        if (m_TxtScore) {
            m_TxtScore->text = "Score " + Format::Int(game->m_Score);
            m_TxtScore->color = Color::white();
        }
        Ui::SetChildText(bonusRow, {0}, "0");
    }

    UpdateMoneyAndCoins(earned, 0);
    Ui::SetChildText(m_MenuGameOver, {2, 0}, "Cash Earned : " + Format::Int(earned) + "$");
    Ui::SetText(m_TxtTotalCashGameOverPnl,
                "Total Cash : " + Format::Int(GlobalInfo::g_Money) + "$");
    Save(enumPlayerPrefsData::CarsInfo);
    Ui::SetChildText(m_BtnContinue, {0},
                     "CONTINUE " + Format::Int(GlobalInfo::g_ContinueUsingCashPrice) + "$");
}

void MenuManager::OnBtnPlayAgainClick() {
    if (GlobalInfo::g_PlayAgainCounter % 2 != 0) {
        PlayAgain();
    } else if (!MenuSteps::GameOverInterstitialReady()) {
        PlayAgain();
    } else {
        Ui::Show(m_PnlLoadingAD, true);
        Invoke("ShowInterGameOver", 2.0f);
    }
    ++GlobalInfo::g_PlayAgainCounter;
}

void MenuManager::ShowInterGameOver() {
    // The ad's opening hides the cover and its closing runs PlayAgain; an ad that fails to
    // open, or never reports, must not leave the player under the cover for good.
    if (!MenuSteps::ShowGameOverInterstitial()) {
        PlayAgain();
        return;
    }
    Invoke("PlayAgainIfStillCovered", 1.0f);
}

void MenuManager::PlayAgainIfStillCovered() {
    if (m_PnlLoadingAD && m_PnlLoadingAD->activeSelf()) PlayAgain();
}

void MenuManager::PlayAgain() {
    Ui::Show(m_PnlLoadingAD, false);
    CarManager* cars = CarManager::Instance();
    if (cars) cars->ResetCarVitals();
    GameManager* game = GameManager::Instance();
    if (game) {
        if (cars && cars->m_selectedCar)
            game->m_GameSpeed = cars->m_selectedCar->m_Controls.m_CarMinSpeed;
        game->m_DistanceCovered = 0;
        game->m_CloseCalls = 0;
        game->m_TimeAboveHundred = 0;
        game->m_TimeInOppositeLane = 0;
        game->m_Score = 0;
    }
    m_RunPaid = {};
    if (TrafficManager* traffic = TrafficManager::Instance()) traffic->ResetTraffic();
    MenuSteps::ShowRoadWorld(true);
    Ui::Show(m_MenuPause, false);
    Ui::Show(m_MenuGameOver, false);
    if (game) game->m_timerForPlayStart = 3;
    Ui::SetText(m_Txt321Go, "3");
    MenuSteps::PlayButtonSound();
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayMusic(EnumMusic::GAMEPLAY);
}

void MenuManager::OnBtnRePlayClick() {
    MenuSteps::PlayButtonSound();
    Application::ReloadScene();
}

void MenuManager::OnBtnContinueFromHereClick() {
    // More cash than the price is needed; with too little nothing happens.
    if (GlobalInfo::g_ContinueUsingCashPrice >= GlobalInfo::g_Money) return;
    CarManager* cars = CarManager::Instance();
    if (cars) cars->ResetCarVitals();
    if (TrafficManager* traffic = TrafficManager::Instance()) traffic->ResetTraffic();
    EnvironmentSelection(MenuSteps::CurrentEnvironment());
    // Taken and saved at once, so quitting straight after cannot give it back.
    UpdateMoneyAndCoins(-GlobalInfo::g_ContinueUsingCashPrice, 0);
    GameManager* game = GameManager::Instance();
    if (game && cars && cars->m_selectedCar)
        game->m_GameSpeed = cars->m_selectedCar->m_Controls.m_CarMinSpeed;
    MenuSteps::PlayButtonSound();
}
