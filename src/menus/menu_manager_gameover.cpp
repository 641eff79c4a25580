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
#include "world/environment_manager.hpp"

namespace {
constexpr Color kNewHighScore{0.3f, 1.0f, 0.4f, 1.0f};
// How long a shown game-over interstitial may take to open before the run starts without it.
constexpr float kAdvertOpenWait = 4.0f;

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
    const float gained = game ? game->m_DistanceCovered - m_RunPaid.counters.distance : 0.0f;
    if (UnlockThresholdCrossed(GlobalInfo::g_TotalDistanceCovered, gained))
        ShowItemRecievedPnl(EnumItemReceived::EnvironmentUnlocked, 0);
    GlobalInfo::g_TotalDistanceCovered += gained;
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

    // Each row shows what this game over pays: after a continue, the stretch driven since the
    // last one. The cash is the whole run's less what was paid before, so no truncation is
    // lost between the two and the rows add up to the cash earned.
    const RunCounters run = CountersOf(*game);
    const RowCash whole = RowCashOf(run);
    const RunCounters& before = m_RunPaid.counters;
    const RowCash& paid = m_RunPaid.cash;
    const RowCash rows{whole.distance - paid.distance, whole.closeCalls - paid.closeCalls,
                       whole.aboveHundred - paid.aboveHundred,
                       whole.oppositeLane - paid.oppositeLane};
    SetRow(m_TxtTripDistance,
           "Trip Distance = " + Format::F1(run.distance - before.distance) + "Km", rows.distance);
    SetRow(m_TxtCloseCall, "Close Calls = " + Format::Int(run.closeCalls - before.closeCalls),
           rows.closeCalls);
    SetRow(m_TxtTimeAboveHundred,
           "Time Above 100 Km/h = " + Format::F1(run.timeAboveHundred - before.timeAboveHundred) +
               "Secs",
           rows.aboveHundred);
    SetRow(m_TxtTimeInOppositeLane,
           "Time In Opposite Lane = " +
               Format::F1(run.timeInOppositeLane - before.timeInOppositeLane) + "Secs",
           rows.oppositeLane);
    int earned = rows.Total();
    m_RunPaid.counters = run;
    m_RunPaid.cash = whole;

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
        m_PlayAgainAfterAdvert = true;
        Ui::Show(m_PnlLoadingAD, true);
        Invoke("ShowInterGameOver", 2.0f);
    }
    ++GlobalInfo::g_PlayAgainCounter;
}

void MenuManager::ShowInterGameOver() {
    if (!m_PlayAgainAfterAdvert) return;
    // The ad's opening hides the cover and its closing starts the run; an ad that fails to
    // open, or never reports, must not leave the player under the cover for good.
    if (!MenuSteps::ShowGameOverInterstitial()) {
        PlayAgainAfterAdvert();
        return;
    }
    Invoke("PlayAgainIfStillCovered", kAdvertOpenWait);
}

void MenuManager::PlayAgainIfStillCovered() {
    if (m_PnlLoadingAD && m_PnlLoadingAD->activeSelf()) PlayAgainAfterAdvert();
}

void MenuManager::PlayAgainAfterAdvert() {
    // Once per press: an advert that opens after the wait gave up on it, and then closes,
    // finds the run already started.
    if (!m_PlayAgainAfterAdvert) return;
    PlayAgain();
}

void MenuManager::ResetRun() {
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
        // The live panels count the stretch since these; a new run's stretches start at 0.
        game->timeAbovehudnredRestVal = 0;
        game->timeinOppLAneRestVal = 0;
    }
    m_RunPaid = {};
    if (TrafficManager* traffic = TrafficManager::Instance()) traffic->ResetTraffic();
    // The driving screen shows the new run from its first moment, the countdown included.
    if (cars) cars->ShowSpeedAndDistance();
}

void MenuManager::PlayAgain() {
    m_PlayAgainAfterAdvert = false;
    CancelInvoke("ShowInterGameOver");
    CancelInvoke("PlayAgainIfStillCovered");
    Ui::Show(m_PnlLoadingAD, false);
    ResetRun();
    MenuSteps::ShowRoadWorld(true);
    Ui::Show(m_MenuPause, false);
    Ui::Show(m_MenuGameOver, false);
    // The countdown is written on the driving screen: it must be up to be seen.
    Ui::Show(m_MenuGameplay, true);
    if (GameManager* game = GameManager::Instance()) game->m_timerForPlayStart = 3;
    Ui::SetText(m_Txt321Go, "3");
    MenuSteps::PlayButtonSound();
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayMusic(EnumMusic::GAMEPLAY);
}

// The heavier way out: it reloads the whole scene, where PlayAgain resets the run in place.
void MenuManager::OnBtnRePlayClick() {
    MenuSteps::PlayButtonSound();
    Application::ReloadScene();
}

void MenuManager::OnBtnContinueFromHereClick() {
    // More cash than the price is needed; too little is refused as any purchase is.
    if (GlobalInfo::g_ContinueUsingCashPrice >= GlobalInfo::g_Money) {
        MenuSteps::PlayButtonSound();
        ShowInsufficientBalancePnl();
        return;
    }
    CarManager* cars = CarManager::Instance();
    if (cars) cars->ResetCarVitals();
    if (TrafficManager* traffic = TrafficManager::Instance()) traffic->ResetTraffic();
    // Back into the same place with the run's counters kept (the environment screen's own
    // buttons start a new run).
    if (EnvironmentManager* env = EnvironmentManager::Instance())
        env->SetEnvironment(static_cast<EnumEnvironment>(MenuSteps::CurrentEnvironment()));
    // Taken and saved at once, so quitting straight after cannot give it back.
    UpdateMoneyAndCoins(-GlobalInfo::g_ContinueUsingCashPrice, 0);
    GameManager* game = GameManager::Instance();
    if (game && cars && cars->m_selectedCar)
        game->m_GameSpeed = cars->m_selectedCar->m_Controls.m_CarMinSpeed;
    MenuSteps::PlayButtonSound();
}
