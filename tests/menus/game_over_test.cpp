// The game over in the whole game scene: the summary and its payment, the unlock notice, play
// again with its interstitial parity, continuing for cash, and the settings the player changes.
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "menus/run_payout.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/audio.hpp"
#include "platform/backends/null_audio/null_audio_device.hpp"
#include "platform/prefs.hpp"
#include "platform/ui.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/sounds_manager.hpp"
#include "scene/game_scene_fixture.hpp"
#include "world/environment_manager.hpp"

#include <string>
#include <vector>

namespace {

class GameOverTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        while (Menu().m_SelectedMenu != EnumMenus::Start)
            h->Step();
        Menu().EnvironmentSelection(static_cast<int>(EnumEnvironment::CITY));
    }
    MenuManager& Menu() { return *MenuManager::Instance(); }
    GameManager& Game() { return *GameManager::Instance(); }
    void Run(float km, int closeCalls, float above100, float opposite) {
        Game().m_DistanceCovered = km;
        Game().m_CloseCalls = closeCalls;
        Game().m_TimeAboveHundred = above100;
        Game().m_TimeInOppositeLane = opposite;
    }
    std::string CashOf(Text* row) { return Ui::ChildText(row->gameObject(), {0})->text; }
    std::string Earned() { return Ui::ChildText(Menu().m_MenuGameOver, {2, 0})->text; }
};

TEST_F(GameOverTest, TheWorkedExamplePaysItsRowsAndTheHighScoreBonusOnlyWhenBeaten) {
    const struct {
        int highScore;
        const char* scoreLine;
        const char* bonus;
        int earned;
        Color colour;
    } cases[] = {
        {18, "New High Score 19", "300$", 602, Color(0.3f, 1.0f, 0.4f, 1.0f)},
        {19, "Score 19", "0", 302, Color::white()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highScore);
        GlobalInfo::g_HighScore = c.highScore;
        GlobalInfo::g_Money = 1000;
        Menu().m_RunPaid = {};
        Run(2.5f, 4, 12.5f, 3.0f);
        Menu().SelectMenu(EnumMenus::Gameover);
        MenuManager& m = Menu();
        EXPECT_EQ(m.m_TxtTripDistance->text, "Trip Distance = 2.5Km");
        EXPECT_EQ(CashOf(m.m_TxtTripDistance), "175$");
        EXPECT_EQ(m.m_TxtCloseCall->text, "Close Calls = 4");
        EXPECT_EQ(CashOf(m.m_TxtCloseCall), "60$");
        EXPECT_EQ(m.m_TxtTimeAboveHundred->text, "Time Above 100 Km/h = 12.5Secs");
        EXPECT_EQ(CashOf(m.m_TxtTimeAboveHundred), "37$");
        EXPECT_EQ(m.m_TxtTimeInOppositeLane->text, "Time In Opposite Lane = 3.0Secs");
        EXPECT_EQ(CashOf(m.m_TxtTimeInOppositeLane), "30$");
        EXPECT_EQ(Game().m_Score, 19);
        EXPECT_EQ(m.m_TxtScore->text, c.scoreLine);
        EXPECT_EQ(m.m_TxtScore->color, c.colour);
        EXPECT_EQ(CashOf(m.m_TxtHighScoreCoins), c.bonus);
        EXPECT_EQ(Earned(), "Cash Earned : " + std::to_string(c.earned) + "$");
        EXPECT_EQ(GlobalInfo::g_Money, 1000 + c.earned);
        EXPECT_EQ(m.m_TxtTotalCashGameOverPnl->text,
                  "Total Cash : " + std::to_string(1000 + c.earned) + "$");
        EXPECT_EQ(PlayerPrefs::GetInt("Money", 0), 1000 + c.earned) << "paid and saved";
        EXPECT_EQ(GlobalInfo::g_HighScore, 19);
    }
}

TEST_F(GameOverTest, RowCashTruncatesAndAnEmptyRunPaysNothing) {
    const struct {
        RunCounters run;
        int total;
        int score;
    } cases[] = {
        {{0.99f, 0, 0, 0}, 69, 0}, // not 70
        {{0, 0, 1.2f, 0}, 3, 1},   // 1.2 s at 3 a second
        {{0, 0, 0, 4.0f}, 40, 0},  // the oncoming lanes earn cash but no score
        {{0, 0, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RowCashOf(c.run).Total(), c.total);
        EXPECT_EQ(ScoreOf(c.run), c.score);
    }
    // A run with nothing in it never beats a high score of 0.
    GlobalInfo::g_HighScore = 0;
    Run(0, 0, 0, 0);
    Menu().SelectMenu(EnumMenus::Gameover);
    EXPECT_EQ(Menu().m_TxtScore->text, "Score 0");
    EXPECT_EQ(CashOf(Menu().m_TxtHighScoreCoins), "0");
    EXPECT_EQ(Earned(), "Cash Earned : 0$");
}

TEST_F(GameOverTest, TheUnlockNoticeShowsOnceWhenTheTotalPassesAThreshold) {
    const struct {
        float total, run;
        bool notice;
    } cases[] = {
        {4.9f, 0.1f, false},                      // to 5.0 exactly: the desert is not open yet
        {4.9f, 0.2f, true},  {4.0f, 12.0f, true}, // crosses 5, 10 and 15: one notice
        {5.0f, 1.0f, true},                       // from exactly 5: the desert opens now
        {5.5f, 1.0f, false}, {24.0f, 2.0f, true}, {25.5f, 10.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " + " + std::to_string(c.run));
        EXPECT_EQ(UnlockThresholdCrossed(c.total, c.run), c.notice);
        GlobalInfo::g_TotalDistanceCovered = c.total;
        Menu().m_RunPaid = {};
        Run(c.run, 0, 0, 0);
        Menu().SelectMenu(EnumMenus::Gameover);
        EXPECT_EQ(Menu().m_PnlItemRecived->activeSelf(), c.notice);
        if (c.notice) {
            EXPECT_TRUE(Ui::ChildAt(Menu().m_PnlItemRecived, {1, 1})->activeSelf());
            EXPECT_FALSE(Ui::ChildAt(Menu().m_PnlItemRecived, {1, 0})->activeSelf());
        }
        EXPECT_FLOAT_EQ(GlobalInfo::g_TotalDistanceCovered, c.total + c.run);
        // Any other menu change takes it down again.
        Menu().SelectMenu(EnumMenus::Start);
        EXPECT_FALSE(Menu().m_PnlItemRecived->activeSelf());
    }
}

// The shipped environments against the notices: a new player has the city, each other one
// opens only once the total is past its distance, and a game over announces an unlock exactly
// when the next start offers one more environment.
TEST_F(GameOverTest, UnlockNoticesLineUpWithTheEnvironmentsThatOpen) {
    EnvironmentManager& world = *EnvironmentManager::Instance();
    auto openAt = [&](float total) {
        // What the next start works out: the saved locks, then the distance.
        GlobalInfo::g_TotalDistanceCovered = total;
        PlayerPrefsManager::Instance()->GetPlayerPrefsData(
            enumPlayerPrefsData::EnvironmentLockedStatus);
        Menu().SetEnvironmentLockStatus();
        std::vector<EnumEnvironment> open;
        for (const environment& e : world.m_Environments)
            if (e.m_Locked == 1) open.push_back(e.environmentType);
        return open;
    };
    using E = EnumEnvironment;
    const struct {
        float total;
        std::vector<EnumEnvironment> open;
    } cases[] = {
        {0, {E::CITY}},
        {5, {E::CITY}},
        {5.25f, {E::CITY, E::DESERT}},
        {10, {E::CITY, E::DESERT}},
        {10.25f, {E::CITY, E::DESERT, E::GREEN_VILLAGE}},
        {15.25f, {E::CITY, E::DESERT, E::GREEN_VILLAGE, E::JUNGLE}},
        {25, {E::CITY, E::DESERT, E::GREEN_VILLAGE, E::JUNGLE}},
        {25.25f, {E::CITY, E::DESERT, E::GREEN_VILLAGE, E::JUNGLE, E::SNOWY}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openAt(c.total), c.open) << c.total << " km";

    // Quarter kilometres add up exactly, so totals land on the distances themselves.
    for (float total = 0; total <= 30; total += 0.25f)
        for (float run : {0.25f, 1.0f, 5.0f, 12.0f}) {
            const bool opensMore = openAt(total + run).size() > openAt(total).size();
            EXPECT_EQ(UnlockThresholdCrossed(total, run), opensMore)
                << total << " km + " << run << " km";
        }
}

TEST_F(GameOverTest, ContinuingCostsMoreThanThePriceAndPaysOnlyWhatTheRunAddedSince) {
    GlobalInfo::g_HighScore = 100;
    Run(1.0f, 2, 0, 0);
    Menu().SelectMenu(EnumMenus::Gameover);
    ASSERT_EQ(Earned(), "Cash Earned : 100$"); // 70 + 30

    // Exactly the price is refused, with the panel and the click every purchase has.
    GlobalInfo::g_Money = GlobalInfo::g_ContinueUsingCashPrice;
    h->Audio().ClearEvents();
    ASSERT_TRUE(h->PressButton("Canvas/GameOver/BtnContinue"));
    EXPECT_EQ(Menu().m_SelectedMenu, EnumMenus::Gameover);
    EXPECT_EQ(GlobalInfo::g_Money, GlobalInfo::g_ContinueUsingCashPrice);
    EXPECT_TRUE(Menu().m_PnlInsufficientBalance->activeInHierarchy());
    EXPECT_FALSE(h->Audio().events().empty()) << "the refusal is heard";
    ASSERT_TRUE(h->PressButton("Canvas/PnlInsufficientBalance/BtnClose"));

    // One more: the run goes on at once with its counters, and the price is taken and saved.
    GlobalInfo::g_Money = GlobalInfo::g_ContinueUsingCashPrice + 1;
    ASSERT_TRUE(h->PressButton("Canvas/GameOver/BtnContinue"));
    EXPECT_EQ(Menu().m_SelectedMenu, EnumMenus::Playing);
    EXPECT_EQ(Game().m_GameState, EnumGameState::PLAYING);
    EXPECT_EQ(GlobalInfo::g_Money, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Money", -1), 1) << "quitting now keeps the price paid";
    EXPECT_FLOAT_EQ(Game().m_DistanceCovered, 1.0f);
    EXPECT_EQ(Game().m_GameSpeed, CarManager::Instance()->m_selectedCar->m_Controls.m_CarMinSpeed);

    // The next crash shows, pays and adds only what came after the first: the rows add up.
    Run(1.5f, 3, 0.9f, 0);
    Menu().SelectMenu(EnumMenus::Gameover);
    EXPECT_EQ(Menu().m_TxtTripDistance->text, "Trip Distance = 0.5Km");
    EXPECT_EQ(CashOf(Menu().m_TxtTripDistance), "35$");
    EXPECT_EQ(Menu().m_TxtCloseCall->text, "Close Calls = 1");
    EXPECT_EQ(CashOf(Menu().m_TxtCloseCall), "15$");
    EXPECT_EQ(Menu().m_TxtTimeAboveHundred->text, "Time Above 100 Km/h = 0.9Secs");
    EXPECT_EQ(CashOf(Menu().m_TxtTimeAboveHundred), "2$");
    EXPECT_EQ(CashOf(Menu().m_TxtTimeInOppositeLane), "0$");
    EXPECT_EQ(Menu().m_TxtScore->text, "Score 5") << "the score is the whole run's";
    EXPECT_EQ(Earned(), "Cash Earned : 52$"); // 152 for the whole run, 100 paid before
    EXPECT_EQ(GlobalInfo::g_Money, 53);
    EXPECT_EQ(Menu().m_TxtTotalCashGameOverPnl->text, "Total Cash : 53$");
    EXPECT_FLOAT_EQ(GlobalInfo::g_TotalDistanceCovered, 1.5f);
}

TEST_F(GameOverTest, TheHighScoreBonusIsPaidOnceARunHoweverOftenItContinues) {
    GlobalInfo::g_HighScore = 0;
    GlobalInfo::g_Money = 1000;
    Run(3.0f, 0, 0, 0);
    Menu().SelectMenu(EnumMenus::Gameover);
    EXPECT_EQ(Earned(), "Cash Earned : 510$"); // 210 + 300
    Menu().OnBtnContinueFromHereClick();
    Run(6.0f, 0, 0, 0);
    Menu().SelectMenu(EnumMenus::Gameover);
    EXPECT_EQ(Menu().m_TxtScore->text, "New High Score 6");
    EXPECT_EQ(CashOf(Menu().m_TxtHighScoreCoins), "0");
    EXPECT_EQ(Earned(), "Cash Earned : 210$");
    EXPECT_EQ(GlobalInfo::g_HighScore, 6);
    // A new run may earn it again.
    Menu().PlayAgain();
    Run(7.0f, 0, 0, 0);
    Menu().SelectMenu(EnumMenus::Gameover);
    EXPECT_EQ(CashOf(Menu().m_TxtHighScoreCoins), "300$");
}

TEST_F(GameOverTest, PlayAgainCountsDownAfterEveryPressWithNoAdvertToShow) {
    Run(2.0f, 1, 1, 1);
    Menu().SelectMenu(EnumMenus::Gameover);
    ASSERT_EQ(GlobalInfo::g_PlayAgainCounter, 2);
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        CarManager::Instance()->m_TxtDistance->text = "2.0"; // as the crashed run left it
        ASSERT_TRUE(h->PressButton("Canvas/GameOver/BtnPlayAgain"));
        EXPECT_EQ(GlobalInfo::g_PlayAgainCounter, 3 + press);
        EXPECT_FALSE(Menu().m_PnlLoadingAD->activeSelf());
        EXPECT_EQ(Game().m_timerForPlayStart, 3);
        EXPECT_EQ(Menu().m_Txt321Go->text, "3");
        EXPECT_TRUE(Menu().m_Txt321Go->gameObject()->activeInHierarchy()) << "an unseen countdown";
        EXPECT_EQ(CarManager::Instance()->m_TxtDistance->text, "0.0") << "the last run's distance";
        EXPECT_EQ(Game().m_DistanceCovered, 0.0f);
        EXPECT_EQ(Game().m_Score, 0);
        // The menu stays the game over until "Go!".
        EXPECT_EQ(Menu().m_SelectedMenu, EnumMenus::Gameover);
        h->StepSeconds(3.5f);
        EXPECT_EQ(Menu().m_SelectedMenu, EnumMenus::Playing);
        Menu().SelectMenu(EnumMenus::Gameover);
    }
    // An interstitial that was ready at the press but is gone when shown still leads to the
    // new run.
    Menu().m_PlayAgainAfterAdvert = true;
    Menu().m_PnlLoadingAD->SetActive(true);
    Game().m_timerForPlayStart = -1;
    Menu().ShowInterGameOver();
    EXPECT_FALSE(Menu().m_PnlLoadingAD->activeSelf());
    EXPECT_EQ(Game().m_timerForPlayStart, 3);
}

TEST_F(GameOverTest, SettingsStoreTruncatedDensityAndVolumesOnTheRightSources) {
    Menu().SelectMenu(EnumMenus::Settings);
    MenuManager& m = Menu();
    m.m_sldrTrafficDensity->setValue(7.9f);
    EXPECT_EQ(GlobalInfo::g_TrafficDensity, 7);
    EXPECT_EQ(PlayerPrefs::GetInt("TrafficDensity", 0), 7);

    SoundsManager& sounds = *SoundsManager::Instance();
    auto* music = Ui::ChildAt(m.m_BtnSettingMusic, {1, 0})->GetComponent<Slider>();
    auto* sound = Ui::ChildAt(m.m_BtnSettingSound, {1, 0})->GetComponent<Slider>();
    const float musicBefore = sounds.m_MusicSource->volume();
    sound->setValue(0.3f);
    EXPECT_FLOAT_EQ(GlobalInfo::g_SoundVolume, 0.3f);
    EXPECT_FLOAT_EQ(sounds.m_SoundSource->volume(), 0.3f);
    EXPECT_FLOAT_EQ(sounds.m_SoundSourceForHornFencecrash->volume(), 0.3f) << "horn and fence";
    EXPECT_FLOAT_EQ(sounds.m_MusicSource->volume(), musicBefore);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundVol", 0), 0.3f);
    music->setValue(0.6f);
    EXPECT_FLOAT_EQ(sounds.m_MusicSource->volume(), 0.6f);
    EXPECT_FLOAT_EQ(sounds.m_SoundSource->volume(), 0.3f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVol", 0), 0.6f);

    // The switches: the row's own picture shows on or off, and the choice is saved.
    Image* row = m.m_BtnSettingSound->GetComponent<Image>();
    ASSERT_TRUE(h->PressButton("Canvas/Settings/BtnSettingSound"));
    EXPECT_FALSE(GlobalInfo::g_SoundOn);
    EXPECT_EQ(row->color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(PlayerPrefs::GetInt("SoundOnOff", 1), 0);
    ASSERT_TRUE(h->PressButton("Canvas/Settings/BtnSettingSound"));
    EXPECT_EQ(row->color, Color::white());

    // Music switched on from a paused run's settings plays the menu music.
    m.SelectMenu(EnumMenus::Paused);
    m.SelectMenu(EnumMenus::Settings);
    GlobalInfo::g_MusicOn = false;
    ASSERT_TRUE(h->PressButton("Canvas/Settings/BtnSettingMusic"));
    EXPECT_TRUE(GlobalInfo::g_MusicOn);
    EXPECT_EQ(sounds.m_MusicSource->clip(), sounds.GetMusic(EnumMusic::MENU));
    EXPECT_TRUE(sounds.m_MusicSource->isPlaying());
    ASSERT_TRUE(h->PressButton("Canvas/Settings/BtnSettingMusic"));
    EXPECT_FALSE(sounds.m_MusicSource->isPlaying()) << "off silences it";
}

} // namespace
