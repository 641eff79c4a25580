// The driving and pause menus: the hide list, pause and resume, Back, the insufficient-balance
// panel and the save after a purchase.
#include "support/test_scene.hpp"

#include "platform/prefs.hpp"
#include "platform/ui.hpp"

namespace {

// Checks the menu controller in a small test scene, mostly without stepping frames: a test puts
// panels, car and timers into a known state, calls a handler or presses a button, and reads what
// changed at once. Menu, game state, car controls and sound events are checked together, because
// one click touches all of them. The pause button and Back both pause the run, but only the button
// does the extra pause steps, and several tests rest on that difference.
class MenuTest : public TestSceneTest {
protected:
    // The first four children are skipped: mark 0 is child 4 and mark 1 is child 5.
    GameObject* SkidMark(int i) {
        return car().m_TyresParent->transform()->GetChild(4 + i)->gameObject();
    }
    GameObject* BrakeHint() { return t.menu->m_BtnBrake->transform()->GetChild(0)->gameObject(); }
    // A running count: it adds up over a test until the events are cleared.
    int Clicks() { return Events(AudioEvent::Kind::OneShot, "SoundSource", "BUTTON"); }
};

TEST_F(MenuTest, EveryMenuChangeHidesEveryPanel) {
    MenuManager& m = *t.menu;
    GameObject* panels[] = {m.m_MenuPause, m.m_MenuGameplay, m.m_PnlSettings,
                            m.m_PnlInsufficientBalance};
    // None of these four menus brings back one of the panels, so all of them must end up off.
    for (EnumMenus menu :
         {EnumMenus::Start, EnumMenus::Gameover, EnumMenus::NONE, EnumMenus::Accident}) {
        SCOPED_TRACE(static_cast<int>(menu));
        // Switched on for each menu, or a panel left off by the previous round would prove
        // nothing.
        for (GameObject* p : panels)
            p->SetActive(true);
        m.SelectMenu(menu);
        EXPECT_EQ(m.m_SelectedMenu, menu);
        for (GameObject* p : panels)
            EXPECT_FALSE(p->activeSelf()) << p->name();
    }
}

TEST_F(MenuTest, DrivingScreenSetsPlayingShowsTheBrakeHintUntilDoneAndRestartsTheMusic) {
    for (bool done : {false, true}) {
        SCOPED_TRACE(done);
        GlobalInfo::g_TutorialBrakeDone = done;
        // Off beforehand, so a hint that shows was turned on by the menu change; this also undoes
        // the first round, which leaves it on.
        BrakeHint()->SetActive(false);
        t.menu->m_MenuPause->SetActive(true);
        // The count below is per round: the music must start again in the second round although
        // the first already started it.
        h->Audio().ClearEvents();
        t.menu->SelectMenu(EnumMenus::Playing);
        EXPECT_EQ(t.game->m_GameState, EnumGameState::PLAYING);
        EXPECT_TRUE(t.menu->m_MenuGameplay->activeSelf());
        EXPECT_FALSE(t.menu->m_MenuPause->activeSelf());
        EXPECT_EQ(BrakeHint()->activeSelf(), !done);
        EXPECT_EQ(Events(AudioEvent::Kind::Play, "MusicSource", "GAMEPLAY"), 1);
    }
}

TEST_F(MenuTest, PauseButtonStopsTheCountdownHidesSkidMarksAndRecentresTheWheel) {
    StartRun();
    t.game->m_timerForPlayStart = 2;
    SkidMark(0)->SetActive(true);
    SkidMark(1)->SetActive(true);
    // Any angle but 0 would do; it shows that the wheel is put back by the pause.
    car().m_Controls.wheelAngle = 90;
    ASSERT_TRUE(h->PressButton("Canvas/Gameplay/BtnPause"));
    EXPECT_EQ(t.game->m_timerForPlayStart, -1);
    EXPECT_FALSE(SkidMark(0)->activeSelf());
    EXPECT_FALSE(SkidMark(1)->activeSelf());
    EXPECT_EQ(car().m_Controls.wheelAngle, 0);
    // Exactly one click, so the press is not sounded twice on its way through the handlers.
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(t.menu->m_SelectedMenu, EnumMenus::Paused);
    EXPECT_EQ(t.game->m_GameState, EnumGameState::PAUSED);
    EXPECT_TRUE(t.menu->m_MenuPause->activeSelf());
    EXPECT_FALSE(t.menu->m_MenuGameplay->activeSelf());
}

TEST_F(MenuTest, ResumeCountsDownFromThreeAndResetsTheAccelerationState) {
    // The acceleration state to resume with depends on the control mode: automatic goes straight
    // to accelerating, manual waits in neutral.
    struct Case {
        enumAccelerationControls mode;
        CarManager::EnumAccelerationStates state;
    } cases[] = {
        {enumAccelerationControls::Auto, CarManager::EnumAccelerationStates::Accelrate},
        {enumAccelerationControls::Manual, CarManager::EnumAccelerationStates::Nuetral},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Each round starts its own run, since the one before ends still paused.
        StartRun(c.mode);
        t.menu->OnBtnPauseClick();
        // Neither case expects Break, so a resume that left the state alone would fail in both.
        t.cars->m_AccelerationState = CarManager::EnumAccelerationStates::Break;
        ASSERT_TRUE(h->PressButton("Canvas/Pause/BtnResume"));
        EXPECT_EQ(t.cars->m_AccelerationState, c.state);
        EXPECT_EQ(t.game->m_timerForPlayStart, 3);
        EXPECT_EQ(t.menu->m_Txt321Go->text, "3");
        // The panels swap here without SelectMenu(Playing), which would set the game to PLAYING at
        // once and skip the countdown.
        EXPECT_FALSE(t.menu->m_MenuPause->activeSelf());
        EXPECT_TRUE(t.menu->m_MenuGameplay->activeSelf());
        // Still paused until "Go!".
        EXPECT_EQ(t.menu->m_SelectedMenu, EnumMenus::Paused);
        EXPECT_EQ(t.game->m_GameState, EnumGameState::PAUSED);
    }
}

TEST_F(MenuTest, BackPausesAndResumesWithoutThePauseStepsOrACountdown) {
    StartRun();
    SkidMark(0)->SetActive(true);
    car().m_Controls.wheelAngle = 90;
    t.menu->OnBtnBackClick();
    EXPECT_EQ(t.game->m_GameState, EnumGameState::PAUSED);
    EXPECT_TRUE(SkidMark(0)->activeSelf());
    // The pause button would have put this back to 0.
    EXPECT_EQ(car().m_Controls.wheelAngle, 90);
    t.menu->OnBtnBackClick();
    EXPECT_EQ(t.game->m_GameState, EnumGameState::PLAYING);
    // The timer never left its idle value, so the game runs again at once.
    EXPECT_EQ(t.game->m_timerForPlayStart, -1);
    EXPECT_EQ(Clicks(), 2);

    // Elsewhere Back only clicks (the other screens arrive with the menus).
    t.menu->SelectMenu(EnumMenus::Accident);
    t.menu->OnBtnBackClick();
    EXPECT_EQ(t.menu->m_SelectedMenu, EnumMenus::Accident);
    EXPECT_EQ(Clicks(), 3);
}

TEST_F(MenuTest, InsufficientBalancePanelShowsUntilClosedOrAMenuChange) {
    t.menu->ShowInsufficientBalancePnl();
    EXPECT_TRUE(t.menu->m_PnlInsufficientBalance->activeSelf());
    ASSERT_TRUE(h->PressButton("Canvas/PnlInsufficientBalance/BtnClose"));
    EXPECT_FALSE(t.menu->m_PnlInsufficientBalance->activeSelf());
    // Shown a second time because the button has just closed it; now the menu change has to hide
    // it.
    t.menu->ShowInsufficientBalancePnl();
    t.menu->SelectMenu(EnumMenus::Paused);
    EXPECT_FALSE(t.menu->m_PnlInsufficientBalance->activeSelf());
}

TEST_F(MenuTest, PurchaseSavesTheSelectedCarsRecordAndTheCash) {
    // The second car is chosen so that its index shows both in the key, CarsInfo1, and at the
    // start of the record.
    t.cars->m_selectedCar = t.cars->m_CarsList[1];
    car().m_CarLocked = false;
    car().m_TopSpeedDriven = 187.25f;
    GlobalInfo::g_Money = 1234;
    t.menu->OnBuySomethingForCar();
    EXPECT_EQ(PlayerPrefs::GetInt("Money", -1), 1234);
    // Only the selected car's record is written, not the whole garage.
    EXPECT_FALSE(PlayerPrefs::HasKey("CarsInfo0"));
    const std::string record = PlayerPrefs::GetString("CarsInfo1");
    // Index 1, then 1 for bought: the record stores the opposite of m_CarLocked.
    EXPECT_EQ(record.substr(0, 4), "1:1:");
    // The top speed closes the record; the colon and "187.25" make seven characters.
    EXPECT_EQ(record.substr(record.size() - 7), ":187.25");
}

} // namespace
