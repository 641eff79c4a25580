// The menus in the whole game scene, driven the way a player does: the start-up from the
// loading screen, the buttons of every screen, Back on each of them, the keyboard focus, and
// a scene reload by the replay button.
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_focus.hpp"
#include "menus/menu_manager.hpp"
#include "platform/application.hpp"
#include "platform/backends/null_audio/null_audio_device.hpp"
#include "platform/prefs.hpp"
#include "platform/sdk/game_services_board.hpp"
#include "platform/ui.hpp"
#include "player_car/car_manager.hpp"
#include "scene/game_scene_fixture.hpp"
#include "traffic/traffic_manager.hpp"
#include "world/environment_manager.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the whole game scene and plays it from outside: buttons are pressed by their path, keys and
// touches go through the harness, and frames are stepped so that the routines behind the menus can
// advance. Results are read back from the managers' public fields, from the active flags of the
// panels and from the recorded audio events. A scene begins on the loading screen, so nearly all
// tests first wait for the start menu. After that, some set a menu or a game state directly to
// reach a situation without playing up to it.
class MenuFlowTest : public GameSceneTest {
protected:
    // Looks the controller up on each call, so after a scene reload it reaches the new one. A
    // reference kept by a test is good only until the reload.
    MenuManager& Menu() { return *MenuManager::Instance(); }
    GameManager& Game() { return *GameManager::Instance(); }
    EnumMenus Current() { return Menu().m_SelectedMenu; }

    // Steps until the menu shows, at most `seconds`; the seconds it took.
    float StepUntil(EnumMenus menu, float seconds = 10) {
        // Returns 0 without stepping when the menu is already up. On a timeout the result is at
        // least `seconds`, which is what ToStartMenu's "less than 10" check relies on.
        float waited = 0;
        while (Current() != menu && waited < seconds) {
            h->Step();
            waited += Harness::kFrameTime;
        }
        return waited;
    }
    void ToStartMenu() { ASSERT_LT(StepUntil(EnumMenus::Start), 10.0f) << "never left loading"; }
    // A fatal assertion in a helper ends only the helper; the test goes on with its next line.
    void Press(const std::string& path) { ASSERT_TRUE(h->PressButton(path)) << path; }
    // Looks at the whole chain of parents, so a panel that is on under a hidden parent counts as
    // not shown. A null object counts as not shown too.
    bool Shown(GameObject* obj) { return obj && obj->activeInHierarchy(); }
    // One frame sees the key down and the next sees it up, so calling this twice with the same key
    // gives two separate presses.
    void Key(KeyCode key) {
        h->Key(key, true);
        h->Step();
        h->Key(key, false);
        h->Step();
    }
};

TEST_F(MenuFlowTest, StartUpShowsTheLoadingScreenWithItsProgressThenTheStartMenu) {
    // SetUp stepped one frame: the scene has started.
    EXPECT_EQ(Current(), EnumMenus::Loading);
    EXPECT_TRUE(Shown(Menu().m_PnlLoading));
    // -1 means that the tyre pictures are still being taken; the clock starts at 0 in the frame
    // that ends them.
    float taken = 0, sinceLastPicture = -1;
    // Starts below any fill amount, so a first reading of 0 passes the check.
    float lastProgress = -1;
    while (Current() == EnumMenus::Loading && taken < 10) {
        // Read before the step, so that the frame in which the flag falls from true to false can
        // be told apart.
        const bool capturing = Menu().StartingTyres;
        h->Step();
        taken += Harness::kFrameTime;
        const float progress = Menu().m_ImgLoadingProgress->fillAmount();
        EXPECT_GE(progress, lastProgress) << "the bar never goes back";
        lastProgress = progress;
        if (capturing && !Menu().StartingTyres)
            sinceLastPicture = 0;
        else if (sinceLastPicture >= 0)
            sinceLastPicture += Harness::kFrameTime;
    }
    ASSERT_EQ(Current(), EnumMenus::Start);
    // The last reading was taken after the same step that opened the start menu, so the bar must
    // be full by the time the screen changes.
    EXPECT_FLOAT_EQ(lastProgress, 1.0f);
    EXPECT_EQ(Menu().m_TxtLoadingProgress->text, "100%");
    // The start menu comes 4 s after the last tyre picture, and the whole way from launch adds no
    // more than the settings routine's 0.1 s and a few frames to the capture and those 4 s.
    EXPECT_NEAR(sinceLastPicture, 4.0f, 2 * Harness::kFrameTime);
    EXPECT_LT(taken, 0.1f + (taken - sinceLastPicture) + 4.0f + 0.3f);
    EXPECT_EQ(Game().m_GameState, EnumGameState::STARTING);
    EXPECT_TRUE(Shown(Menu().m_MenuStart));
    EXPECT_FALSE(Shown(Menu().m_PnlLoading));
    EXPECT_TRUE(Shown(Menu().m_Money)) << "the wallet sits on the start menu";
}

TEST_F(MenuFlowTest, APlayerGoesFromTheStartMenuToADriveAndBackToTheGarageByButtons) {
    ToStartMenu();
    Press("Canvas/Start/BtnPlay");
    EXPECT_EQ(Current(), EnumMenus::CarSelection);
    EXPECT_EQ(Menu().m_Money->transform()->parent(), Menu().m_MenuCarSelection->transform());
    Press("Canvas/CarSelection/SelectedCarOptions/BtnCarSelect");
    EXPECT_EQ(Current(), EnumMenus::TrafficSelection);
    Press("Canvas/TrafficSelection/BtnTwoWay");
    EXPECT_EQ(Current(), EnumMenus::EnvironmentSelection);
    EXPECT_EQ(Game().m_TrafficMode, EnumTrafficMode::TWO_WAY);

    // A first launch: only the city is open.
    EnvironmentManager& env = *EnvironmentManager::Instance();
    ASSERT_EQ(env.m_Environments[1].m_Locked, 0);
    GameObject* desertLock = Ui::ChildAt(Menu().m_MenuEnvironmentSelection, {2, 1, 0});
    ASSERT_TRUE(Shown(desertLock));
    EXPECT_EQ(Ui::ChildText(desertLock, {0})->text, "Distance to Unlock = 5KMs");
    EXPECT_FALSE(Shown(Ui::ChildAt(Menu().m_MenuEnvironmentSelection, {2, 0, 0})));
    // A locked one changes nothing, but answers: a click, and its lock and distance pulse.
    h->Audio().ClearEvents();
    Press("Canvas/EnvironmentSelection/Environments/BtnEnvironmentDESERT");
    EXPECT_EQ(Current(), EnumMenus::EnvironmentSelection);
    EXPECT_EQ(std::count_if(h->Audio().events().begin(), h->Audio().events().end(),
                            [](const AudioEvent& e) { return e.clip == "click"; }),
              1);
    Text* distance = Ui::ChildText(desertLock, {0});
    Transform* lock = Ui::ChildAt(desertLock, {1})->transform();
    const Color atRest = distance->color;
    h->StepSeconds(0.15f);
    EXPECT_GT(distance->transform()->localScale().x, 1.1f);
    EXPECT_GT(lock->localScale().x, 1.1f);
    EXPECT_NE(distance->color, atRest);
    // Pressed again half way, it starts over and still settles back as it was.
    Press("Canvas/EnvironmentSelection/Environments/BtnEnvironmentDESERT");
    h->StepSeconds(1);
    EXPECT_EQ(distance->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(lock->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(distance->color, atRest);
    EXPECT_EQ(Current(), EnumMenus::EnvironmentSelection);
    Press("Canvas/EnvironmentSelection/Environments/BtnEnvironmentCITY");
    EXPECT_EQ(Current(), EnumMenus::Playing);
    EXPECT_EQ(Game().m_GameState, EnumGameState::PLAYING);
    EXPECT_TRUE(Shown(Menu().m_MenuGameplay));
    EXPECT_TRUE(Shown(env.m_EnvironmentParent));

    h->StepSeconds(1);
    Press("Canvas/Gameplay/BtnPause");
    EXPECT_EQ(Current(), EnumMenus::Paused);
    Press("Canvas/Pause/BtnSettings");
    EXPECT_EQ(Current(), EnumMenus::Settings);
    // A run is under way: Back from the settings returns to the pause panel.
    Press("Canvas/Settings/BtnBack");
    EXPECT_EQ(Current(), EnumMenus::Paused);
    Press("Canvas/Pause/BtnResume");
    h->StepSeconds(3.5f);
    EXPECT_EQ(Current(), EnumMenus::Playing);

    // The crash: the accident, then game over two seconds later, then back to the garage.
    Menu().SelectMenu(EnumMenus::Accident);
    Game().m_GameState = EnumGameState::ACCIDENT;
    Menu().SelectMenu(EnumMenus::Gameover);
    EXPECT_TRUE(Shown(Menu().m_MenuGameOver));
    Press("Canvas/GameOver/BtnMenu");
    EXPECT_EQ(Current(), EnumMenus::Start);
    Press("Canvas/Start/BtnPlay");
    EXPECT_EQ(Current(), EnumMenus::CarSelection);
}

// Whatever the last run left behind, a drive chosen on the environment screen starts from
// nothing: the counters, the payout and the traffic are new and the car is back at its start.
TEST_F(MenuFlowTest, ADriveFromTheEnvironmentScreenIsANewRunAndAContinueKeepsItsRun) {
    ToStartMenu();
    auto driveFromTheMenus = [&] {
        Press("Canvas/Start/BtnPlay");
        Press("Canvas/CarSelection/SelectedCarOptions/BtnCarSelect");
        Press("Canvas/TrafficSelection/BtnTwoWay");
        Press("Canvas/EnvironmentSelection/Environments/BtnEnvironmentCITY");
        ASSERT_EQ(Current(), EnumMenus::Playing);
    };
    TrafficManager& traffic = *TrafficManager::Instance();
    Car& car = *CarManager::Instance()->m_selectedCar;
    auto earned = [&] { return Ui::ChildText(Menu().m_MenuGameOver, {2, 0})->text; };
    driveFromTheMenus();
    h->StepSeconds(4);
    ASSERT_FALSE(traffic.m_TrafficCarsListLeftGenerated.empty()) << "the first run has traffic";
    const ObjectRef<GameObject> oldCar = traffic.m_TrafficCarsListLeftGenerated.front()->m_CarFull;
    Game().m_DistanceCovered = 2.0f;
    Game().m_CloseCalls = 3;
    Game().m_TimeAboveHundred = 5;
    Game().m_TimeInOppositeLane = 2;
    GlobalInfo::g_HighScore = 1000;
    GlobalInfo::g_Money = 1000;
    // The run is left as a crash leaves it when the game over opens: on the road, mid-lane.
    car.m_CarFull->transform()->setLocalPosition(Vector3(2.5f, 0, -1.0f));
    Menu().SelectMenu(EnumMenus::Gameover);
    ASSERT_EQ(earned(), "Cash Earned : 220$"); // 140 + 45 + 15 + 20

    Press("Canvas/GameOver/BtnMenu");
    // The records board beside the start-menu car has the run in it.
    EXPECT_EQ(Menu().m_MainMenuCarAcheivemnetText->text.substr(0, 20), "Max Distance: 2.0KM\n");
    driveFromTheMenus();
    EXPECT_EQ(Game().m_DistanceCovered, 0.0f);
    EXPECT_EQ(Game().m_CloseCalls, 0);
    EXPECT_EQ(Game().m_TimeAboveHundred, 0.0f);
    EXPECT_EQ(Game().m_TimeInOppositeLane, 0.0f);
    EXPECT_EQ(Game().m_Score, 0);
    EXPECT_EQ(Game().m_timerForPlayStart, -1) << "no countdown: the drive starts at once";
    EXPECT_EQ(car.m_CarFull->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_TRUE(traffic.m_TrafficCarsListLeftGenerated.empty());
    EXPECT_TRUE(traffic.m_TrafficCarsListRightGenerated.empty());
    EXPECT_EQ(Game().m_GameSpeed, car.m_Controls.m_CarMinSpeed);
    h->Step();
    EXPECT_FALSE(oldCar) << "the last run's traffic is gone";

    // Its game over pays this run alone.
    Game().m_DistanceCovered = 0.5f;
    Menu().SelectMenu(EnumMenus::Gameover);
    EXPECT_EQ(Menu().m_TxtTripDistance->text, "Trip Distance = 0.5Km");
    EXPECT_EQ(earned(), "Cash Earned : 35$");
    EXPECT_EQ(GlobalInfo::g_Money, 1000 + 220 + 35);

    // A continue drives on in the same run.
    Press("Canvas/GameOver/BtnContinue");
    ASSERT_EQ(Current(), EnumMenus::Playing);
    EXPECT_FLOAT_EQ(Game().m_DistanceCovered, 0.5f);
    EXPECT_EQ(Game().m_timerForPlayStart, -1);
}

TEST_F(MenuFlowTest, BackDoesWhatEachScreenSays) {
    ToStartMenu();
    MenuManager& m = Menu();
    using S = EnumGameState;
    const struct {
        EnumMenus from;
        EnumGameState state; // the run's state as the screen opened
        float distance;      // the last run's distance
        EnumMenus to;
    } rows[] = {
        {EnumMenus::Playing, S::PLAYING, 0, EnumMenus::Paused},
        {EnumMenus::Paused, S::PAUSED, 0, EnumMenus::Playing},
        {EnumMenus::EnvironmentSelection, S::STARTING, 0, EnumMenus::TrafficSelection},
        {EnumMenus::TrafficSelection, S::STARTING, 0, EnumMenus::CarSelection},
        {EnumMenus::CUSTOMIZE, S::STARTING, 0, EnumMenus::CarSelection},
        {EnumMenus::Settings, S::STARTING, 0, EnumMenus::Start},
        // Only a paused run goes back to its pause panel; a finished one is not resumable.
        {EnumMenus::Settings, S::PAUSED, 0.4f, EnumMenus::Paused},
        {EnumMenus::Settings, S::STARTING, 0.4f, EnumMenus::Start},
        {EnumMenus::Gameover, S::GAMEOVER, 0, EnumMenus::Start},
        {EnumMenus::CarSelection, S::STARTING, 0, EnumMenus::Start},
        {EnumMenus::DailyReward, S::STARTING, 0, EnumMenus::Start},
        {EnumMenus::Start, S::STARTING, 0, EnumMenus::Start},
        {EnumMenus::NONE, S::STARTING, 0, EnumMenus::NONE},
        {EnumMenus::EXIT, S::STARTING, 0, EnumMenus::EXIT},
        {EnumMenus::Loading, S::STARTING, 0, EnumMenus::Loading},
        {EnumMenus::Accident, S::ACCIDENT, 0, EnumMenus::Accident},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(MenuName(row.from)) + " " + std::to_string(row.distance));
        Game().m_DistanceCovered = row.distance;
        Game().m_GameState = row.state;
        m.m_SelectedMenu = row.from;
        h->Audio().ClearEvents();
        m.OnBtnBackClick();
        EXPECT_EQ(m.m_SelectedMenu, row.to);
        EXPECT_FALSE(h->Audio().events().empty()) << "the click sounds";
    }

    // Settings from the start menu after a finished run: Back leads to the start menu, and
    // nothing there resumes the crashed run.
    Menu().EnvironmentSelection(static_cast<int>(EnumEnvironment::CITY));
    Game().m_DistanceCovered = 1.2f;
    Menu().SelectMenu(EnumMenus::Gameover);
    Press("Canvas/GameOver/BtnMenu");
    Press("Canvas/Start/BtnSettings");
    Press("Canvas/Settings/BtnBack");
    EXPECT_EQ(Current(), EnumMenus::Start);
    EXPECT_FALSE(Shown(Menu().m_MenuPause));
    EXPECT_EQ(Game().m_GameState, EnumGameState::STARTING);
}

TEST_F(MenuFlowTest, BackWhileDrivingPausesWithoutThePauseStepsAndResumesWithoutCountdown) {
    ToStartMenu();
    // A short cut past the car and traffic screens: it starts the drive as the environment's
    // button would.
    Menu().EnvironmentSelection(static_cast<int>(EnumEnvironment::CITY));
    ASSERT_EQ(Current(), EnumMenus::Playing);
    Car& car = *CarManager::Instance()->m_selectedCar;
    // The skid marks begin at the fifth child of the tyres' parent.
    GameObject* mark = Ui::ChildAt(car.m_TyresParent, {4});
    mark->SetActive(true);
    // Stands for a start countdown still under way, so that the pause button has something to stop
    // at the end of the test.
    Game().m_timerForPlayStart = 2;
    Key(KeyCode::Escape);
    EXPECT_EQ(Current(), EnumMenus::Paused);
    EXPECT_EQ(Game().m_GameState, EnumGameState::PAUSED);
    EXPECT_TRUE(mark->activeSelf()) << "no pause steps: the skid marks stay";
    Key(KeyCode::Escape);
    EXPECT_EQ(Current(), EnumMenus::Playing) << "at once, no countdown";

    Press("Canvas/Gameplay/BtnPause");
    EXPECT_FALSE(mark->activeSelf()) << "the pause button hides them";
    // -1 is the value for "no countdown running".
    EXPECT_EQ(Game().m_timerForPlayStart, -1);
}

TEST_F(MenuFlowTest, EveryMenuChangeHidesEveryPanelAndEverySet) {
    ToStartMenu();
    MenuManager& m = Menu();
    EnvironmentManager& env = *EnvironmentManager::Instance();
    // The candidates for hiding: each of them must be off after a menu change unless the row below
    // names it.
    std::vector<GameObject*> all = {m.m_MenuStart,
                                    m.m_MenuGameOver,
                                    m.m_MenuTrafficSelection,
                                    m.m_MenuEnvironmentSelection,
                                    m.m_MenuPause,
                                    m.m_MenuCarSelection,
                                    m.m_MenuGameplay,
                                    m.m_PnlCustomize,
                                    m.m_PnlExit,
                                    m.m_PnlSettings,
                                    m.m_PnlDailyReward,
                                    m.m_ImgBrokenGlass,
                                    m.m_PnlLoading,
                                    m.m_PnlItemRecived,
                                    m.m_PnlLoadingAD,
                                    m.m_PnlInsufficientBalance,
                                    env.m_EnvironmentParent};
    // A scene may lack either of these sets; a null is left out because the loops below use each
    // entry unchecked.
    for (GameObject* set : {env.m_StartingMEnuEnvir, env.m_Garage})
        if (set) all.push_back(set);
    // What each menu shows again of them.
    const struct {
        // NONE shows nothing again, so it tests the hiding alone. Accident is the one row with two
        // objects: the road stays visible behind the broken glass.
        EnumMenus menu;
        std::vector<GameObject*> shown;
    } rows[] = {
        {EnumMenus::NONE, {}},
        {EnumMenus::Loading, {m.m_PnlLoading}},
        {EnumMenus::EXIT, {m.m_PnlExit}},
        {EnumMenus::Settings, {m.m_PnlSettings}},
        {EnumMenus::TrafficSelection, {m.m_MenuTrafficSelection}},
        {EnumMenus::Accident, {env.m_EnvironmentParent, m.m_ImgBrokenGlass}},
        {EnumMenus::Paused, {m.m_MenuPause}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(MenuName(row.menu));
        // Everything is switched on first; an object that was already off would pass without the
        // menu change having done anything.
        for (GameObject* p : all)
            p->SetActive(true);
        m.SelectMenu(row.menu);
        for (GameObject* p : all) {
            const bool expected =
                std::find(row.shown.begin(), row.shown.end(), p) != row.shown.end();
            // Compares the object's own flag, not its visibility, because a hidden parent would
            // mask a child left on.
            EXPECT_EQ(p->activeSelf(), expected) << p->name();
        }
    }
}

TEST_F(MenuFlowTest, TheDailyRewardPanelOpensByItselfOncePerProcessAndOnlyWhenClaimable) {
    ToStartMenu();
    MenuManager& m = Menu();
    EXPECT_EQ(Current(), EnumMenus::Start) << "nothing to claim at first";
    Game().m_CanGetDailyReaward = true;
    // The start menu is already selected; selecting it again repeats the entry step, which is
    // where the panel opens by itself.
    m.SelectMenu(EnumMenus::Start);
    EXPECT_EQ(Current(), EnumMenus::DailyReward);
    EXPECT_TRUE(Shown(m.m_PnlDailyReward));
    EXPECT_FALSE(Shown(m.m_MenuStart));
    // This flag lives in GlobalInfo, outside the scene, so it survives the reload below and keeps
    // the panel from opening a second time.
    EXPECT_TRUE(GlobalInfo::g_IsDailyBonusShown);
    Press("Canvas/PnlDailyReward/BtnBack");
    EXPECT_EQ(Current(), EnumMenus::Start) << "once is enough in one process";
    // Not even after a reload of the scene.
    Application::ReloadScene();
    // One frame for the reload, one for the new scene to start; only then is there a loading
    // screen to wait on.
    h->Step(2);
    ToStartMenu();
    // Set again because the flag belongs to the scene's GameManager, which is new. `m` belonged to
    // the old scene and can't be used from here on.
    GameManager::Instance()->m_CanGetDailyReaward = true;
    Menu().SelectMenu(EnumMenus::Start);
    EXPECT_EQ(Current(), EnumMenus::Start);
    // The player can still open it with its button.
    Press("Canvas/Start/BtnDailyReward");
    // The once-per-process rule binds only the automatic opening, not the button.
    EXPECT_EQ(Current(), EnumMenus::DailyReward);
}

TEST_F(MenuFlowTest, ReplayReloadsTheWholeSceneWhileTheProcessWideStateStays) {
    ToStartMenu();
    Menu().EnvironmentSelection(static_cast<int>(EnumEnvironment::CITY));
    // An arbitrary value that must come through the reload unchanged, unlike the distance set
    // next, which belongs to the scene.
    GlobalInfo::g_PlayAgainCounter = 5;
    Game().m_DistanceCovered = 1.0f;
    Menu().SelectMenu(EnumMenus::Gameover);
    // Read after the game-over screen has opened, so whatever that step does to the wallet is
    // already included and only the reload is measured.
    const int money = GlobalInfo::g_Money;
    // A reference, not an address: the new controller may be built where the old one was.
    const ObjectRef<MenuManager> before = &Menu();
    Press("Canvas/GameOver/BtnRePlay");
    h->Step(2); // the reload between frames, then the new scene's start
    EXPECT_EQ(before.get(), nullptr) << "the old scene's menu controller is gone";
    EXPECT_NE(MenuManager::Instance(), nullptr) << "a new scene, with a new menu controller";
    EXPECT_EQ(Current(), EnumMenus::Loading);
    // The new GameManager starts from zero, while the 1.0 driven before has gone into the total
    // checked below.
    EXPECT_EQ(Game().m_DistanceCovered, 0.0f);
    EXPECT_EQ(GlobalInfo::g_PlayAgainCounter, 5);
    EXPECT_EQ(GlobalInfo::g_Money, money);
    EXPECT_FLOAT_EQ(GlobalInfo::g_TotalDistanceCovered, 1.0f);
    // The reloaded scene must also get through its own start-up, not merely exist.
    ToStartMenu();
}

TEST_F(MenuFlowTest, TheKeyboardReachesEveryButtonOfAScreenAndPressesIt) {
    ToStartMenu();
    MenuFocus& focus = *MenuFocus::Instance();
    EXPECT_EQ(focus.focused(), nullptr) << "no frame before a key is used";
    Key(KeyCode::DownArrow);
    ASSERT_NE(focus.focused(), nullptr);
    EXPECT_EQ(focus.focused()->gameObject()->name(), "BtnPlay") << "the lead button first";
    GameObject* frame = h->FindPath("Canvas/FocusFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->activeSelf());

    // The arrows lead from the lead button to every control on the screen, on every screen.
    for (EnumMenus menu : {EnumMenus::Start, EnumMenus::Settings, EnumMenus::EnvironmentSelection,
                           EnumMenus::TrafficSelection, EnumMenus::DailyReward, EnumMenus::EXIT,
                           EnumMenus::CarSelection, EnumMenus::Paused, EnumMenus::Gameover}) {
        SCOPED_TRACE(MenuName(menu));
        Menu().SelectMenu(EnumMenus::Start);
        // The pause panel and game over come from a drive, not from the start menu.
        if (menu == EnumMenus::Paused || menu == EnumMenus::Gameover)
            Menu().SelectMenu(menu);
        else
            Menu().OpenFromStartMenu(menu);
        h->Step();
        const std::vector<Selectable*> all = focus.Reachable();
        std::set<Selectable*> seen = {all.front()};
        std::vector<Selectable*> todo = {all.front()};
        while (!todo.empty()) {
            Selectable* from = todo.back();
            todo.pop_back();
            for (KeyCode k :
                 {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow}) {
                if (dynamic_cast<Slider*>(from) &&
                    (k == KeyCode::LeftArrow || k == KeyCode::RightArrow))
                    continue; // those move the slider
                focus.Focus(from);
                h->Key(k, true);
                h->Step();
                h->Key(k, false);
                if (Selectable* to = focus.focused(); to && seen.insert(to).second)
                    todo.push_back(to);
            }
        }
        for (Selectable* s : all)
            EXPECT_TRUE(seen.count(s)) << s->gameObject()->name() << " cannot be reached";
        ASSERT_EQ(Current(), menu) << "moving the focus presses nothing";
    }
    Menu().SelectMenu(EnumMenus::Start);
    h->Step();
    Key(KeyCode::DownArrow);

    // Enter presses what has the focus; Esc is that screen's Back.
    for (int i = 0; i < 12 && focus.focused()->gameObject()->name() != "BtnPlay"; ++i)
        Key(i % 2 ? KeyCode::RightArrow : KeyCode::DownArrow);
    ASSERT_EQ(focus.focused()->gameObject()->name(), "BtnPlay");
    Key(KeyCode::Return);
    EXPECT_EQ(Current(), EnumMenus::CarSelection);
    Key(KeyCode::Escape);
    EXPECT_EQ(Current(), EnumMenus::Start);
    // The exit question has no Back: Esc answers it no.
    Menu().OnBtnExit();
    ASSERT_EQ(Current(), EnumMenus::EXIT);
    Key(KeyCode::Escape);
    EXPECT_EQ(Current(), EnumMenus::Start);
    EXPECT_FALSE(Application::quitRequested());
    // A press of the mouse hides the frame.
    Key(KeyCode::DownArrow);
    h->TouchDown(0, {5, 5});
    h->Step();
    h->TouchUp(0, {5, 5});
    h->Step();
    EXPECT_EQ(focus.focused(), nullptr);
}

// The first launch asks for a driver name while the loading screen is still up: the keys answer
// it there too.
TEST_F(MenuFlowTest, TheKeysAnswerTheSignInPanelOverTheLoadingScreen) {
    // Two variables, because an empty optional could itself be an answer; `answered` tells that
    // the callback ran at all.
    std::optional<std::string> answer;
    bool answered = false;
    // The callback writes to locals of this test by reference, so it must not run after the test
    // has ended.
    GameServicesBoard::Get().AskName([&](std::optional<std::string> name) {
        answer = std::move(name);
        answered = true;
    });
    h->Step();
    // There is no wait for the start menu in this test: all the keys must be handled while loading
    // goes on.
    ASSERT_EQ(Current(), EnumMenus::Loading);
    MenuFocus& focus = *MenuFocus::Instance();
    Key(KeyCode::DownArrow);
    ASSERT_NE(focus.focused(), nullptr) << "no frame over the sign-in panel";
    for (int i = 0; i < 6 && focus.focused()->gameObject()->name() != "BtnSignIn"; ++i)
        Key(i % 2 ? KeyCode::DownArrow : KeyCode::RightArrow);
    ASSERT_EQ(focus.focused()->gameObject()->name(), "BtnSignIn");
    Key(KeyCode::Return);
    EXPECT_TRUE(answered);
    // Nothing was typed, so a name that isn't empty can only be the one the panel offered.
    EXPECT_TRUE(answer && !answer->empty()) << "signed in with the suggested name";
    // The board is reached through a static Get, not through the scene, so it is cleared by hand.
    GameServicesBoard::Get().Clear();
}

TEST_F(MenuFlowTest, MenuNamesReadInAnyCaseAndOnlyForScreensTheStartMenuLeadsTo) {
    // Playing and Gameover are real menus, yet refused, since the start menu doesn't lead to them.
    // The name must match whole apart from case: one trailing space is enough to refuse it.
    const struct {
        const char* name;
        bool ok;
        EnumMenus menu;
    } cases[] = {
        {"Start", true, EnumMenus::Start},
        {"settings", true, EnumMenus::Settings},
        {"CUSTOMIZE", true, EnumMenus::CUSTOMIZE},
        {"carselection", true, EnumMenus::CarSelection},
        {"Exit", true, EnumMenus::EXIT},
        {"dailyreward", true, EnumMenus::DailyReward},
        {"Playing", false, EnumMenus::Start},
        {"Gameover", false, EnumMenus::Start},
        {"", false, EnumMenus::Start},
        {"Settings ", false, EnumMenus::Start},
    };
    for (const auto& c : cases) {
        EnumMenus out = EnumMenus::Start;
        EXPECT_EQ(ParseOpenableMenu(c.name, out), c.ok) << c.name;
        // After a refusal the output value is not checked.
        if (c.ok) {
            EXPECT_EQ(out, c.menu) << c.name;
        }
    }
    // Each one opens after the start-up by the buttons on the way.
    for (EnumMenus menu : {EnumMenus::CarSelection, EnumMenus::CUSTOMIZE,
                           EnumMenus::TrafficSelection, EnumMenus::EnvironmentSelection,
                           EnumMenus::Settings, EnumMenus::EXIT, EnumMenus::DailyReward}) {
        SCOPED_TRACE(MenuName(menu));
        Menu().SelectMenu(EnumMenus::Start);
        // A single call must also reach screens several buttons deep, such as the environments
        // behind the car and traffic screens.
        Menu().OpenFromStartMenu(menu);
        EXPECT_EQ(Current(), menu);
    }
}

} // namespace
