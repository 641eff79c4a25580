// What the store on disk holds after each purchase and after a game over, against what the
// game held in memory: a new launch on the same file must find exactly what the player had.
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/prefs.hpp"
#include "platform/render.hpp"
#include "player_car/car_manager.hpp"
#include "scene/content.hpp"
#include "scene/game_scene.hpp"
#include "support/game_state.hpp"
#include "support/harness.hpp"
#include "world/environment_manager.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// What the player owns and has earned, as the game holds it.
struct Held {
    int money = 0, coins = 0, highScore = 0;
    float totalDistance = 0;
    std::vector<std::string> cars; // each car's record, as the game would write it
    std::vector<int> environments; // m_Locked in list order

    // States are compared as this text, so a failure prints both of them whole. The stream writes
    // floats with its default six significant digits, so distances that differ only beyond those
    // count as equal.
    std::string Text() const {
        std::ostringstream out;
        out << "money " << money << ", coins " << coins << ", high score " << highScore
            << ", total distance " << totalDistance << "\n";
        for (size_t i = 0; i < cars.size(); ++i)
            out << "  car " << i << ": " << cars[i] << "\n";
        out << "  environments:";
        for (int e : environments)
            out << " " << e;
        return out.str();
    }
};

// Plays on the real game scene and compares two views of the same player after each step: Now
// reads the live objects, OnDisk reads the file over its own connection. Both give a Held, so they
// can be compared as text.
class SavedAfterPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("lanerush-saved-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        // Loaded once per test and kept in a member, because each Launch builds its scene from it.
        content = LoadGameContent(DefaultContentDir());
        Launch();
        // A player with cash to spend, saved as the game saves it.
        GlobalInfo::g_Money = 100000;
        // Setting the global changes memory only. Without this save, the file would not hold the
        // 100000 that the purchases start from.
        PlayerPrefsManager::Instance()->SetPlayerPrefsData(enumPlayerPrefsData::Money);
    }
    void TearDown() override {
        // The scene goes before the state it works on is reset and before its folder is deleted.
        h.reset();
        ResetGameState();
        fs::remove_all(m_dir);
    }
    // A new launch on the store file: nothing carried over in memory.
    void Launch() {
        // The old scene must be gone before the reset, so that nothing it does on the way out
        // touches the new launch's values.
        h.reset();
        ResetGameState();
        PlayerPrefs::Open((m_dir / "prefs.sqlite3").string());
        h = std::make_unique<Harness>([this](Scene& scene) { BuildGameScene(scene, content); });
        h->Step();
    }
    static Held Now() {
        Held held;
        held.money = GlobalInfo::g_Money;
        held.coins = GlobalInfo::g_Coins;
        held.highScore = GlobalInfo::g_HighScore;
        held.totalDistance = GlobalInfo::g_TotalDistanceCovered;
        PlayerPrefsManager* prefs = PlayerPrefsManager::Instance();
        // The records come from the function that builds the game's own record text, so they can
        // be compared with the stored CarsInfo entries character by character.
        for (size_t i = 0; i < CarManager::Instance()->m_CarsList.size(); ++i)
            held.cars.push_back(prefs->SetCarInfoinPlayerPrefs(static_cast<int>(i)));
        for (const environment& e : EnvironmentManager::Instance()->m_Environments)
            held.environments.push_back(e.m_Locked);
        return held;
    }
    // The store's file as it is on disk now, read apart from the game's store; a key it does
    // not hold reads as what `unsaved` has for it.
    Held OnDisk(const Held& unsaved) const {
        // The rows are gathered first and turned into a Held afterwards. If the file cannot be
        // opened, the map stays empty and the result equals `unsaved`.
        std::map<std::string, std::string> kv;
        sqlite3* db = nullptr;
        const std::string file = (m_dir / "prefs.sqlite3").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) ==
                SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW)
                    kv[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                        reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        // Starting from the earlier state is what exposes a forgotten save. If a step takes money
        // from 100000 to 90000 and does not store it, the file still gives 100000, which differs
        // from what the game holds.
        Held disk = unsaved;
        // Works for the int fields and the float alike: the text is read as a double and cast to
        // the type of the field it fills.
        auto number = [&](const char* key, auto& out) {
            if (auto it = kv.find(key); it != kv.end())
                out = static_cast<std::decay_t<decltype(out)>>(std::stod(it->second));
        };
        number("Money", disk.money);
        number("Coins", disk.coins);
        number("HighScore", disk.highScore);
        number("TotalDistanceCovered", disk.totalDistance);
        for (size_t i = 0; i < disk.cars.size(); ++i)
            if (auto it = kv.find("CarsInfo" + std::to_string(i)); it != kv.end())
                disk.cars[i] = it->second;
        // The entries are named after the environments, while Held keeps them by position, so the
        // live list supplies the order.
        const auto& envs = EnvironmentManager::Instance()->m_Environments;
        for (size_t i = 0; i < envs.size(); ++i)
            if (auto it = kv.find(EnvironmentName(envs[i].environmentType)); it != kv.end())
                disk.environments[i] = std::stoi(it->second);
        return disk;
    }
    static MenuManager& Menu() { return *MenuManager::Instance(); }
    static CarManager& Cars() { return *CarManager::Instance(); }
    static Car& Selected() { return *Cars().m_selectedCar; }
    // A run that ended with `km` driven, at its game over.
    void GameOver(float km, int closeCalls) {
        GameManager& game = *GameManager::Instance();
        // The run is set up by hand: the figures of a finished run are put in place while the
        // state is PLAYING, then the game-over menu is opened.
        game.m_GameState = EnumGameState::PLAYING;
        game.m_DistanceCovered = km;
        game.m_CloseCalls = closeCalls;
        game.m_TimeAboveHundred = 20;
        game.m_TimeInOppositeLane = 4;
        Menu().SelectMenu(EnumMenus::Gameover);
        // Gives the scene a frame after the menu opens, before the test compares memory with the
        // file.
        h->Step();
    }

    GameContent content;
    std::unique_ptr<Harness> h;
    fs::path m_dir;
};
} // namespace

TEST_F(SavedAfterPlayTest, TheStoreOnDiskHoldsWhatEachPurchaseAndGameOverLeft) {
    // The steps share one game and their order matters: the upgrades, the tyre and the paint
    // follow the purchase of the car, and the continue needs the game over just before it.
    const struct {
        const char* what;
        std::function<void()> play;
    } steps[] = {
        {"a car bought",
         [&] {
             Cars().onBtnBuyCar();
             ASSERT_FALSE(Selected().m_CarLocked);
         }},
        {"its speed upgraded", [&] { Cars().OnUpgradeSpecsSpeed(); }},
        {"its handling upgraded", [&] { Cars().OnUpgradeSpecsHandling(); }},
        {"its brakes upgraded", [&] { Cars().OnUpgradeSpecsBreaks(); }},
        {"a tyre bought",
         [&] {
             Cars().m_TmpselectedTyreInd = 2;
             Cars().onBtnBuyTyre();
         }},
        {"paint bought",
         [&] {
             ASSERT_TRUE(Selected().m_BodyColor);
             // Buying paint takes the colour that the material shows, so it is set on the material
             // first.
             Selected().m_BodyColor->SetColor("_Color", Color(0.2f, 0.6f, 0.9f, 1));
             Menu().OnBtnBuyPaint();
         }},
        {"a run's game over with a new high score", [&] { GameOver(7.5f, 6); }},
        {"the run continued for cash", [&] { Menu().OnBtnContinueFromHereClick(); }},
        {"the continued run's game over", [&] { GameOver(9.0f, 8); }},
        {"a shorter run's game over", [&] { GameOver(1.0f, 0); }},
    };
    // The second car is the one to buy. It is selected before the first snapshot, so the selection
    // itself is not counted as a step's change.
    Cars().m_selectedCar = Cars().m_CarsList[1];
    Held before = Now();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.play();
        const Held held = Now();
        // A purchase that was refused would leave both sides equal and pass unnoticed, so a step
        // without effect ends the test.
        ASSERT_NE(held.Text(), before.Text()) << "the step changed nothing: it tests nothing";
        // Values missing from the file are taken from the state before the step, not from the
        // present one, so a change that was never saved cannot hide.
        EXPECT_EQ(OnDisk(before).Text(), held.Text()) << "the store on disk holds other values";
        // Each step is measured against the one before it, so a failure points to the step named
        // in the trace.
        before = held;
    }
    // And a new launch reads back what was saved.
    Launch();
    // The launch has reset the memory, so these values come from the file or from defaults; an
    // entry that was saved but not loaded would show here.
    Held found = Now();
    EXPECT_EQ(found.Text(), before.Text()) << "a new launch found other values than the game held";
}
