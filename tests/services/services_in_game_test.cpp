// The services in the whole game scene, on the backends the game ships: the sign-in panel at
// the first start, the house adverts on the start menu and the leaderboard screen.
#include "platform/sdk/game_services_board.hpp"
#include "platform/sdk/local_ads_sdk.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"
#include "platform/ui/selectable.hpp"
#include "scene/game_scene_fixture.hpp"
#include "services/my_ads_manager.hpp"
#include "services/play_services_manager.hpp"

#include <filesystem>
#include <unistd.h>

namespace {
// Owns both local backends and registers them by address for the length of one test. The directory
// name carries the process id, so test processes running side by side do not share files.
class ServicesInGameTest : public GameSceneTest {
protected:
    void SetUp() override {
        m_dir = testing::TempDir() + "/lanerush-services-in-game-" + std::to_string(getpid());
        std::filesystem::remove_all(m_dir);
        // Registered before the base SetUp, so that whatever it starts already finds these
        // backends.
        Sdks::SetAds(&ads);
        Sdks::SetGameServices(&services);
        GameSceneTest::SetUp();
    }
    // The base fixture goes down while both backends are still registered. Answers still queued
    // are then dropped, so none can run in a later test.
    void TearDown() override {
        GameSceneTest::TearDown();
        MainThreadQueue::Get().Clear();
        Sdks::SetAds(nullptr);
        Sdks::SetGameServices(nullptr);
        std::filesystem::remove_all(m_dir);
    }
    // A path with no object also gives false, so a false result alone does not prove that the
    // panel exists.
    bool Shown(const std::string& path) {
        GameObject* obj = h->FindPath(path);
        return obj && obj->activeInHierarchy();
    }
    std::string m_dir;
    LocalAdsSdk ads{AdsMode::Fill, 3};
    // The path is worked out when asked for, because m_dir is still empty while this member is
    // constructed and is filled in SetUp.
    LocalGameServices services{[this] { return m_dir + "/prefs.sqlite3"; }};
};
} // namespace

TEST_F(ServicesInGameTest, FirstStartAsksForANameInTheGamesOwnPanel) {
    h->StepSeconds(0.5f);
    EXPECT_TRUE(Shown("Canvas/PnlSignIn"));
    ASSERT_TRUE(h->PressButton("Canvas/PnlSignIn/BtnSignIn"));
    h->Step(2);
    EXPECT_FALSE(Shown("Canvas/PnlSignIn"));
    EXPECT_TRUE(GlobalInfo::g_IsGameServicesSignedIn);

    MenuManager::Instance()->SelectMenu(EnumMenus::Start);
    ASSERT_TRUE(h->PressButton("Canvas/Start/BtnLeaderBoard"));
    h->Step();
    EXPECT_TRUE(Shown("Canvas/PnlLeaderboard"));
    EXPECT_TRUE(Shown("Canvas/PnlLeaderboard/TxtEmpty"));
    ASSERT_TRUE(h->PressButton("Canvas/PnlLeaderboard/BtnClose"));
    h->Step();
    EXPECT_FALSE(Shown("Canvas/PnlLeaderboard"));
}

TEST_F(ServicesInGameTest, StartMenuShowsTheBannerAndPaysForAWatchedAdvert) {
    h->StepSeconds(0.5f);
    ASSERT_TRUE(h->PressButton("Canvas/PnlSignIn/BtnNotNow"));
    MenuManager::Instance()->SelectMenu(EnumMenus::Start);
    h->StepSeconds(3.0f);
    MenuManager::Instance()->SelectMenu(EnumMenus::Start);
    h->Step();
    EXPECT_TRUE(Shown("Canvas/HouseAds/Banner"));
    // A known sum set just before the press, so the check below measures this reward alone.
    GlobalInfo::g_Money = 100;
    ASSERT_TRUE(h->PressButton("Canvas/Start/BtnRewardedCash")) << "not usable once loaded";
    h->Step();
    EXPECT_TRUE(Shown("Canvas/HouseAds/FullScreen"));
    // 5.5 seconds is 330 frames. The money is checked before BtnClose is pressed, which shows that
    // watching pays and closing is not needed for it.
    h->StepSeconds(5.5f);
    EXPECT_EQ(GlobalInfo::g_Money, 100 + MyAdsManager::kCashReward);
    ASSERT_TRUE(h->PressButton("Canvas/HouseAds/FullScreen/BtnClose"));
    h->Step(2);
    EXPECT_FALSE(Shown("Canvas/HouseAds/FullScreen"));
}
