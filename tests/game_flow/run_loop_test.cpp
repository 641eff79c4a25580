// The run controller: live counters and panels, the countdown, the close-call text and the
// pause on losing focus.
#include "support/test_scene.hpp"

#include "platform/application.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"

namespace {

// Checks what the run controller counts, shows and allows during a run. The counter tests put a
// state, a car position and a speed in place by hand and call UpdateRunCounters through
// CounterFrame, while the countdown, close-call and focus tests start a run and advance whole
// frames with Step. Results are read back from the controller's totals, the menu's panels and
// texts, and the recorded audio events. Totals pile up from call to call, so a test that loops
// over separate cases clears them first.
class RunLoopTest : public TestSceneTest {
protected:
    // One frame of the run controller alone, at the fixed frame time, with the car controller
    // left out so the speed stays where the test put it.
    void CounterFrame(float speed) {
        t.game->m_GameSpeed = speed;
        t.game->UpdateRunCounters();
    }
    // Reads the Text on the panel's first child, so these tests depend on the order of the panel's
    // children.
    std::string PanelText(GameObject* panel) {
        return panel->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text;
    }
    std::string Countdown() { return t.menu->m_Txt321Go->text; }
    void PlaceCar(float x) { car().m_CarFull->transform()->setPosition({x, 0, 0}); }
    // Counts matching one-shots among the recorded events, so a test that wants only the
    // countdown's beeps has to clear the events first.
    int Beeps() { return Events(AudioEvent::Kind::OneShot, "HornFenceSource", "Three21Go"); }
};

TEST_F(RunLoopTest, SpeedThresholdsAreStrict) {
    // The speeds sit on either side of two limits. 27.7778 m/s is 100 km/h (times 3.6) and must
    // not count, while 27.78 must. Oncoming-lane time has a lower limit of its own, 17 m/s, so at
    // 17.01 only that counter runs.
    struct Case {
        float speed;
        bool aboveHundred;
        bool opposite;
    } cases[] = {
        {27.7778f, false, true},
        {27.78f, true, true},
        {17.0f, false, false},
        {17.01f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // Without this reset the 17.0 case, which expects zero, would inherit the time counted by
        // the two cases before it.
        t.game->m_TimeAboveHundred = t.game->m_TimeInOppositeLane = 0;
        t.game->m_GameState = EnumGameState::PLAYING;
        t.game->m_TrafficMode = EnumTrafficMode::TWO_WAY;
        PlaceCar(1.1f - 0.5f); // exactly on the edge of the oncoming lanes counts
        CounterFrame(c.speed);
        EXPECT_EQ(t.game->m_TimeAboveHundred > 0, c.aboveHundred);
        EXPECT_EQ(t.menu->m_PnlTimeAbove100Gameplay->activeSelf(), c.aboveHundred);
        EXPECT_EQ(t.game->m_TimeInOppositeLane > 0, c.opposite);
        EXPECT_EQ(t.menu->m_PnlTimeInOppositeLaneGameplay->activeSelf(), c.opposite);
    }
}

TEST_F(RunLoopTest, OncomingLanesCountOnlyInTwoWayTrafficFromTheLaneEdge) {
    t.game->m_GameState = EnumGameState::PLAYING;
    // The ONE_WAY row stands well inside the lanes that count at 3.3 and must still give nothing,
    // so there the mode alone decides. In two-way traffic 0.6 is on the edge and counts, 0.59 is
    // not.
    struct Case {
        EnumTrafficMode mode;
        float x;
        bool counts;
    } cases[] = {
        {EnumTrafficMode::ONE_WAY, 3.3f, false},
        {EnumTrafficMode::TWO_WAY, 0.59f, false},
        {EnumTrafficMode::TWO_WAY, 0.6f, true},
        {EnumTrafficMode::TWO_WAY, 4.2f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        t.game->m_TimeInOppositeLane = 0;
        t.game->m_TrafficMode = c.mode;
        PlaceCar(c.x);
        // 25 m/s is above the 17 m/s the lane counter needs, so only mode and position are left to
        // decide the result.
        CounterFrame(25);
        EXPECT_EQ(t.game->m_TimeInOppositeLane > 0, c.counts);
    }
}

TEST_F(RunLoopTest, LivePanelShowsTheCurrentStretchWhileTheTotalGrows) {
    t.game->m_GameState = EnumGameState::PLAYING;
    for (int i = 0; i < 60; ++i)
        CounterFrame(30);
    EXPECT_EQ(PanelText(t.menu->m_PnlTimeAbove100Gameplay), "1.0");
    CounterFrame(20); // at or below 100 km/h: the stretch ends
    EXPECT_FALSE(t.menu->m_PnlTimeAbove100Gameplay->activeSelf());
    // A second stretch of 30 frames is 0.5 s. The panel starts again from zero while the total
    // keeps the first stretch: 1.0 + 0.5 = 1.5.
    for (int i = 0; i < 30; ++i)
        CounterFrame(30);
    EXPECT_TRUE(t.menu->m_PnlTimeAbove100Gameplay->activeSelf());
    EXPECT_EQ(PanelText(t.menu->m_PnlTimeAbove100Gameplay), "0.5");
    EXPECT_NEAR(t.game->m_TimeAboveHundred, 1.5f, 1e-4f);
}

TEST_F(RunLoopTest, DistanceAndTopSpeedRecord) {
    t.game->m_GameState = EnumGameState::PLAYING;
    car().m_TopSpeedDriven = 150;
    // One second at 40 m/s is 40 m; the distance is kept in kilometres, hence 0.040.
    for (int i = 0; i < 60; ++i)
        CounterFrame(40);
    EXPECT_NEAR(t.game->m_DistanceCovered, 0.040f, 1e-5f);
    EXPECT_FLOAT_EQ(car().m_TopSpeedDriven, 150); // 144 km/h does not lower the record
    CounterFrame(50);
    // The record is kept in km/h: 50 * 3.6 = 180, which beats the 150 set above.
    EXPECT_FLOAT_EQ(car().m_TopSpeedDriven, 180);
}

TEST_F(RunLoopTest, CountersRunDuringTheCrashAndStopWithoutSpeed) {
    StartRun();
    t.game->m_GameState = EnumGameState::ACCIDENT;
    t.game->m_GameSpeed = 30;
    Step(60);
    EXPECT_NEAR(t.game->m_DistanceCovered, 0.030f, 1e-4f);
    EXPECT_NEAR(t.game->m_TimeAboveHundred, 1.0f, 1e-4f);

    t.game->m_GameState = EnumGameState::PLAYING;
    const float distance = t.game->m_DistanceCovered;
    t.game->m_GameSpeed = 0;
    // Calls the controller's own Update instead of a whole frame, so nothing else runs that could
    // change the zero speed.
    t.game->Update();
    EXPECT_EQ(t.game->m_DistanceCovered, distance);
}

TEST_F(RunLoopTest, CountdownShowsNumbersWithBeepsAndResumesAtGo) {
    StartRun();
    t.menu->PauseGame();
    t.menu->OnBtnResumeClick();
    h->Audio().ClearEvents();
    EXPECT_EQ(Countdown(), "3");

    // Each step needs strictly more than a second: 61 frames of 1/60 s.
    const std::string expected[] = {"2", "1", "Go!", ""};
    // After 60 frames the old text must still stand, and the 61st changes it. Driving resumes when
    // "Go!" appears at the end of step 2, so in step 3 the game is already PLAYING while the text
    // waits to be cleared.
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        Step(60);
        EXPECT_EQ(Countdown(), step == 0 ? "3" : expected[step - 1]);
        EXPECT_EQ(t.game->m_GameState, step < 3 ? EnumGameState::PAUSED : EnumGameState::PLAYING);
        Step(1);
        EXPECT_EQ(Countdown(), expected[step]);
        // "2", "1" and "Go!" beep once each; clearing the text adds nothing, so the count stops at
        // 3.
        EXPECT_EQ(Beeps(), std::min(step + 1, 3));
    }
    EXPECT_EQ(t.game->m_GameState, EnumGameState::PLAYING);
    EXPECT_EQ(t.menu->m_SelectedMenu, EnumMenus::Playing);
    EXPECT_EQ(t.game->m_timerForPlayStart, -1);
}

TEST_F(RunLoopTest, CancelledCountdownKeepsItsPartSecond) {
    StartRun();
    t.menu->PauseGame();
    t.menu->OnBtnResumeClick();
    Step(30);
    t.menu->PauseGame(); // cancels: -1
    EXPECT_EQ(t.game->m_timerForPlayStart, -1);
    // While the timer is at -1, two more seconds must neither change the text nor add to the half
    // second already gathered.
    Step(120);
    EXPECT_EQ(Countdown(), "3");

    t.menu->OnBtnResumeClick();
    // Half a second already gathered: the first step comes after 31 frames, not 61.
    Step(30);
    EXPECT_EQ(Countdown(), "3");
    Step(1);
    EXPECT_EQ(Countdown(), "2");
}

TEST_F(RunLoopTest, CloseCallTextFadesAndRisesOnlyWhileDriving) {
    StartRun();
    Text* text = t.menu->m_TxtCloseCallGameplay;
    RectTransform* rect = text->rectTransform();
    text->color.a = 1;
    rect->setAnchoredPosition({120, 0});
    Step(60);
    // In one second the alpha drops by 0.5 and the text rises by 70, with x left alone.
    EXPECT_NEAR(text->color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition().y, 70, 0.05f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 120);

    t.game->m_GameState = EnumGameState::PAUSED;
    Step(60);
    EXPECT_NEAR(text->color.a, 0.5f, 1e-3f);

    // Faded out: it stops where it is.
    t.game->m_GameState = EnumGameState::PLAYING;
    // From 0.5 the fade needs another 60 frames, so 70 leaves a margin before the height is
    // sampled.
    Step(70);
    const float y = rect->anchoredPosition().y;
    EXPECT_LE(text->color.a, 0.0f);
    Step(10);
    EXPECT_EQ(rect->anchoredPosition().y, y);
}

TEST_F(RunLoopTest, LosingFocusWhileDrivingPausesAndRegainingCountsDown) {
    StartRun();
    Step(10);
    ASSERT_NE(ClipOf(MainSource()), ""); // the engine loop
    Application::SetFocus(false);
    EXPECT_EQ(t.game->m_GameState, EnumGameState::PAUSED);
    EXPECT_TRUE(t.game->m_gamePausedFromFocusChange);
    EXPECT_EQ(ClipOf(MainSource()), "");
    EXPECT_TRUE(t.menu->m_MenuPause->activeSelf());

    Application::SetFocus(true);
    EXPECT_FALSE(t.game->m_gamePausedFromFocusChange);
    EXPECT_EQ(t.game->m_timerForPlayStart, 3);
    EXPECT_EQ(Countdown(), "3");
    EXPECT_FALSE(t.menu->m_MenuPause->activeSelf());
    EXPECT_TRUE(t.menu->m_MenuGameplay->activeSelf());
    EXPECT_EQ(t.game->m_GameState, EnumGameState::PAUSED);
    // Three steps of 61 frames go from 3 through 2 and 1 to "Go!", where driving resumes.
    Step(3 * 61);
    EXPECT_EQ(t.game->m_GameState, EnumGameState::PLAYING);
}

TEST_F(RunLoopTest, FocusChangesOutsideDrivingOrAfterAChosenPauseDoNothing) {
    for (EnumGameState state :
         {EnumGameState::STARTING, EnumGameState::ACCIDENT, EnumGameState::GAMEOVER}) {
        t.game->m_GameState = state;
        Application::SetFocus(false);
        Application::SetFocus(true);
        EXPECT_EQ(t.game->m_GameState, state);
        EXPECT_EQ(t.game->m_timerForPlayStart, -1);
    }

    StartRun();
    // This pause was chosen before the focus went, so regaining the focus must not start the
    // countdown.
    t.menu->OnBtnPauseClick();
    Application::SetFocus(false);
    Application::SetFocus(true);
    EXPECT_EQ(t.game->m_timerForPlayStart, -1);
    EXPECT_TRUE(t.menu->m_MenuPause->activeSelf());
}

TEST_F(RunLoopTest, KeepsTheScreenAwake) {
    EXPECT_TRUE(Application::screenNeverSleep());
}

} // namespace
