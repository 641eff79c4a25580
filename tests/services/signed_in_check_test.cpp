// The game's own signed-in check, on game services that take every score they are given (the
// local ones refuse a signed-out player's scores themselves, which would hide a fault here).
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/sdk/game_services_sdk.hpp"
#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"
#include "scene/game_scene_fixture.hpp"
#include "services/play_services_manager.hpp"

#include <functional>
#include <vector>

namespace {
class TrustingGameServices final : public GameServicesSdk, public GameServicesPlatform {
public:
    void InitializeInstance(const GameServicesConfig&) override { ++initialised; }
    void SetDebugLogEnabled(bool) override {}
    GameServicesPlatform* Activate() override { return this; }
    void Authenticate(SignInInteractivity, std::function<void(SignInStatus)> onResult) override {
        signIns.push_back(std::move(onResult));
    }
    void ReportScore(int64_t score, const std::string&, const ScoreDetails&,
                     std::function<void(bool)> onDone) override {
        reported.push_back(score);
        if (onDone) onDone(true);
    }
    void ShowLeaderboardUI(const std::string&) override { ++boardsShown; }

    int initialised = 0;
    std::vector<std::function<void(SignInStatus)>> signIns;
    std::vector<int64_t> reported;
    int boardsShown = 0;
};

class SignedInCheckTest : public GameSceneTest {
protected:
    void SetUp() override {
        Sdks::SetGameServices(&services);
        GameSceneTest::SetUp();
        while (Menu().m_SelectedMenu != EnumMenus::Start)
            h->Step();
        Menu().EnvironmentSelection(static_cast<int>(EnumEnvironment::CITY));
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        MainThreadQueue::Get().Clear();
        Sdks::SetGameServices(nullptr);
    }
    MenuManager& Menu() { return *MenuManager::Instance(); }
    // The answer to the latest sign-in, handed to the game on its main thread.
    void AnswerSignIn(SignInStatus status) {
        ASSERT_FALSE(services.signIns.empty()) << "no sign-in was started";
        services.signIns.back()(status);
        h->Step();
    }
    // A run that ends in game over with `km` driven: a new high score when it beats the last.
    void GameOverAfter(float km) {
        Menu().m_RunPaid = {};
        GameManager::Instance()->m_DistanceCovered = km;
        Menu().SelectMenu(EnumMenus::Gameover);
        h->Step();
    }
    TrustingGameServices services;
};
} // namespace

TEST_F(SignedInCheckTest, OnlyASignInThatSucceededPostsTheNewHighScore) {
    const struct {
        const char* what;
        bool answered;
        SignInStatus status;
        bool posted;
    } cases[] = {
        {"no answer yet", false, SignInStatus::Success, false},
        {"success", true, SignInStatus::Success, true},
        {"cancelled", true, SignInStatus::Canceled, false},
        {"failed", true, SignInStatus::Failed, false},
        {"not configured", true, SignInStatus::NotConfigured, false},
    };
    ASSERT_EQ(services.initialised, 1);
    ASSERT_EQ(services.signIns.size(), 1u) << "the scene's start signs in once";
    float km = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalInfo::g_IsGameServicesSignedIn = false;
        if (c.answered) AnswerSignIn(c.status);
        services.reported.clear();
        GameOverAfter(km += 2);
        ASSERT_EQ(GlobalInfo::g_HighScore, static_cast<int>(km)) << "not a new high score";
        EXPECT_EQ(services.reported, c.posted ? std::vector<int64_t>{static_cast<int64_t>(km)}
                                              : std::vector<int64_t>{});
    }
}

TEST_F(SignedInCheckTest, AScoreMadeSignedOutIsNeverPostedAndTheBoardSignsInInstead) {
    AnswerSignIn(SignInStatus::Canceled);
    GameOverAfter(5);
    ASSERT_EQ(GlobalInfo::g_HighScore, 5);
    EXPECT_TRUE(services.reported.empty());

    // The leaderboard button while signed out: a new sign-in, no board.
    PlayServicesManager::Instance()->ShowLeaderBoard();
    EXPECT_EQ(services.boardsShown, 0);
    ASSERT_EQ(services.signIns.size(), 2u);
    AnswerSignIn(SignInStatus::Success);
    EXPECT_TRUE(services.reported.empty()) << "the signed-out score was kept and sent later";
    PlayServicesManager::Instance()->ShowLeaderBoard();
    EXPECT_EQ(services.boardsShown, 1);

    GameOverAfter(4); // no new high score: nothing to post
    EXPECT_TRUE(services.reported.empty());
    GameOverAfter(9);
    EXPECT_EQ(services.reported, std::vector<int64_t>{9});

    // Signed out again by a later failed attempt.
    PlayServicesManager::Instance()->SignInGameServices();
    AnswerSignIn(SignInStatus::Failed);
    GameOverAfter(12);
    EXPECT_EQ(services.reported, std::vector<int64_t>{9});
}
