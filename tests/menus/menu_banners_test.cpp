// Which advertising banners each menu shows, hides or leaves as they were, in the whole game
// scene on an SDK that answers when told.
#include "menus/menu_manager.hpp"
#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"
#include "scene/game_scene_fixture.hpp"
#include "services/my_ads_manager.hpp"
#include "services/scripted_ads_sdk.hpp"

namespace {
// Puts a scripted SDK under the real game scene, so a test decides when the advertising calls are
// answered. After SetUp both banners are loaded, and a test can read their visibility directly
// from the SDK's records.
class MenuBannersTest : public GameSceneTest {
protected:
    void SetUp() override {
        // Must come before the scene is built, because the game asks for the SDK's initialisation
        // while it starts.
        Sdks::SetAds(&sdk);
        GameSceneTest::SetUp();
        ASSERT_TRUE(sdk.initialized) << "the game never initialised the advertising SDK";
        // Calls back the game's own handler, as a real SDK would once ready. The banners are
        // looked for after the following step.
        sdk.initialized();
        h->Step();
        // The top banner is asked for first, then the quit banner.
        for (const auto& ad : sdk.ads)
            if (ad->kind == ScriptedAdsSdk::Kind::Banner) (top ? quit : top) = ad.get();
        ASSERT_TRUE(top && quit) << "the two banners were not asked for";
        sdk.Load(*top);
        sdk.Load(*quit);
        h->Step();
    }
    // The scene goes first while the SDK is still in place. Calls left in the queue are then
    // dropped, so none reaches the next test.
    void TearDown() override {
        GameSceneTest::TearDown();
        MainThreadQueue::Get().Clear();
        Sdks::SetAds(nullptr);
    }
    ScriptedAdsSdk sdk;
    // Both pointers refer to adverts owned by sdk and are valid only as long as it keeps them.
    ScriptedAdsSdk::Ad* top = nullptr;
    ScriptedAdsSdk::Ad* quit = nullptr;
};
} // namespace

// Runs 14 menus from two starting states each.
TEST_F(MenuBannersTest, EachMenuShowsHidesOrLeavesEachBanner) {
    enum Want { Show, Hide, Keep };
    const struct {
        EnumMenus menu;
        Want top, quit;
    } cases[] = {
        {EnumMenus::Start, Show, Hide},
        {EnumMenus::Playing, Hide, Keep},
        {EnumMenus::Paused, Hide, Keep},
        {EnumMenus::Gameover, Hide, Keep},
        {EnumMenus::TrafficSelection, Keep, Keep},
        {EnumMenus::EnvironmentSelection, Keep, Keep},
        {EnumMenus::CarSelection, Keep, Keep},
        {EnumMenus::NONE, Keep, Keep},
        {EnumMenus::CUSTOMIZE, Keep, Keep},
        {EnumMenus::EXIT, Hide, Show},
        {EnumMenus::Settings, Show, Keep},
        {EnumMenus::DailyReward, Keep, Keep},
        {EnumMenus::Loading, Keep, Keep},
        {EnumMenus::Accident, Keep, Keep},
    };
    MyAdsManager* ads = MyAdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    MenuManager* menu = MenuManager::Instance();
    for (const auto& c : cases) {
        // From both banners on and from both off, so that leaving one alone shows too.
        for (bool before : {true, false}) {
            SCOPED_TRACE(std::string(MenuName(c.menu)) +
                         (before ? ", both shown" : ", both hidden"));
            before ? ads->ShowBanner() : ads->HideBanner();
            before ? ads->ShowBannerQuit() : ads->HideBannerQuit();
            // Without this check, a Show or Hide that did nothing in the setup could pass for a
            // menu's doing.
            ASSERT_EQ(top->visible, before);
            ASSERT_EQ(quit->visible, before);
            menu->SelectMenu(c.menu);
            h->Step();
            // Keep expects the starting state. For Playing with both shown, the top banner must be
            // off and the quit banner still on.
            EXPECT_EQ(top->visible, c.top == Keep ? before : c.top == Show) << "top banner";
            EXPECT_EQ(quit->visible, c.quit == Keep ? before : c.quit == Show) << "quit banner";
        }
    }
}
