// The session player in the garage, on the real screens: it buys the best car its cash buys,
// otherwise keeps its own, and spends what it can spare on its car now and then.
#include "persistence/player_prefs_manager.hpp"
#include "platform/backends/sqlite/sqlite_leaderboard_store.hpp"
#include "platform/paths.hpp"
#include "platform/prefs.hpp"
#include "scene/content.hpp"
#include "services/service_settings.hpp"
#include "support/run_game.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SessionGarageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("lanerush-garage-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Data() const { return (m_dir / "data").string(); }

    // Saves that hold this much cash, as a player who has earned it.
    void SaveMoney(int money) {
        ScopedDataDir data(Data());
        PlayerPrefs::Open();
        PlayerPrefs::SetInt(PlayerPrefsKey(enumPlayerPrefsData::Money), money);
        PlayerPrefs::Save();
        PlayerPrefs::Close();
    }

    std::string Saved(const std::string& key) {
        ScopedDataDir data(Data());
        PlayerPrefs::Open();
        const std::string value = PlayerPrefs::GetString(key);
        PlayerPrefs::Close();
        return value;
    }

    // The session's report: one row per run, the header left out.
    std::vector<std::vector<std::string>> Session(int seconds, int seed) {
        const std::string report = (m_dir / "runs.csv").string();
        const GameResult r =
            RunGame({"--headless", "--autopilot", "--sim-seconds", std::to_string(seconds),
                     "--seed", std::to_string(seed), "--data-dir", Data(), "--report", report});
        EXPECT_EQ(r.code, 0) << r.err;
        std::ifstream in(report);
        std::vector<std::vector<std::string>> rows;
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::vector<std::string> fields;
            std::istringstream row(line);
            for (std::string f; std::getline(row, f, ',');)
                fields.push_back(f);
            rows.push_back(fields);
        }
        return rows;
    }

    fs::path m_dir;
};

// Fields of a saved car record: index:bought:speed:handling:brakes:...
std::vector<std::string> RecordFields(const std::string& record) {
    std::vector<std::string> fields;
    std::istringstream in(record);
    for (std::string f; std::getline(in, f, ':');)
        fields.push_back(f);
    return fields;
}

} // namespace

TEST_F(SessionGarageTest, BuysTheBestCarItHoldsMoreCashThanOtherwiseDrivesItsOwn) {
    // The garage's first cars: Velora (owned), Pixie 1800, Torvik 3500.
    struct Case {
        int money;
        const char* drives;
        int left; // cash before the first run pays
    } cases[] = {
        {250, "Velora", 250},
        {3500, "Pixie", 1700}, // exactly Torvik's price does not buy it
        {3501, "Torvik", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        fs::remove_all(Data());
        SaveMoney(c.money);
        const auto rows = Session(150, 3);
        ASSERT_FALSE(rows.empty()) << "no run ended";
        ASSERT_EQ(rows[0].size(), 7u);
        EXPECT_EQ(rows[0][2], c.drives);
        EXPECT_EQ(std::stoi(rows[0][6]) - std::stoi(rows[0][5]), c.left);
    }
}

TEST_F(SessionGarageTest, WithTheDearestCarOwnedSpareCashGoesOnUpgradesOrTyres) {
    SaveMoney(100000);
    // The first visit buys the dearest car.
    ASSERT_FALSE(Session(100, 5).empty());
    const std::vector<CarContent> cars = LoadGameContent(DefaultContentDir()).cars;
    size_t dearest = 0;
    for (size_t i = 0; i < cars.size(); ++i)
        if (cars[i].price > cars[dearest].price) dearest = i;
    const std::string key =
        std::string(PlayerPrefsKey(enumPlayerPrefsData::CarsInfo)) + std::to_string(dearest);
    const std::vector<std::string> bought = RecordFields(Saved(key));
    ASSERT_GE(bought.size(), 7u) << Saved(key);
    ASSERT_EQ(bought[1], "1") << "the dearest car was not bought";

    // The next visit spends on it: a faster, better handling or better braking car, or tyres.
    Session(60, 6);
    const std::vector<std::string> later = RecordFields(Saved(key));
    ASSERT_GE(later.size(), 7u);
    const bool upgraded = later[2] != bought[2] || later[3] != bought[3] || later[4] != bought[4] ||
                          later[6] != bought[6];
    EXPECT_TRUE(upgraded) << Saved(key);
}

// A driver who signed in on an earlier launch: a whole session without a window posts its new
// high scores under that name.
TEST_F(SessionGarageTest, ADriverSignedInBeforePostsTheSessionsHighScores) {
    SaveMoney(0); // the saves' file exists, as after any earlier launch
    std::string prefs;
    {
        ScopedDataDir data(Data());
        prefs = Paths::PrefsFile();
    }
    const SqliteLeaderboardStore store(prefs);
    std::string error;
    ASSERT_TRUE(store.SaveProfileName("Tess", error)) << error;
    const auto rows = Session(240, 4);
    ASSERT_FALSE(rows.empty()) << "no run was driven";
    std::vector<LeaderboardEntry> board;
    ASSERT_TRUE(store.Top(ServiceSettings{}.leaderboardId, 20, board, error)) << error;
    ASSERT_FALSE(board.empty()) << "no high score was posted";
    for (const LeaderboardEntry& e : board)
        EXPECT_EQ(e.player, "Tess");
    ScopedDataDir data(Data());
    PlayerPrefs::Open();
    EXPECT_EQ(board.front().score, PlayerPrefs::GetInt("HighScore", -1)) << "the best run is there";
    PlayerPrefs::Close();
}
