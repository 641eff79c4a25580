// The saved state across launches: real SQLite files in a private folder, the store closed and
// opened again between launches as the game does at exit and start.
#include "game_flow/device_clock.hpp"
#include "platform/input.hpp"
#include "platform/prefs.hpp"
#include "platform/render/material.hpp"
#include "platform/render/screen.hpp"
#include "support/game_state.hpp"
#include "support/run_game.hpp"
#include "support/test_scene.hpp"
#include "world/environment_manager.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>

#include <unistd.h>

namespace {

// Drives the saved state through simulated launches. A test seeds or saves entries in a SQLite
// file of its own, starts the scene on that file, then checks the values in memory, the rows on
// disk or both. Launch ends the previous game, resets the in-memory state and only then opens the
// file, so what is seen afterwards came from disk or from a default. Seeding goes through the
// game's own PlayerPrefs, while FileRows looks at the file over a second SQLite connection. The
// last test does without the fixture and runs a whole headless session.
struct Row {
    std::string type, value;
    // Type and value both count, so an entry saved under the wrong type fails a comparison even
    // when its text is right.
    bool operator==(const Row&) const = default;
};
using Rows = std::map<std::string, Row>;

class PrefsLaunchTest : public ::testing::Test {
protected:
    // The first launch: 3 March 2027, 10:20:30.
    static constexpr LocalDateTime kFirstRun{2027, 3, 3, 10, 20, 30};

    // The process id and the test name together keep test processes that run side by side out of
    // each other's folder. The clock is installed before any launch because the first launch
    // stamps the reward moment from it.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("lanerush-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        // A process id can come round again, so a folder left by an aborted run is cleared first.
        // The folder is not created again here: opening the store has to do that.
        std::filesystem::remove_all(m_dir);
        clock = std::make_shared<ManualClock>(kFirstRun);
        DeviceClock::Use(clock);
        ResetGameState();
    }
    // Quit comes first so that the scene is gone and the database is closed before the folder
    // under it is deleted.
    void TearDown() override {
        Quit();
        DeviceClock::Use(nullptr);
        ResetGameState();
        std::filesystem::remove_all(m_dir);
    }

    std::string File() const { return (m_dir / "prefs.sqlite3").string(); }

    // A new process: class-load values, the store opened, the scene built and woken.
    void Launch() {
        // The old game must be gone before the reset; otherwise whatever its scene does while
        // being destroyed would land in the fresh values.
        Quit();
        ResetGameState();
        PlayerPrefs::Open(File());
        h = std::make_unique<Harness>([this](Scene& scene) {
            // Set before the scene is built, because the default steering is chosen from it during
            // the launch.
            InputFeed::SetAccelerometerPresent(m_accelerometer);
            BuildTestScene(scene, t);
            // Bare records: only their types and locks are saved state.
            world =
                scene.CreateGameObject("EnvironmentManager")->AddComponent<EnvironmentManager>();
            // The bound is inclusive since kLastEnvironment is itself an environment. Records go
            // in by enum value, which lets a test use index 0 for CITY and 1 for DESERT.
            for (int i = 0; i <= static_cast<int>(EnvironmentManager::kLastEnvironment); ++i) {
                environment e;
                e.environmentType = static_cast<EnumEnvironment>(i);
                // Saved locks are 0 or 1, so -1 marks a record that loading has not touched. A 0
                // in Locks() therefore proves that the launch wrote it.
                e.m_Locked = -1;
                world->m_Environments.push_back(e);
            }
        });
        // One frame is enough for the stored values to load. The reward record is filled later, so
        // tests that read it after a stored launch step another 0.15 s.
        h->Step();
    }
    // Each record's m_Locked by name.
    std::map<std::string, int> Locks() const {
        // Keyed by name, so expectations do not depend on list order. It needs a launch first, as
        // world is null until then.
        std::map<std::string, int> out;
        for (const environment& e : world->m_Environments)
            out[EnvironmentName(e.environmentType)] = e.m_Locked;
        return out;
    }
    // Also runs when nothing is open, as at the first Launch, so closing an already closed store
    // has to be harmless. The scene goes before the store it may still use. After this, world and
    // the pointers in t are stale until the next Launch fills them again.
    void Quit() {
        h.reset();
        PlayerPrefs::Close();
    }
    // What an earlier version of the game, or a damaged disk, left in the file.
    void Store(const std::function<void()>& writes) {
        // Call it only with no game running: it opens and closes the same process-wide store that
        // a launched game uses.
        PlayerPrefs::Open(File());
        writes();
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
    }
    // The file as the sqlite3 tool sees it, read while the game may still have it open.
    Rows FileRows() const {
        // Comes back empty when the file cannot be opened or has no prefs table, so a missing file
        // looks the same as one with no entries.
        Rows rows;
        sqlite3* db = nullptr;
        // Read-only mode does not create a missing file, so looking cannot change what is being
        // checked.
        if (sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite can hand out a handle even when opening fails, and that handle still has to
            // be closed.
            sqlite3_close(db);
            return rows;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "select key, type, value from prefs", -1, &st, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto text = [&](int col) {
                    // SQLite returns null for a NULL column, and building a std::string from null
                    // is undefined. The text is copied at once because the pointer is good only
                    // until the next step or finalize.
                    auto* s = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
                    return std::string(s ? s : "");
                };
                rows[text(0)] = {text(1), text(2)};
            }
        // If the prepare failed, st is still null, and finalizing null does nothing.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }
    void Save(enumPlayerPrefsData key) { t.prefs->SetPlayerPrefsData(key); }
    // Looked up again on each call because a launch builds the scene anew. A reference kept across
    // Launch would point at a car of the old scene.
    Car& Car0() { return *t.cars->m_CarsList[0]; }
    Car& Car1() { return *t.cars->m_CarsList[1]; }

    std::shared_ptr<ManualClock> clock;
    bool m_accelerometer = false; // whether the device launched on has one
    std::unique_ptr<Harness> h;
    TestScene t;
    EnvironmentManager* world = nullptr;

private:
    std::filesystem::path m_dir;
};

// The device decides the steering only while nothing is saved. A stored 1 gives tilt even without
// an accelerometer, and a stored 0 gives buttons even with one.
TEST_F(PrefsLaunchTest, AFreshInstallTiltsOnlyWithAnAccelerometerAndASavedModeStands) {
    const struct {
        bool accelerometer;
        std::optional<int> saved;
        enumSteeringControls steering;
    } cases[] = {
        {false, std::nullopt, enumSteeringControls::ButtonControls},
        {true, std::nullopt, enumSteeringControls::TiltControls},
        {false, 1, enumSteeringControls::TiltControls},
        {true, 0, enumSteeringControls::ButtonControls},
        {true, 3, enumSteeringControls::Steering},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.accelerometer ? "accelerometer" : "none") + ", saved " +
                     (c.saved ? std::to_string(*c.saved) : "nothing"));
        Quit();
        // Drops the previous case's entry, which would otherwise count as saved here. In the first
        // case there is no file yet, and remove simply returns false.
        std::filesystem::remove(File());
        if (c.saved) Store([&] { PlayerPrefs::SetInt("SteerControl", *c.saved); });
        m_accelerometer = c.accelerometer;
        Launch();
        EXPECT_EQ(GlobalInfo::g_SteerControl, c.steering);
        // The count must stay 0 for the unsaved cases: a default written to disk would look like
        // the player's choice at the next launch and outlive a change of device.
        EXPECT_EQ(FileRows().count("SteerControl"), c.saved ? 1u : 0u) << "a default is saved";
    }
}

TEST_F(PrefsLaunchTest, FirstRunLoadsTheDefaultsAndWritesTheRewardMomentAtOnce) {
    Launch();
    EXPECT_TRUE(GlobalInfo::g_MusicOn);
    EXPECT_TRUE(GlobalInfo::g_SoundOn);
    EXPECT_EQ(GlobalInfo::g_MusicVolume, 0.75f);
    EXPECT_EQ(GlobalInfo::g_SoundVolume, 0.75f);
    EXPECT_EQ(GlobalInfo::g_SteerControl, enumSteeringControls::ButtonControls)
        << "no accelerometer to tilt";
    EXPECT_EQ(GlobalInfo::g_AccelerationControl, enumAccelerationControls::Auto);
    EXPECT_EQ(GlobalInfo::g_Money, 250);
    EXPECT_EQ(GlobalInfo::g_Coins, 10);
    EXPECT_EQ(GlobalInfo::g_HighScore, 0);
    EXPECT_EQ(GlobalInfo::g_TotalDistanceCovered, 0.0f);
    EXPECT_EQ(GlobalInfo::g_TrafficDensity, 6);
    EXPECT_EQ(GlobalInfo::g_LastSelectedCar, 0);
    EXPECT_EQ(GlobalInfo::g_JeepTyresUnlocked, "1:0:0:0:0:0:0:0");
    EXPECT_FALSE(GlobalInfo::g_TutorialBrakeDone);
    EXPECT_FALSE(GlobalInfo::g_TutorialHornDone);
    EXPECT_EQ(GlobalInfo::g_SpeedUpgradePrice, 200) << "prices are not saved state";

    EXPECT_FALSE(Car0().m_CarLocked);
    EXPECT_TRUE(Car1().m_CarLocked);
    EXPECT_EQ(Car1().m_TyresLockedStatus, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    // The launch also has to put the car's colour on its material, not just in the record.
    EXPECT_EQ(Car1().m_BodyColor->GetColor("_NewColor"), Car1().m_Color);

    for (const char* env : {"DESERT", "GREEN_VILLAGE", "JUNGLE", "SNOWY"})
        EXPECT_EQ(PlayerPrefsManager::GetEnvironmentLocked(env), 0) << env;
    EXPECT_EQ(PlayerPrefsManager::GetEnvironmentLocked("CITY"), 1);
    EXPECT_EQ(Locks(),
              (std::map<std::string, int>{
                  {"CITY", 1}, {"DESERT", 0}, {"GREEN_VILLAGE", 0}, {"JUNGLE", 0}, {"SNOWY", 0}}));

    // The text is day:month:year, then hour:minute:second, then the count of consecutive days, so
    // 3 March 2027 at 10:20:30 with no streak gives this string.
    EXPECT_EQ(GlobalInfo::g_DailyRewardDateTime, "3:3:2027,10:20:30,0");
    const DateTimeInfo& r = GlobalInfo::g_LastRewardDateTime;
    // std::tie compares all seven fields in one expectation, in the order of the tuple beside it.
    EXPECT_EQ(
        std::tie(r.m_Day, r.m_Month, r.m_Year, r.m_Hour, r.m_Mins, r.m_Secs, r.m_ConsectiveDays),
        std::make_tuple(3, 3, 2027, 10, 20, 30, 0));
    // On disk before anything else happens, and nothing else yet.
    EXPECT_EQ(FileRows(), (Rows{{"DailyRewardTime", {"string", "3:3:2027,10:20:30,0"}}}));
}

TEST_F(PrefsLaunchTest, ASecondStartKeepsTheFirstRunsRewardMoment) {
    Launch();
    Quit();
    // Two days later, so a launch that stamped the moment again would store a text starting with
    // 5:3:2027 and fail below.
    clock->Set({2027, 3, 5, 18, 0, 0});
    Launch();
    EXPECT_EQ(FileRows().at("DailyRewardTime").value, "3:3:2027,10:20:30,0");
    EXPECT_EQ(GlobalInfo::g_DailyRewardDateTime, "3:3:2027,10:20:30,0");
    // The record itself is read when the loaded settings are applied, a moment later.
    EXPECT_EQ(GlobalInfo::g_LastRewardDateTime.m_Day, 0);
    // Long enough for the delayed step that parses the stored text into the record. Until then its
    // day is 0, although the text itself is already loaded.
    h->StepSeconds(0.15f);
    EXPECT_EQ(GlobalInfo::g_LastRewardDateTime.m_Day, 3);
    EXPECT_EQ(GlobalInfo::g_LastRewardDateTime.m_Secs, 30);
}

// The values are chosen to differ from the defaults, so a key that was not read shows up. Coins is
// stored as 0 where the default is 10: a stored zero is a value, not an absence.
TEST_F(PrefsLaunchTest, StoredValuesLoadWithTheirTypes) {
    Store([] {
        PlayerPrefs::SetInt("SoundOnOff", 0);
        PlayerPrefs::SetFloat("MusicVol", 0.3f);
        PlayerPrefs::SetInt("SteerControl", 3);
        PlayerPrefs::SetInt("AccelerateControl", 1);
        PlayerPrefs::SetInt("LastSelCar", 1);
        PlayerPrefs::SetString("OffRoadTyres", "1:1:0:0:0:0:0:0");
        PlayerPrefs::SetInt("Money", 1234);
        PlayerPrefs::SetInt("Coins", 0);
        PlayerPrefs::SetInt("HighScore", 50);
        PlayerPrefs::SetFloat("TotalDistanceCovered", 12.5f);
        PlayerPrefs::SetInt("TrafficDensity", 9);
        PlayerPrefs::SetInt("SNOWY", 1);
        PlayerPrefs::SetFloat("SoundVol", 0.4f);
        PlayerPrefs::SetString("DailyRewardTime", "1:2:2027,3:4:5,6");
        // Fields are split by colons and lists inside them by commas. The first 1 names the car,
        // the second marks it unlocked, and 70 is its top speed. The colour follows as
        // 0.5,0.5,0.5, then the tyres as 1,1, and the last field, 150, is the highest speed
        // driven.
        PlayerPrefs::SetString("CarsInfo1", "1:1:70:0:0:0.5,0.5,0.5:1,1:1:2.5:3:150");
    });
    Launch();
    EXPECT_FALSE(GlobalInfo::g_SoundOn);
    EXPECT_EQ(GlobalInfo::g_MusicVolume, 0.3f);
    EXPECT_EQ(GlobalInfo::g_SoundVolume, 0.4f);
    EXPECT_EQ(GlobalInfo::g_SteerControl, enumSteeringControls::Steering);
    EXPECT_EQ(GlobalInfo::g_AccelerationControl, enumAccelerationControls::Manual);
    EXPECT_EQ(GlobalInfo::g_LastSelectedCar, 1);
    EXPECT_EQ(GlobalInfo::g_OffroadTyresUnlocked, "1:1:0:0:0:0:0:0");
    EXPECT_EQ(GlobalInfo::g_Money, 1234);
    EXPECT_EQ(GlobalInfo::g_Coins, 0);
    EXPECT_EQ(GlobalInfo::g_HighScore, 50);
    EXPECT_EQ(GlobalInfo::g_TotalDistanceCovered, 12.5f);
    EXPECT_EQ(GlobalInfo::g_TrafficDensity, 9);
    EXPECT_EQ(PlayerPrefsManager::GetEnvironmentLocked("SNOWY"), 1);
    EXPECT_EQ(Locks()["SNOWY"], 1);
    EXPECT_EQ(GlobalInfo::g_DailyRewardDateTime, "1:2:2027,3:4:5,6");
    EXPECT_FALSE(Car1().m_CarLocked);
    EXPECT_EQ(Car1().m_Controls.m_CarMaxSpeed, 70);
    // The record lists two tyres, 1,1. The list still has eight entries, with the other six at 0.
    EXPECT_EQ(Car1().m_TyresLockedStatus, (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Car1().m_TopSpeedDriven, 150);
}

// A flag is on only when the stored number is 1, so 2, 3 and -1 all read as off, not as true in
// the C sense. The single TutorialDone entry sets both tutorial flags.
TEST_F(PrefsLaunchTest, BooleansAreOnOnlyForExactlyOne) {
    struct Case {
        int music, tutorial;
        bool musicOn, tutorialsDone;
    } cases[] = {
        {1, 1, true, true}, {2, 2, false, false}, {0, 0, false, false}, {-1, 3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.music);
        Quit();
        // Both keys are overwritten in each case, so the file can stay. The game was quit above
        // because Store opens the same file itself.
        Store([&] {
            PlayerPrefs::SetInt("MusicOnOff", c.music);
            PlayerPrefs::SetInt("TutorialDone", c.tutorial);
        });
        Launch();
        EXPECT_EQ(GlobalInfo::g_MusicOn, c.musicOn);
        EXPECT_EQ(GlobalInfo::g_TutorialBrakeDone, c.tutorialsDone);
        EXPECT_EQ(GlobalInfo::g_TutorialHornDone, c.tutorialsDone);
    }
}

TEST_F(PrefsLaunchTest, OnlyTheHornTutorialIsSavedSoABrakeOnlyPlayerSeesBothAgain) {
    Launch();
    GlobalInfo::g_TutorialBrakeDone = true;
    // Brake is done but horn is not, so the entry saved here does not read back as done, and the
    // launch that follows clears the brake flag as well.
    Save(enumPlayerPrefsData::TutorialDone);
    Launch();
    EXPECT_FALSE(GlobalInfo::g_TutorialBrakeDone);
    EXPECT_FALSE(GlobalInfo::g_TutorialHornDone);

    // Only the horn flag is set by hand. After the next launch the brake flag is true too, which
    // shows that it is derived from the same entry.
    GlobalInfo::g_TutorialHornDone = true;
    Save(enumPlayerPrefsData::TutorialDone);
    Launch();
    EXPECT_TRUE(GlobalInfo::g_TutorialBrakeDone);
    EXPECT_TRUE(GlobalInfo::g_TutorialHornDone);
}

TEST_F(PrefsLaunchTest, WhatIsSavedComesBackNextLaunch) {
    Launch();
    GlobalInfo::g_MusicOn = false;
    GlobalInfo::g_SoundVolume = 0.1f;
    GlobalInfo::g_SteerControl = enumSteeringControls::ButtonControls;
    GlobalInfo::g_AccelerationControl = enumAccelerationControls::Manual;
    GlobalInfo::g_Money = 4321;
    GlobalInfo::g_Coins = 3;
    GlobalInfo::g_HighScore = 77;
    // One third has no finite decimal or binary form, and it is compared exactly below. The stored
    // text must therefore carry enough digits to give back the same float; 0.333333 would not.
    GlobalInfo::g_TotalDistanceCovered = 1.0f / 3.0f;
    GlobalInfo::g_TrafficDensity = 4;
    // The fields run day, month, year, hour, minutes, seconds, consecutive days, so this is 4
    // March 2027 at 10:20:30 with a streak of 3.
    GlobalInfo::g_LastRewardDateTime = {4, 3, 2027, 10, 20, 30, 3};
    // Must come before the saves: CarsInfo writes the selected car's record and LastSelCar its
    // place in the list, and both are expected to be car 1 after the relaunch.
    t.cars->m_selectedCar = t.cars->m_CarsList[1];
    Car1().m_CarLocked = false;
    // The colour is changed on the material alone, yet it is expected in m_Color after the
    // relaunch, so the saved record must take it from the material. Quarters are exact in binary,
    // which allows an exact comparison.
    Car1().m_BodyColor->SetColor("_Color", Color(0.25f, 0.5f, 0.75f, 1));
    Car1().m_Milleage = 9.75f;
    using K = enumPlayerPrefsData;
    for (K key : {K::MusicOnOff, K::SoundVol, K::SteerControl, K::AccelerateControl, K::Money,
                  K::Coins, K::HighScore, K::TotalDistanceCovered, K::TrafficDensity,
                  K::DailyRewardTime, K::CarsInfo, K::LastSelCar})
        Save(key);

    Launch();
    h->StepSeconds(0.15f);
    EXPECT_FALSE(GlobalInfo::g_MusicOn);
    EXPECT_EQ(GlobalInfo::g_SoundVolume, 0.1f);
    EXPECT_EQ(GlobalInfo::g_SteerControl, enumSteeringControls::ButtonControls);
    EXPECT_EQ(GlobalInfo::g_AccelerationControl, enumAccelerationControls::Manual);
    EXPECT_EQ(GlobalInfo::g_Money, 4321);
    EXPECT_EQ(GlobalInfo::g_Coins, 3);
    EXPECT_EQ(GlobalInfo::g_HighScore, 77);
    EXPECT_EQ(GlobalInfo::g_TotalDistanceCovered, 1.0f / 3.0f);
    EXPECT_EQ(GlobalInfo::g_TrafficDensity, 4);
    EXPECT_EQ(GlobalInfo::g_LastRewardDateTime.m_ConsectiveDays, 3);
    EXPECT_EQ(GlobalInfo::g_LastRewardDateTime.m_Day, 4);
    EXPECT_EQ(GlobalInfo::g_LastSelectedCar, 1);
    EXPECT_FALSE(Car1().m_CarLocked);
    EXPECT_EQ(Car1().m_Color, Color(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(Car1().m_Milleage, 9.75f);
}

TEST_F(PrefsLaunchTest, SavingTheCarRecordWritesOnlyTheSelectedCar) {
    // Car 1 starts from a known record, so any rewrite of it would show in the text compared
    // below.
    Store([] { PlayerPrefs::SetString("CarsInfo1", "1:0:0:0:0:1,1,1:1:0:0:0:0"); });
    Launch();
    Car0().m_Milleage = 4.5f;
    Car1().m_Milleage = 8; // not selected: stays as last saved
    Save(enumPlayerPrefsData::CarsInfo);

    Rows rows = FileRows();
    EXPECT_EQ(rows.at("CarsInfo0").value, t.prefs->SetCarInfoinPlayerPrefs(0));
    // The colons on both sides pin 4.5 down as a whole field, so that 14.5 or 4.55 would not
    // match.
    EXPECT_NE(rows.at("CarsInfo0").value.find(":4.5:"), std::string::npos);
    EXPECT_EQ(rows.at("CarsInfo1").value, "1:0:0:0:0:1,1,1:1:0:0:0:0");
    EXPECT_EQ(rows.size(), 3u) << "CarsInfo0, CarsInfo1 and DailyRewardTime";
}

TEST_F(PrefsLaunchTest, EverySaveReachesTheFileAndAllWritesNothing) {
    Launch();
    // The baseline is whatever the launch itself wrote, so the comparison below checks only what
    // saving with ALL adds or changes.
    const Rows firstRun = FileRows();
    GlobalInfo::g_Money = 999;
    Save(enumPlayerPrefsData::ALL);
    EXPECT_EQ(FileRows(), firstRun);

    GlobalInfo::g_MusicVolume = 0.5f;
    Save(enumPlayerPrefsData::MusicVol);
    // Read straight after the call, without quitting, so the save must already have reached the
    // file and not wait for exit.
    EXPECT_EQ(FileRows().at("MusicVol"), (Row{"float", "0.5"}));
    // Money has been 999 in memory all along; saving another key must not carry it to disk.
    EXPECT_EQ(FileRows().count("Money"), 0u);

    // The tyre keys only ever hold the start, whatever memory says.
    using K = enumPlayerPrefsData;
    // Both texts differ from the starting one, so a save that copied them from memory would fail
    // below.
    GlobalInfo::g_SedanTyresUnlocked = "1:1:1:1:1:1:1:1";
    GlobalInfo::g_HatchBackTyresUnlocked = "0";
    for (K key : {K::SedanTyres, K::JeepTyres, K::HatchBackTyres, K::OffRoadTyres})
        Save(key);
    const Rows rows = FileRows();
    for (const char* key : {"SedanTyres", "JeepTyres", "HatchBackTyres", "OffRoadTyres"})
        EXPECT_EQ(rows.at(key), (Row{"string", "1:0:0:0:0:0:0:0"})) << key;
}

TEST_F(PrefsLaunchTest, DamagedEntriesLoseOnlyThemselves) {
    Store([] {
        PlayerPrefs::SetString("CarsInfo0", "9:1:70"); // names no car
        // A record cut short after its third field: the unlocking and the top speed of 70 are
        // still taken.
        PlayerPrefs::SetString("CarsInfo1", "1:1:70");
        PlayerPrefs::SetString("DailyRewardTime", "3:3");
        PlayerPrefs::SetFloat("Money", 12.0f); // another type reads as absent
        PlayerPrefs::SetInt("HighScore", 40);
    });
    // Capturing starts after the seeding, so only what the launch prints is counted, one notice to
    // a line.
    testing::internal::CaptureStderr();
    Launch();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    EXPECT_EQ(Car0().m_Controls.m_CarMaxSpeed, 50);
    EXPECT_FALSE(Car0().m_CarLocked) << "its configured state stays";
    EXPECT_FALSE(Car1().m_CarLocked);
    EXPECT_EQ(Car1().m_Controls.m_CarMaxSpeed, 70);
    EXPECT_EQ(GlobalInfo::g_Money, 250);
    EXPECT_EQ(GlobalInfo::g_HighScore, 40);
    h->StepSeconds(0.15f);
    // From the text 3:3 the day can still be read, while the year has no field and stays 0.
    EXPECT_EQ(GlobalInfo::g_LastRewardDateTime.m_Day, 3);
    EXPECT_EQ(GlobalInfo::g_LastRewardDateTime.m_Year, 0);
}

// Only what the record holds is written, under each environment's name, and read back so.
TEST_F(PrefsLaunchTest, EnvironmentLocksSaveUnderTheirNamesAndLoadBack) {
    Launch();
    // The opposite of a new player's: what was saved wins over the defaults.
    world->m_Environments[0].m_Locked = 0; // CITY
    // Index 1 is DESERT only because Launch adds the records in enum order.
    world->m_Environments[1].m_Locked = 1; // DESERT
    // One save covers the whole list, so the new locks of CITY and DESERT both have to survive the
    // launch.
    t.prefs->SetPlayerPrefsData(enumPlayerPrefsData::EnvironmentLockedStatus);
    Launch();
    EXPECT_EQ(Locks(),
              (std::map<std::string, int>{
                  {"CITY", 0}, {"DESERT", 1}, {"GREEN_VILLAGE", 0}, {"JUNGLE", 0}, {"SNOWY", 0}}));
}
// Each entry stores one value and says what must be in memory after a launch. A value outside its
// range gives the default and is not clamped: a traffic density of 1000 becomes 6, while 40 is
// accepted as it is.
TEST_F(PrefsLaunchTest, ValuesLoadWithinTheirRangesAndOutOfThemAsTheirDefaultsWithOneNotice) {
    const float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        // Also the text looked for in the notice, which is why one entry reads "CarsInfo1 top
        // speed" and not just the stored key.
        const char* key;
        // Decides the count of notices too: exactly one line when true, none when the value is at
        // the edge of its range but valid.
        bool damaged;
        std::function<void()> store;
        std::function<void()> expect;
    } cases[] = {
        {"Money", true, [] { PlayerPrefs::SetInt("Money", -5); },
         [] { EXPECT_EQ(GlobalInfo::g_Money, 250); }},
        {"Money", false, [] { PlayerPrefs::SetInt("Money", 2147483647); },
         [] { EXPECT_EQ(GlobalInfo::g_Money, 2147483647); }},
        {"Coins", true, [] { PlayerPrefs::SetInt("Coins", -3); },
         [] { EXPECT_EQ(GlobalInfo::g_Coins, 10); }},
        {"Coins", false, [] { PlayerPrefs::SetInt("Coins", 0); },
         [] { EXPECT_EQ(GlobalInfo::g_Coins, 0); }},
        {"HighScore", true, [] { PlayerPrefs::SetInt("HighScore", -1); },
         [] { EXPECT_EQ(GlobalInfo::g_HighScore, 0); }},
        {"TotalDistanceCovered", true,
         [] { PlayerPrefs::SetFloat("TotalDistanceCovered", -100.0f); },
         [] { EXPECT_EQ(GlobalInfo::g_TotalDistanceCovered, 0.0f); }},
        {"TotalDistanceCovered", true, [] { PlayerPrefs::SetFloat("TotalDistanceCovered", 1e30f); },
         [] { EXPECT_EQ(GlobalInfo::g_TotalDistanceCovered, 0.0f); }},
        {"TotalDistanceCovered", true, [=] { PlayerPrefs::SetFloat("TotalDistanceCovered", kInf); },
         [] { EXPECT_EQ(GlobalInfo::g_TotalDistanceCovered, 0.0f); }},
        {"TotalDistanceCovered", false, [] { PlayerPrefs::SetFloat("TotalDistanceCovered", 1e7f); },
         [] { EXPECT_EQ(GlobalInfo::g_TotalDistanceCovered, 1e7f); }},
        {"MusicVol", true, [] { PlayerPrefs::SetFloat("MusicVol", 1.5f); },
         [] { EXPECT_EQ(GlobalInfo::g_MusicVolume, 0.75f); }},
        {"MusicVol", false, [] { PlayerPrefs::SetFloat("MusicVol", 0.0f); },
         [] { EXPECT_EQ(GlobalInfo::g_MusicVolume, 0.0f); }},
        {"SoundVol", true, [=] { PlayerPrefs::SetFloat("SoundVol", -kInf); },
         [] { EXPECT_EQ(GlobalInfo::g_SoundVolume, 0.75f); }},
        {"SoundVol", false, [] { PlayerPrefs::SetFloat("SoundVol", 1.0f); },
         [] { EXPECT_EQ(GlobalInfo::g_SoundVolume, 1.0f); }},
        // The launch has no accelerometer: a fresh install steers with the buttons.
        {"SteerControl", true, [] { PlayerPrefs::SetInt("SteerControl", 7); },
         [] { EXPECT_EQ(GlobalInfo::g_SteerControl, enumSteeringControls::ButtonControls); }},
        {"AccelerateControl", true, [] { PlayerPrefs::SetInt("AccelerateControl", -1); },
         [] { EXPECT_EQ(GlobalInfo::g_AccelerationControl, enumAccelerationControls::Auto); }},
        {"TrafficDensity", true, [] { PlayerPrefs::SetInt("TrafficDensity", 1000); },
         [] { EXPECT_EQ(GlobalInfo::g_TrafficDensity, 6); }},
        {"TrafficDensity", false, [] { PlayerPrefs::SetInt("TrafficDensity", 40); },
         [] { EXPECT_EQ(GlobalInfo::g_TrafficDensity, 40); }},
        // Two cars: 0 and 1.
        {"LastSelCar", true, [] { PlayerPrefs::SetInt("LastSelCar", 2); },
         [] { EXPECT_EQ(GlobalInfo::g_LastSelectedCar, 0); }},
        {"LastSelCar", false, [] { PlayerPrefs::SetInt("LastSelCar", 1); },
         [] { EXPECT_EQ(GlobalInfo::g_LastSelectedCar, 1); }},
        {"SNOWY", true, [] { PlayerPrefs::SetInt("SNOWY", 7); },
         [this] { EXPECT_EQ(Locks()["SNOWY"], 0); }},
        {"CITY", true, [] { PlayerPrefs::SetInt("CITY", -1); },
         [this] { EXPECT_EQ(Locks()["CITY"], 1); }},
        // The second car is configured at 60 m/s and upgrades to 70, handling to 4.
        {"CarsInfo1 top speed", true, [] { PlayerPrefs::SetString("CarsInfo1", "1:1:999999999"); },
         [this] {
             // 999999999 is above the upgrade limit of 70, and the car falls back to its
             // configured 60, not to the limit.
             EXPECT_EQ(Car1().m_Controls.m_CarMaxSpeed, 60);
             EXPECT_FALSE(Car1().m_CarLocked) << "the rest of the record is kept";
         }},
        {"CarsInfo1", false, [] { PlayerPrefs::SetString("CarsInfo1", "1:1:70:4"); },
         [this] {
             // 70 and 4 are the highest values that upgrades reach, so the limits themselves must
             // be accepted.
             EXPECT_EQ(Car1().m_Controls.m_CarMaxSpeed, 70);
             EXPECT_EQ(Car1().m_Controls.TurnLimit, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.damaged ? " damaged" : " at its edge"));
        Quit();
        // Each case starts from an empty store, otherwise the previous case's damaged value would
        // add a second notice.
        std::filesystem::remove_all(File());
        Store([&] {
            c.store();
            // Writes 40 only if the case has not stored a high score itself. For the HighScore
            // case GetInt returns -1 and that is written back, so the damage stays. MusicVol below
            // works the same way.
            PlayerPrefs::SetInt("HighScore", PlayerPrefs::GetInt("HighScore", 40));
            PlayerPrefs::SetFloat("MusicVol", PlayerPrefs::GetFloat("MusicVol", 0.5f));
        });
        testing::internal::CaptureStderr();
        Launch();
        const std::string err = testing::internal::GetCapturedStderr();
        // Has to run before the next Quit, since some of these checks read the environments and
        // cars of this launch.
        c.expect();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.damaged ? 1 : 0) << err;
        if (c.damaged) {
            EXPECT_NE(err.find(c.key), std::string::npos) << err;
        }
        // The rest of the store is kept.
        if (std::string(c.key) != "HighScore") {
            EXPECT_EQ(GlobalInfo::g_HighScore, 40);
        }
        // 0.5 against the default of 0.75 tells a kept entry from a reset one.
        if (std::string(c.key) != "MusicVol") {
            EXPECT_EQ(GlobalInfo::g_MusicVolume, 0.5f);
        }
    }
}
} // namespace

// A session on a store whose lifetime distance is infinite: it plays from 0 and its summary is
// JSON ("inf" is not a JSON number).
TEST(DamagedStoreSessionTest, AnInfiniteDistanceReadsAsNoneAndTheSummaryStaysJson) {
    // The process id keeps the folder apart from that of another test process. It is removed first
    // and left for PlayerPrefs::Open to create.
    const std::string dir = testing::TempDir() + "/lanerush-infinite-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    PlayerPrefs::Open(dir + "/prefs.sqlite3");
    PlayerPrefs::SetFloat("TotalDistanceCovered", std::numeric_limits<float>::infinity());
    PlayerPrefs::SetInt("Money", 777);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The session opens the same file through --data-dir, so the seeding store is saved and closed
    // before it starts.
    PlayerPrefs::Close();

    const GameResult r = RunGame(
        {"--headless", "--autopilot", "--frames", "5", "--summary", "json", "--data-dir", dir});
    // Deleted before the first assertion, which would end the test on failure and leave the folder
    // behind.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"total_distance_km\": 0,"), std::string::npos) << r.out;
    // Money shows that the session really read this store and that the bad distance did not cost
    // the other entries.
    EXPECT_NE(r.out.find("\"money\": 777,"), std::string::npos) << r.out;
    // Searches the whole output, so an infinity in any other field of the summary, such as one
    // computed from the distance, fails as well.
    EXPECT_EQ(r.out.find("inf"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The notice must give both the key and the value that was refused.
    EXPECT_NE(r.err.find("TotalDistanceCovered inf"), std::string::npos) << r.err;
}
