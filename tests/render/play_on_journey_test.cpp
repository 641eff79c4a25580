// A player who plays on: run after run in one launch, through the menus as they are on screen,
// every press and key through SDL's events. Each step checks what the player sees: a new run
// starts from nothing at the start place in fresh traffic, a continue keeps its distance, the
// game-over rows add up to what the wallet gained, the records board shows the car's best, and
// the garage shows the car as bought.
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "platform/format.hpp"
#include "platform/ui/child_lookup.hpp"
#include "player_car/car_manager.hpp"
#include "render/sdl_game_fixture.hpp"
#include "traffic/traffic_manager.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// What the player does next.
enum class Do {
    SettingsFromStart, // Start: Settings, then Back
    DriveFromMenus,    // Start: Play, the garage's select, two-way, the city
    DriveFromGarage,   // the garage's select, two-way, the city
    Crash,             // drives a moment, then into the oncoming lanes until the game over
    PlayAgain,         // game over: play again, through the countdown
    Continue,          // game over: continue, or the balance panel and its OK without the cash
    ContinueToTheEnd,  // continue and crash again while the cash lasts, to the balance panel
    PauseToSettings,   // pause, Settings, Back to the pause panel, Resume through the countdown
    BackToStart,       // game over: Back to the start menu
    BuyPaintNextCar,   // Start: Play, the next car, buy it, paint it, upgrades while cash lasts
};

const char* Name(Do d) {
    static const char* names[] = {"settings from the start menu",
                                  "a drive from the menus",
                                  "a drive from the garage",
                                  "a crash",
                                  "play again",
                                  "continue",
                                  "continue while the cash lasts",
                                  "settings from the pause panel",
                                  "back to the start menu",
                                  "the next car bought and painted"};
    return names[static_cast<int>(d)];
}

int CashOf(const std::string& text) {
    // "175$", "Cash Earned : 52$", "Total Cash : 1234$", or "0" for no bonus.
    const size_t end = text.find_last_of("0123456789");
    if (end == std::string::npos) return -1;
    size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1])))
        --begin;
    const bool negative = begin > 0 && text[begin - 1] == '-';
    const int value = std::stoi(text.substr(begin, end - begin + 1));
    return negative ? -value : value;
}

class PlayOnJourneyTest : public SdlGameTest {
protected:
    GameManager& Game() { return *GameManager::Instance(); }
    CarManager& Cars() { return *CarManager::Instance(); }
    Car& CarDriven() { return *Cars().m_selectedCar; }

    // A click on the control at `path`, which the player must be able to see.
    void Press(const std::string& path) {
        GameObject* target = h->FindPath(path);
        ASSERT_TRUE(target && target->activeInHierarchy()) << path << " is not on screen";
        Click(target);
    }
    std::string TextAt(GameObject* root, std::initializer_list<int> path) {
        const Text* t = Ui::ChildText(root, path);
        return t ? t->text : "";
    }
    int Wallet() { return CashOf(TextAt(Menu().m_Money, {2, 1})); }
    std::string Hud() { return Cars().m_TxtDistance ? Cars().m_TxtDistance->text : ""; }

    void ToPlaying() {
        Press("Canvas/CarSelection/SelectedCarOptions/BtnCarSelect");
        Press("Canvas/TrafficSelection/BtnTwoWay");
        ASSERT_EQ(Current(), EnumMenus::EnvironmentSelection);
        Press("Canvas/EnvironmentSelection/Environments/BtnEnvironmentCITY");
        ASSERT_EQ(Current(), EnumMenus::Playing);
    }

    // A new run as the player sees its first moment: nothing driven, the car at its start
    // place, and none of the last run's traffic.
    void ExpectNewRun() {
        EXPECT_LT(Game().m_DistanceCovered, 0.001f);
        EXPECT_EQ(Game().m_CloseCalls, 0);
        EXPECT_EQ(Game().m_TimeAboveHundred, 0.0f);
        EXPECT_EQ(Game().m_TimeInOppositeLane, 0.0f);
        EXPECT_LT(Game().m_GameSpeed, CarDriven().m_Controls.m_CarMinSpeed + 1);
        const Vector3 at = CarDriven().m_CarFull->transform()->localPosition();
        EXPECT_NEAR(at.x, 0, 0.01f) << "the car is not at the start place";
        EXPECT_NEAR(at.z, 0, 0.01f);
        Frame();
        EXPECT_EQ(Hud(), "0.0");
        for (const ObjectRef<GameObject>& old : m_lastTraffic)
            EXPECT_FALSE(old) << "a car of the last run's traffic is still on the road";
        m_runDistance = 0;
    }

    // Holds Left or Right while the car is off `x`, for at most `seconds` or while `go` holds.
    template <class Go> void SteerTowards(float x, float seconds, Go go) {
        SDL_Scancode held = SDL_SCANCODE_UNKNOWN;
        for (float t = 0; go() && t < seconds; t += Harness::kFrameTime) {
            const float off = x - CarDriven().m_CarFull->transform()->position().x;
            const SDL_Scancode want = off > 0.15f    ? SDL_SCANCODE_RIGHT
                                      : off < -0.15f ? SDL_SCANCODE_LEFT
                                                     : SDL_SCANCODE_UNKNOWN;
            if (want != held) {
                if (held != SDL_SCANCODE_UNKNOWN) Key(held, false);
                if (want != SDL_SCANCODE_UNKNOWN) Key(want, true);
                held = want;
            }
            Frame();
        }
        if (held != SDL_SCANCODE_UNKNOWN) Key(held, false);
    }

    void Crash() {
        // Some seconds in the second lane as a careful driver keeps it, unless the traffic
        // ends the run first; then into the near oncoming lane until it does.
        auto driving = [&] { return Game().m_GameState == EnumGameState::PLAYING; };
        TrafficManager& lanes = *TrafficManager::Instance();
        SteerTowards(lanes.m_RoadLane[1].x, 8, driving);
        SteerTowards(lanes.m_RoadLane[2].x, 60, driving);
        ASSERT_EQ(Current(), EnumMenus::Accident) << "the car never crashed";
        TrafficManager& traffic = *TrafficManager::Instance();
        m_lastTraffic.clear();
        for (const auto* list :
             {&traffic.m_TrafficCarsListLeftGenerated, &traffic.m_TrafficCarsListRightGenerated})
            for (const auto& car : *list)
                if (car) m_lastTraffic.emplace_back(car->m_CarFull);
        const int before = Wallet();
        ASSERT_TRUE(StepUntil(EnumMenus::Gameover, 3)) << "no game over after the crash";
        ++m_gameOvers;

        // The rows, the bonus and the cash earned add up, and the wallet gained just that.
        MenuManager& m = Menu();
        int rows = 0;
        for (Text* row : {m.m_TxtTripDistance, m.m_TxtCloseCall, m.m_TxtTimeAboveHundred,
                          m.m_TxtTimeInOppositeLane, m.m_TxtHighScoreCoins})
            rows += CashOf(TextAt(row->gameObject(), {0}));
        const int earned = CashOf(TextAt(m.m_MenuGameOver, {2, 0}));
        EXPECT_EQ(rows, earned) << "the rows do not add up to the cash earned";
        EXPECT_GE(earned, 0);
        EXPECT_EQ(CashOf(m.m_TxtTotalCashGameOverPnl->text), before + earned);
        EXPECT_EQ(Wallet(), before + earned);
        // The trip row shows what this game over pays for: the stretch since the last one.
        const float run = Game().m_DistanceCovered;
        EXPECT_EQ(m.m_TxtTripDistance->text,
                  "Trip Distance = " + Format::F1(run - m_runDistance) + "Km");
        m_runDistance = run;
        float& best = m_best[CarDriven().m_CarID];
        best = std::max(best, run);
    }

    void Continue() {
        const int cash = Wallet();
        const std::string hud = Hud();
        Press("Canvas/GameOver/BtnContinue");
        if (cash > GlobalInfo::g_ContinueUsingCashPrice) {
            ++m_continued;
            ASSERT_EQ(Current(), EnumMenus::Playing);
            EXPECT_EQ(Wallet(), cash - GlobalInfo::g_ContinueUsingCashPrice);
            // On from where it stopped (the click's own frame drives a little).
            EXPECT_GE(Game().m_DistanceCovered, m_runDistance) << "the run was not kept";
            EXPECT_LT(Game().m_DistanceCovered, m_runDistance + 0.002f);
            Frame();
            EXPECT_EQ(Hud(), Format::F1(Game().m_DistanceCovered));
            EXPECT_GE(Hud(), hud) << "the distance driven goes on from the crash";
        } else {
            ++m_refused;
            EXPECT_EQ(Current(), EnumMenus::Gameover);
            EXPECT_TRUE(Menu().m_PnlInsufficientBalance->activeInHierarchy());
            EXPECT_EQ(Wallet(), cash);
            Press("Canvas/PnlInsufficientBalance/BtnClose");
            EXPECT_FALSE(Menu().m_PnlInsufficientBalance->activeInHierarchy());
        }
    }

    void PlayAgain() {
        Press("Canvas/GameOver/BtnPlayAgain");
        // The countdown runs over the road; the new run's counters are already at nothing.
        EXPECT_EQ(Menu().m_Txt321Go->text, "3");
        EXPECT_TRUE(Menu().m_Txt321Go->gameObject()->activeInHierarchy()) << "the countdown";
        EXPECT_EQ(Hud(), "0.0") << "the crashed run's distance over the countdown";
        ASSERT_TRUE(StepUntil(EnumMenus::Playing, 5)) << "the countdown never ended";
        ExpectNewRun();
    }

    void PauseToSettings() {
        Frame(30);
        Press("Canvas/Gameplay/BtnPause");
        ASSERT_EQ(Current(), EnumMenus::Paused);
        const float distance = Game().m_DistanceCovered;
        Press("Canvas/Pause/BtnSettings");
        ASSERT_EQ(Current(), EnumMenus::Settings);
        Press("Canvas/Settings/BtnBack");
        ASSERT_EQ(Current(), EnumMenus::Paused) << "a paused run goes back to its pause panel";
        Press("Canvas/Pause/BtnResume");
        ASSERT_TRUE(StepUntil(EnumMenus::Playing, 5));
        EXPECT_FLOAT_EQ(Game().m_DistanceCovered, distance);
    }

    void BackToStart() {
        Press("Canvas/GameOver/BtnMenu");
        ASSERT_EQ(Current(), EnumMenus::Start);
        ExpectStartMenu();
    }

    void ExpectStartMenu() {
        EXPECT_EQ(Game().m_GameState, EnumGameState::STARTING);
        EXPECT_FALSE(Menu().m_MenuPause->activeInHierarchy());
        // The records board beside the start-menu car: the car's best run.
        const std::string board = Menu().m_MainMenuCarAcheivemnetText->text;
        const std::string distance = "Max Distance: " + Format::F1(m_best[CarDriven().m_CarID]);
        EXPECT_EQ(board.substr(0, distance.size()), distance) << board;
    }

    void SettingsFromStart() {
        Press("Canvas/Start/BtnSettings");
        ASSERT_EQ(Current(), EnumMenus::Settings);
        Press("Canvas/Settings/BtnBack");
        ASSERT_EQ(Current(), EnumMenus::Start) << "no run is paused: Back leads to the start menu";
        ExpectStartMenu();
    }

    void BuyPaintNextCar() {
        Press("Canvas/Start/BtnPlay");
        ASSERT_EQ(Current(), EnumMenus::CarSelection);
        const int from = CarDriven().m_CarID;
        ExpectGarageShowsTheCars();
        Press("Canvas/CarSelection/BtnNextCar");
        ASSERT_EQ(CarDriven().m_CarID, from + 1);
        ASSERT_TRUE(CarDriven().m_CarLocked);
        const int cash = Wallet();
        ASSERT_GT(cash, CarDriven().m_CarPrice) << "the saves hold too little for the journey";
        Press("Canvas/CarSelection/BtnCarBuy");
        EXPECT_FALSE(CarDriven().m_CarLocked);
        EXPECT_EQ(Wallet(), cash - CarDriven().m_CarPrice);
        EXPECT_TRUE(Menu().m_SelectedCarOptions->activeInHierarchy()) << "the car shows owned";

        Press("Canvas/CarSelection/SelectedCarOptions/BtnCustomize");
        ASSERT_EQ(Current(), EnumMenus::CUSTOMIZE);
        Press("Canvas/Customize/PnlCarCustomizationOptions/BtnPaint");
        Press("Canvas/Customize/PnlPaint/Swatches/Swatch2");
        const int beforePaint = Wallet();
        Press("Canvas/Customize/BtnBuyPaint");
        EXPECT_EQ(Wallet(), beforePaint - GlobalInfo::g_PaintUpgradePrice);
        // Upgrades while the cash lasts.
        Press("Canvas/Customize/PnlCarCustomizationOptions/BtnUpgrades");
        for (int i = 0; i < 20 && !Menu().m_PnlInsufficientBalance->activeInHierarchy(); ++i) {
            const int before = Wallet();
            Press("Canvas/Customize/PnlUpgradeSpecs/BtnUpgradeSpeed");
            if (Wallet() == before && !Menu().m_PnlInsufficientBalance->activeInHierarchy())
                Press("Canvas/Customize/PnlUpgradeSpecs/BtnUpgradeHandling");
        }
        ASSERT_TRUE(Menu().m_PnlInsufficientBalance->activeInHierarchy());
        Press("Canvas/PnlInsufficientBalance/BtnClose");
        Press("Canvas/Customize/Top/BtnBack");
        ASSERT_EQ(Current(), EnumMenus::CarSelection);
        ExpectGarageShowsTheCars();
    }

    // The garage as the player looks around it for a while: the stage car in the paint bought
    // for it, and each strip button the picture of its own car (the shown car's button
    // highlighted with a fresh one, its own kept to be given back).
    void ExpectGarageShowsTheCars() {
        Frame(240);
        Car& car = CarDriven();
        EXPECT_EQ(car.m_BodyColor->GetColor("_Color"), car.m_Color);
        EXPECT_EQ(car.m_BodyColor->GetColor("_NewColor"), car.m_Color) << "the sweep's colour";
        EXPECT_EQ(car.m_GarageBodyColor->GetColor("_Color"), car.m_Color);
        Transform* strip = Menu().m_CarsButtonsParent->transform();
        auto picture = [&](int i) {
            return strip->GetChild(i)->gameObject()->GetComponent<RawImage>()->texture;
        };
        if (m_ownPictures.empty()) {
            for (int i = 0; i < strip->childCount(); ++i)
                m_ownPictures.push_back(picture(i));
            m_ownPictures[static_cast<size_t>(car.m_CarID)] = Menu().tmpSelectedCarTexture;
            return;
        }
        for (int i = 0; i < strip->childCount(); ++i) {
            SCOPED_TRACE("car button " + std::to_string(i));
            const auto& own = m_ownPictures[static_cast<size_t>(i)];
            if (i == car.m_CarID) {
                EXPECT_EQ(Menu().tmpSelectedCarTexture, own);
                EXPECT_NE(picture(i), nullptr);
            } else {
                EXPECT_EQ(picture(i), own);
            }
        }
    }

    std::vector<ObjectRef<GameObject>> m_lastTraffic;
    std::map<int, float> m_best; // each car's longest run, as the player drove them
    float m_runDistance = 0;     // the run's distance at its last game over
    std::vector<std::shared_ptr<Texture>> m_ownPictures; // each car's start-up photograph
    int m_gameOvers = 0, m_continued = 0, m_refused = 0;
};

TEST_F(PlayOnJourneyTest, RunAfterRunEveryScreenShowsWhatThePlayerDid) {
    // The saves of a player who has some cash put by.
    GlobalInfo::g_Money = 2500;
    ASSERT_TRUE(StepUntil(EnumMenus::Start, 10)) << "never left loading";
    ASSERT_EQ(Wallet(), 2500);

    const Do journey[] = {
        Do::SettingsFromStart,
        Do::DriveFromMenus,
        Do::Crash, // run 1
        Do::Continue,
        Do::Crash, // run 1 goes on
        Do::PlayAgain,
        Do::PauseToSettings,
        Do::Crash, // run 2
        Do::PlayAgain,
        Do::Crash, // run 3
        Do::BackToStart,
        Do::BuyPaintNextCar,
        Do::DriveFromGarage,
        Do::Crash, // run 4
        Do::ContinueToTheEnd,
        Do::PlayAgain,
        Do::Crash, // run 5
        Do::BackToStart,
        Do::SettingsFromStart,
        Do::DriveFromMenus,
        Do::Crash, // run 6
        Do::PlayAgain,
        Do::Crash, // run 7
        Do::PlayAgain,
        Do::Crash, // run 8
        Do::BackToStart,
    };
    int step = 0;
    for (Do d : journey) {
        SCOPED_TRACE("step " + std::to_string(++step) + ": " + Name(d));
        switch (d) {
        case Do::SettingsFromStart:
            SettingsFromStart();
            break;
        case Do::DriveFromMenus:
            Press("Canvas/Start/BtnPlay");
            ToPlaying();
            ExpectNewRun();
            break;
        case Do::DriveFromGarage:
            ToPlaying();
            ExpectNewRun();
            break;
        case Do::Crash:
            Crash();
            break;
        case Do::PlayAgain:
            PlayAgain();
            break;
        case Do::Continue:
            Continue();
            break;
        case Do::ContinueToTheEnd:
            for (int i = 0; i < 10 && !HasFatalFailure(); ++i) {
                const int refusedBefore = m_refused;
                Continue();
                if (m_refused > refusedBefore) break;
                Crash();
            }
            EXPECT_GT(m_refused, 0);
            break;
        case Do::PauseToSettings:
            PauseToSettings();
            break;
        case Do::BackToStart:
            BackToStart();
            break;
        case Do::BuyPaintNextCar:
            BuyPaintNextCar();
            break;
        }
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(m_gameOvers, 8);
    EXPECT_GT(m_continued, 0) << "no continue with enough cash";
    EXPECT_GT(m_refused, 0) << "no continue without enough cash";
}

} // namespace
