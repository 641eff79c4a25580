// The process-wide state, and saving single keys of it through the preferences manager.
#include "support/test_scene.hpp"

#include "platform/paths.hpp"
#include "platform/prefs.hpp"
#include "platform/render.hpp"

#include <sqlite3.h>

#include <filesystem>

#include <unistd.h>

namespace {

// The reset comes first because other tests in the process may have changed these statics. The
// default reward text ends after the clock time, with no streak part.
TEST(GlobalInfoTest, ClassLoadValuesAreTheEconomyAndDefaultSettings) {
    GlobalInfo::ResetToClassLoadValues();
    EXPECT_EQ(GlobalInfo::g_Money, 5000);
    EXPECT_EQ(GlobalInfo::g_TrafficDensity, 10);
    EXPECT_EQ(GlobalInfo::g_SpeedUpgradePrice, 200);
    EXPECT_EQ(GlobalInfo::g_ContinueUsingCashPrice, 200);
    EXPECT_EQ(GlobalInfo::g_PlayAgainCounter, 2);
    EXPECT_EQ(GlobalInfo::g_SteerControl, enumSteeringControls::TiltControls);
    EXPECT_EQ(GlobalInfo::g_AccelerationControl, enumAccelerationControls::Manual);
    EXPECT_EQ(GlobalInfo::g_DailyRewardDateTime, "0:0:0,0:0:0");
    EXPECT_EQ(GlobalInfo::g_LastRewardDateTime.m_Year, 0);
}

// The reset must write into the existing record rather than replace it, so a pointer taken earlier
// stays valid and sees the count go from 3 to 0.
TEST(GlobalInfoTest, TheRewardRecordIsChangedInPlace) {
    DateTimeInfo* record = &GlobalInfo::g_LastRewardDateTime;
    GlobalInfo::g_LastRewardDateTime.m_ConsectiveDays = 3;
    GlobalInfo::ResetToClassLoadValues();
    EXPECT_EQ(&GlobalInfo::g_LastRewardDateTime, record);
    EXPECT_EQ(record->m_ConsectiveDays, 0);
}

class SaveKeyTest : public TestSceneTest {};

// Switches are stored as 0 or 1 and enum values as their numbers, so Steering is kept as 3 and
// Auto as 0. Renumbering an enum would change the meaning of existing saves.
TEST_F(SaveKeyTest, KeysAreMemberNamesAndValuesTheirStoredForm) {
    GlobalInfo::g_MusicOn = false;
    GlobalInfo::g_SoundOn = true;
    GlobalInfo::g_TutorialHornDone = true;
    GlobalInfo::g_SteerControl = enumSteeringControls::Steering;
    GlobalInfo::g_AccelerationControl = enumAccelerationControls::Auto;
    GlobalInfo::g_SoundVolume = 0.25f;
    GlobalInfo::g_TotalDistanceCovered = 12.5f;
    GlobalInfo::g_Money = 777;
    GlobalInfo::g_SedanTyresUnlocked = "1:1:1:0:0:0:0:0"; // never saved from memory
    GlobalInfo::g_LastRewardDateTime = {3, 1, 2027, 9, 5, 7, 2};
    using K = enumPlayerPrefsData;
    for (K key : {K::MusicOnOff, K::SoundOnOff, K::TutorialDone, K::SteerControl,
                  K::AccelerateControl, K::SoundVol, K::TotalDistanceCovered, K::Money,
                  K::SedanTyres, K::DailyRewardTime, K::LastSelCar})
        t.prefs->SetPlayerPrefsData(key);

    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("MusicOnOff", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SoundOnOff", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TutorialDone", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SteerControl", -1), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("AccelerateControl", -1), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundVol", -1), 0.25f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TotalDistanceCovered", -1), 12.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("Money", -1), 777);
    EXPECT_EQ(PlayerPrefs::GetString("SedanTyres"), "1:0:0:0:0:0:0:0");
    EXPECT_EQ(PlayerPrefs::GetString("DailyRewardTime"), "3:1:2027,9:5:7,2");
    EXPECT_EQ(PlayerPrefs::GetInt("LastSelCar", -1), 0);
}

// Colons separate the eleven fields, and commas separate the values inside the paint and tyre
// fields. The second field is the reverse of m_CarLocked, so an unlocked car is saved as 1.
TEST_F(SaveKeyTest, CarRecordHoldsElevenFieldsWithPaintFromTheMaterial) {
    Car& c = car();
    c.m_CarLocked = false;
    c.m_Controls.m_CarMaxSpeed = 60;
    c.m_Controls.TurnLimit = 2.5f;
    c.m_Controls.m_BreakDeccleration = 12;
    // Three channels are saved, so the alpha of 0.3 does not appear in the record.
    c.m_BodyColor->SetColor("_Color", Color(1, 0.5f, 0.25f, 0.3f));
    // Eight entries are set here and the saved list has eleven, so three zeros are added at the
    // end.
    c.m_TyresLockedStatus = {1, 1, 0, 0, 0, 0, 0, 0};
    c.m_selectedTyreInd = 1;
    c.m_Milleage = 35.5f;
    c.m_CloseCalls = 14;
    c.m_TopSpeedDriven = 187.25f;
    // Tyre styles the car does not have are saved as not bought.
    EXPECT_EQ(t.prefs->SetCarInfoinPlayerPrefs(0),
              "0:1:60:2.5:12:1,0.5,0.25:1,1,0,0,0,0,0,0,0,0,0:1:35.5:14:187.25");
    EXPECT_EQ(t.prefs->SetCarInfoinPlayerPrefs(7), "");
}

// Saving one key must commit it without a separate PlayerPrefs::Save(). A second connection sees
// only committed data, so the file is read through one while the preferences are still open.
TEST_F(SaveKeyTest, EverySaveReachesTheFileAtOnce) {
    // The process id keeps test processes running at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lanerush-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    PlayerPrefs::Open((dir / "prefs.sqlite3").string());
    GlobalInfo::g_Money = 321;
    t.prefs->SetPlayerPrefsData(enumPlayerPrefsData::Money);
    t.prefs->SetPlayerPrefsData(enumPlayerPrefsData::ALL); // writes nothing more

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select key, value from prefs", -1, &st, nullptr);
    std::vector<std::pair<std::string, int>> rows;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                          sqlite3_column_int(st, 1));
    // SQLite refuses to close a connection that still has an unfinalized statement, so this comes
    // first.
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The whole table is compared, so an extra key written by ALL would fail the test too.
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{{"Money", 321}}));
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

} // namespace
