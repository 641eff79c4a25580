// The session player in the garage, on the real screens: it buys the best car its cash buys,
// otherwise keeps its own.
#include "persistence/player_prefs_manager.hpp"
#include "platform/paths.hpp"
#include "platform/prefs.hpp"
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
