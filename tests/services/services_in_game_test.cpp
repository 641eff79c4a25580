// The services in the whole game scene, on the backends the game ships: the sign-in panel at
// the first start, the house adverts on the start menu and the leaderboard screen.
#include "menus/menu_manager.hpp"
#include "platform/backends/local/local_ads_sdk.hpp"
#include "platform/backends/local/local_game_services.hpp"
#include "platform/backends/sqlite/sqlite_leaderboard_store.hpp"
#include "platform/input.hpp"
#include "platform/sdk/game_services_board.hpp"
#include "platform/sdk/house_ad_board.hpp"
#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"
#include "scene/game_scene_fixture.hpp"
#include "scene/screens/game_services_screens.hpp"
#include "services/my_ads_manager.hpp"
#include "services/play_services_manager.hpp"

#include <filesystem>
#include <unistd.h>

namespace {
class ServicesInGameTest : public GameSceneTest {
protected:
    void SetUp() override {
        m_dir = testing::TempDir() + "/lanerush-services-in-game-" + std::to_string(getpid());
        std::filesystem::remove_all(m_dir);
        Sdks::SetAds(&ads);
        Sdks::SetGameServices(&services);
        GameSceneTest::SetUp();
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        MainThreadQueue::Get().Clear();
        Sdks::SetAds(nullptr);
        Sdks::SetGameServices(nullptr);
        std::filesystem::remove_all(m_dir);
    }
    bool Shown(const std::string& path) {
        GameObject* obj = h->FindPath(path);
        return obj && obj->activeInHierarchy();
    }
    // Steps through the loading screen to the start menu; whether a full-screen advert showed
    // on the way.
    bool AdvertOnTheWayToTheStartMenu() {
        bool advert = false;
        for (int i = 0; i < 60 * 8 && MenuManager::Instance()->m_SelectedMenu == EnumMenus::Loading;
             ++i) {
            h->Step();
            advert = advert || HouseAdBoard::Get().fullScreen.has_value();
        }
        return advert;
    }
    void Type(const std::string& text) {
        InputFeed::Text(text);
        h->Step();
    }
    void PressEnter() {
        h->Key(KeyCode::Return, true);
        h->Step();
        h->Key(KeyCode::Return, false);
        h->Step();
    }
    std::string Field() {
        GameObject* field = h->FindPath("Canvas/PnlSignIn/Name/TxtName");
        return field ? field->GetComponent<Text>()->text : "(no field)";
    }
    std::string m_dir;
    LocalAdsSdk ads{AdsMode::Fill, 3};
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

TEST_F(ServicesInGameTest, NoAppOpenAdvertCoversTheSignInPanel) {
    h->StepSeconds(0.5f);
    ASSERT_TRUE(Shown("Canvas/PnlSignIn"));
    EXPECT_FALSE(AdvertOnTheWayToTheStartMenu());
    EXPECT_TRUE(Shown("Canvas/PnlSignIn"));
}

TEST_F(ServicesInGameTest, WithTheNameAnsweredTheAppOpenAdvertShowsOverTheLoadingScreen) {
    h->StepSeconds(0.5f);
    ASSERT_TRUE(h->PressButton("Canvas/PnlSignIn/BtnNotNow"));
    EXPECT_TRUE(AdvertOnTheWayToTheStartMenu());
}

TEST_F(ServicesInGameTest, ADriverNameIsTypedWithBackspaceAndEnter) {
    h->StepSeconds(0.5f);
    ASSERT_TRUE(Shown("Canvas/PnlSignIn"));
    EXPECT_TRUE(Input::textInputWanted()) << "the keyboard's text is not asked for";
    auto* screens = h->FindPath("Canvas/GameServices")->GetComponent<GameServicesScreens>();
    ASSERT_NE(screens, nullptr);
    const std::string suggested = screens->typedName();
    EXPECT_FALSE(suggested.empty());
    EXPECT_EQ(Field().rfind(suggested, 0), 0u) << Field();

    // Backspace clears the suggestion; an empty name cannot sign in, by button or by Enter.
    Type("\b");
    EXPECT_EQ(screens->typedName(), "");
    EXPECT_FALSE(h->PressButton("Canvas/PnlSignIn/BtnSignIn"));
    PressEnter();
    EXPECT_TRUE(Shown("Canvas/PnlSignIn"));

    // A caret stands after the text and blinks.
    Type("Annx");
    Type("\be");
    EXPECT_EQ(screens->typedName(), "Anne");
    EXPECT_EQ(Field(), "Anne|");
    bool blinked = false;
    for (int i = 0; i < 60 && !blinked; ++i) {
        h->Step();
        blinked = Field() == "Anne";
    }
    EXPECT_TRUE(blinked);

    // Names stop at the longest the leaderboard shows; surrounding spaces are not sent.
    Type(" Marie-Claire Dubois");
    EXPECT_EQ(screens->typedName(), "Anne Marie-Clair");
    Type("\b\b\b\b\b\b ");
    EXPECT_EQ(screens->typedName(), "Anne Marie ");
    PressEnter();
    EXPECT_FALSE(Shown("Canvas/PnlSignIn"));
    EXPECT_FALSE(Input::textInputWanted());
    EXPECT_TRUE(GlobalInfo::g_IsGameServicesSignedIn);
    std::optional<std::string> saved;
    std::string error;
    ASSERT_TRUE(SqliteLeaderboardStore(m_dir + "/prefs.sqlite3").LoadProfileName(saved, error))
        << error;
    EXPECT_EQ(saved, "Anne Marie");
}
