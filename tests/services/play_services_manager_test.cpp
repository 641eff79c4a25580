// Sign-in, score posting and the leaderboard screen, on the local game services with their
// SQLite file in a test folder.
#include "platform/sdk/game_services_board.hpp"
#include "platform/backends/local/local_game_services.hpp"
#include "platform/backends/sqlite/sqlite_leaderboard_store.hpp"
#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"
#include "services/play_services_manager.hpp"
#include "support/test_scene.hpp"

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {
// Runs the controller on the real local services and their database file, with the tests acting as
// the player through the shared GameServicesBoard. The controller signs in when the scene starts,
// so SetUp ends with a name panel waiting for an answer.
class PlayServicesTest : public TestSceneTest {
protected:
    void SetUp() override {
        // A folder of this test's own: ctest runs the cases in parallel processes.
        m_dir = testing::TempDir() + "/lanerush-play-services-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        sdk = std::make_unique<LocalGameServices>([this] { return m_dir + "/prefs.sqlite3"; });
        Sdks::SetGameServices(sdk.get());
        TestSceneTest::SetUp();
        StartServices();
    }
    void TearDown() override {
        TestSceneTest::TearDown();
        MainThreadQueue::Get().Clear();
        Sdks::SetGameServices(nullptr);
        sdk.reset();
        // Removed last, once the services that work on the file inside it are gone.
        std::filesystem::remove_all(m_dir);
    }
    // Also used to imitate a later launch; the previous manager must then be destroyed, and a
    // frame run, beforehand. The board id is set before the first frame and matches the one Top
    // reads.
    void StartServices() {
        services =
            h->scene().CreateGameObject("PlayServicesManager")->AddComponent<PlayServicesManager>();
        services->m_LeaderBoardId = "best";
        Step();
    }
    // Passing nullopt is the player declining. A failed ASSERT leaves this helper only, and the
    // calling test goes on.
    void Answer(std::optional<std::string> name) {
        ASSERT_TRUE(board().nameWanted()) << "no sign-in panel to answer";
        board().AnswerName(std::move(name));
        Step();
    }
    // Reads through a separate store on the same file, so it sees what was written to disk and not
    // what the services or the board hold in memory.
    std::vector<LeaderboardEntry> Top() {
        std::vector<LeaderboardEntry> rows;
        std::string error;
        EXPECT_TRUE(SqliteLeaderboardStore(m_dir + "/prefs.sqlite3").Top("best", 10, rows, error))
            << error;
        return rows;
    }
    static GameServicesBoard& board() { return GameServicesBoard::Get(); }

    std::string m_dir;
    std::unique_ptr<LocalGameServices> sdk;
    PlayServicesManager* services = nullptr;
};
} // namespace

TEST_F(PlayServicesTest, FirstSignInAsksForANameOnceAndLaterOnesAreSilent) {
    EXPECT_TRUE(board().nameWanted()) << "the scene start did not sign in";
    EXPECT_FALSE(GlobalInfo::g_IsGameServicesSignedIn);
    Answer("Swift Falcon");
    EXPECT_TRUE(GlobalInfo::g_IsGameServicesSignedIn);

    // Another launch: the saved profile signs in without a panel.
    GlobalInfo::g_IsGameServicesSignedIn = false;
    sdk = std::make_unique<LocalGameServices>([this] { return m_dir + "/prefs.sqlite3"; });
    Sdks::SetGameServices(sdk.get());
    Destroy(services->gameObject());
    Step();
    StartServices();
    Step(); // the answer reaches the game on the next frame
    EXPECT_FALSE(board().nameWanted());
    EXPECT_TRUE(GlobalInfo::g_IsGameServicesSignedIn);
}

// A picture run may not ask: it stays signed out without a panel, but a saved driver still
// signs in.
TEST_F(PlayServicesTest, ASessionThatMayNotAskSignsInOnlyWithASavedDriver) {
    // Imitates a new launch: new services and a new manager, but the same folder, so a saved name
    // carries over. mayAsk decides whether the services may open the name panel.
    const auto relaunch = [this](bool mayAsk) {
        GlobalInfo::g_IsGameServicesSignedIn = false;
        Destroy(services->gameObject());
        Step();
        sdk = std::make_unique<LocalGameServices>([this] { return m_dir + "/prefs.sqlite3"; },
                                                  mayAsk);
        Sdks::SetGameServices(sdk.get());
        StartServices();
        Step();
    };
    // Declining saves no name, so the launch that follows has no driver to sign in with.
    Answer(std::nullopt);
    relaunch(false);
    EXPECT_FALSE(board().nameWanted());
    EXPECT_FALSE(GlobalInfo::g_IsGameServicesSignedIn);
    services->ShowLeaderBoard();
    EXPECT_FALSE(board().nameWanted()) << "the leaderboard button asked all the same";

    // A launch that may ask is needed to get a name saved; the one after it then signs in without
    // asking.
    relaunch(true);
    Answer("Blue Heron");
    relaunch(false);
    EXPECT_TRUE(GlobalInfo::g_IsGameServicesSignedIn);
}

TEST_F(PlayServicesTest, SayingNoLeavesThePlayerSignedOutAndTheirScoresUnposted) {
    Answer(std::nullopt);
    EXPECT_FALSE(GlobalInfo::g_IsGameServicesSignedIn);
    // Dropped rather than kept for later: 40 must not turn up in the table after the sign-in
    // below.
    services->SetHighScoreToLeaderBoard(40);

    // Signing in later does not post what was made meanwhile.
    services->ShowLeaderBoard();
    Answer("Night Comet");
    ASSERT_TRUE(GlobalInfo::g_IsGameServicesSignedIn);
    EXPECT_TRUE(Top().empty());
    services->SetHighScoreToLeaderBoard(55);
    const auto rows = Top();
    // 55 is the only row, under the name given at the second panel.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 55);
    EXPECT_EQ(rows[0].player, "Night Comet");
}

TEST_F(PlayServicesTest, LeaderboardButtonSignsInInsteadOfShowingWhileSignedOut) {
    // Turns down the panel from the scene start, so the panel seen next was opened by the button.
    Answer(std::nullopt);
    services->ShowLeaderBoard();
    EXPECT_TRUE(board().nameWanted());
    EXPECT_FALSE(board().leaderboardShown);
    Answer("Red Fox");
    EXPECT_FALSE(board().leaderboardShown) << "the screen opened after signing in";
    // Signing in and opening the screen take separate presses; the first press is used up by the
    // sign-in.
    services->ShowLeaderBoard();
    EXPECT_TRUE(board().leaderboardShown);
    EXPECT_EQ(board().player, "Red Fox");
}

TEST_F(PlayServicesTest, LeaderboardListsTheBestRunsFirstWithTheirCarAndPlace) {
    Answer("Iron Wolf");
    // Posted out of order, so 90, 45, 12 can only come from ranking by score and not from the
    // order of arrival.
    for (int score : {12, 90, 45})
        services->SetHighScoreToLeaderBoard(score);
    services->ShowLeaderBoard();
    ASSERT_EQ(board().rows.size(), 3u);
    EXPECT_EQ(board().rows[0].score, 90);
    EXPECT_EQ(board().rows[2].score, 12);
    EXPECT_EQ(board().rows[0].car, t.cars->m_selectedCar->m_CarFull->name());
    EXPECT_EQ(board().rows[0].date.size(), 10u); // YYYY-MM-DD
}

TEST_F(PlayServicesTest, SceneReloadKeepsTheControllerAndSetsTheSdkUpOnce) {
    Answer("Lucky Pilot");
    h->scene().Reload();
    Step();
    auto all = h->scene().FindObjectsOfType<PlayServicesManager>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(PlayServicesManager::Instance(), services);
    // Counts how often the services were set up; a second controller starting after the reload
    // would raise it to 2.
    EXPECT_EQ(sdk->initialisations(), 1);
    EXPECT_TRUE(GlobalInfo::g_IsGameServicesSignedIn);
}

TEST(LeaderboardStoreTest, NamesWithQuotesAndSqlGoInAsTheyAre) {
    const std::string file =
        testing::TempDir() + "/lanerush-leaderboard-store-" + std::to_string(getpid()) + ".sqlite3";
    // A file left by an earlier process with the same id would add rows to the counts below.
    std::filesystem::remove(file);
    SqliteLeaderboardStore store(file);
    // Pasted into a statement, the quote would end the text and the rest would run as SQL. Passed
    // as a value, it comes back letter for letter and the table is still there.
    const std::string nasty = "Bob'); DROP TABLE leaderboard; --";
    std::string error;
    ASSERT_TRUE(store.SaveProfileName(nasty, error)) << error;
    ASSERT_TRUE(store.AddScore("best", {7, nasty, "Metro \"GT\"", "CITY", "2026-12-24"}, error))
        << error;
    // With 99 this row would lead the list if Top did not keep to the board it was asked for.
    ASSERT_TRUE(store.AddScore("other", {99, "x", "y", "z", "2026-12-24"}, error)) << error;
    std::optional<std::string> name;
    ASSERT_TRUE(store.LoadProfileName(name, error));
    EXPECT_EQ(name, nasty);
    std::vector<LeaderboardEntry> rows;
    ASSERT_TRUE(store.Top("best", 10, rows, error));
    ASSERT_EQ(rows.size(), 1u) << "another board's row, or the table went";
    EXPECT_EQ(rows[0].player, nasty);
    EXPECT_EQ(rows[0].car, "Metro \"GT\"");
    std::filesystem::remove(file);
}
