// The house adverts the game ships, through the real controller: what each LANERUSH_ADS mode
// fills, the close button's wait, the rewarded countdown and adverts left unfinished.
#include "platform/log.hpp"
#include "platform/backends/local/local_ads_sdk.hpp"
#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"
#include "services/my_ads_manager.hpp"
#include "support/test_scene.hpp"

namespace {
// Runs the real controller on the local SDK and reads what the player would see from the shared
// HouseAdBoard.
class LocalAdsTest : public TestSceneTest {
protected:
    // Called by each test instead of SetUp because the mode differs. The SDK is registered before
    // the controller is created. Before booting again in the same test, destroy the controller and
    // clear Sdks, since assigning sdk deletes the SDK that Sdks still points to.
    void Boot(AdsMode mode, uint32_t seed = 7) {
        sdk = std::make_unique<LocalAdsSdk>(mode, seed);
        Sdks::SetAds(sdk.get());
        ads = h->scene().CreateGameObject("MyAdsManager")->AddComponent<MyAdsManager>();
        h->StepSeconds(3.0f); // longer than initialising and the slowest load
    }
    // The controller goes with the scene while its SDK is alive; the SDK is unregistered before it
    // is deleted.
    void TearDown() override {
        TestSceneTest::TearDown();
        MainThreadQueue::Get().Clear();
        Sdks::SetAds(nullptr);
        sdk.reset();
    }
    const std::optional<HouseAdBoard::Advert>& FullScreen() {
        return HouseAdBoard::Get().fullScreen;
    }
    // Returns whether the board accepted the press, then runs a frame so that the game hears of
    // the closing.
    bool PressClose() {
        const bool closed = HouseAdBoard::Get().PressClose();
        Step();
        return closed;
    }

    std::unique_ptr<LocalAdsSdk> sdk;
    MyAdsManager* ads = nullptr;
};
} // namespace

TEST(AdsModeTest, ParsesTheFourModesAndNothingElse) {
    EXPECT_EQ(ParseAdsMode("off"), AdsMode::Off);
    EXPECT_EQ(ParseAdsMode("fill"), AdsMode::Fill);
    EXPECT_EQ(ParseAdsMode("fail"), AdsMode::Fail);
    EXPECT_EQ(ParseAdsMode("flaky"), AdsMode::Flaky);
    // Matching is exact: no trimming, no folding of case, and an empty text is no mode rather than
    // a default.
    for (const char* bad : {"", "on", "FILL", "fill ", "1"})
        EXPECT_EQ(ParseAdsMode(bad), std::nullopt) << bad;
}

TEST_F(LocalAdsTest, EachModeFillsWhatItSays) {
    struct Case {
        AdsMode mode;
        bool initialised, filled;
    };
    // Flaky is left out because its result depends on the seed; it has its own test below.
    for (const Case& c : {Case{AdsMode::Off, false, false}, Case{AdsMode::Fill, true, true},
                          Case{AdsMode::Fail, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Boot(c.mode);
        EXPECT_EQ(ads->m_IsAdsSdkInitialized, c.initialised);
        EXPECT_EQ(ads->isBannerViewLoaded, c.filled);
        EXPECT_EQ(ads->isBannerViewQuitLoaded, c.filled);
        // Passing true only asks whether the advert is ready, so nothing covers the screen during
        // the checks that follow.
        EXPECT_EQ(ads->ShowInterstitialGameover(true), c.filled);
        EXPECT_EQ(ads->rewardedAdCash && ads->rewardedAdCash->IsLoaded(), c.filled);
        EXPECT_EQ(ads->rewardedAdContinue && ads->rewardedAdContinue->IsLoaded(), c.filled);
        EXPECT_EQ(ads->IsAppOpenAdAvailable(), c.filled);
        // A failed banner is gone; nothing is asked for again.
        EXPECT_EQ(ads->bannerView != nullptr, c.initialised && c.filled);
        // The frame carries out the destruction, so the next Boot starts with a new controller and
        // no pointer to the old SDK.
        Destroy(ads->gameObject());
        Step();
        Sdks::SetAds(nullptr);
    }
}

TEST_F(LocalAdsTest, FlakyFillsSomeLoadsAndTheSeedDecidesWhich) {
    int filled = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Boot(AdsMode::Flaky, seed);
        filled += ads->isBannerViewLoaded;
        Destroy(ads->gameObject());
        Step();
        Sdks::SetAds(nullptr);
    }
    // Both bounds matter: 0 filled would be the same as Fail, and 12 of 12 the same as Fill.
    EXPECT_GT(filled, 0);
    EXPECT_LT(filled, 12);
}

TEST_F(LocalAdsTest, BannersReachTheBoardOnlyWhileShown) {
    Boot(AdsMode::Fill);
    // Boot has already loaded the banners, so an empty board shows that loading alone does not
    // display them.
    EXPECT_TRUE(HouseAdBoard::Get().banners.empty());
    ads->ShowBanner();
    ads->ShowBannerQuit();
    ASSERT_EQ(HouseAdBoard::Get().banners.size(), 2u);
    EXPECT_EQ(HouseAdBoard::Get().banners[0].position, AdPosition::Top);
    EXPECT_EQ(HouseAdBoard::Get().banners[1].format, HouseAdBoard::Format::MediumRectangle);
    ads->HideBanner();
    ASSERT_EQ(HouseAdBoard::Get().banners.size(), 1u);
    // With the top banner gone, the quit banner moves from index 1 to index 0.
    EXPECT_EQ(HouseAdBoard::Get().banners[0].position, AdPosition::TopRight);
}

TEST_F(LocalAdsTest, InterstitialClosesOnlyAfterItsWaitAndTheNextOneLoads) {
    Boot(AdsMode::Fill);
    ASSERT_TRUE(ads->ShowInterstitialPause());
    ASSERT_TRUE(FullScreen());
    EXPECT_EQ(FullScreen()->format, HouseAdBoard::Format::Interstitial);
    EXPECT_FALSE(ads->ShowInterstitialPause()) << "the same advert shown twice";
    EXPECT_FALSE(PressClose());
    h->StepSeconds(3.0f);
    EXPECT_TRUE(FullScreen()->closable);
    EXPECT_TRUE(PressClose());
    EXPECT_FALSE(FullScreen());
    EXPECT_FALSE(ads->ShowInterstitialPause()) << "the next one loads first";
    // The replacement is requested at closing and needs its own loading time before it can show.
    h->StepSeconds(2.5f);
    EXPECT_TRUE(ads->ShowInterstitialPause());
}

TEST_F(LocalAdsTest, RewardedAdvertPaysOnceWhenItsCountdownEnds) {
    Boot(AdsMode::Fill);
    GlobalInfo::g_Money = 0;
    ads->ShowRewardedAdCash();
    ASSERT_TRUE(FullScreen());
    // The two steps bracket the countdown: still unpaid at 4.5 s, paid by 5.5 s. Closing is
    // refused until then.
    h->StepSeconds(4.5f);
    EXPECT_EQ(GlobalInfo::g_Money, 0) << "paid before the end";
    EXPECT_GT(FullScreen()->secondsLeft, 0.0f);
    EXPECT_FALSE(PressClose());
    h->StepSeconds(1.0f);
    EXPECT_EQ(GlobalInfo::g_Money, MyAdsManager::kCashReward);
    EXPECT_TRUE(PressClose());
    // Neither closing nor the time after it may pay a second time.
    h->StepSeconds(3.0f);
    EXPECT_EQ(GlobalInfo::g_Money, MyAdsManager::kCashReward);
}

TEST_F(LocalAdsTest, AdvertLeftUnfinishedWhenTheAppQuitsGrantsNothing) {
    Boot(AdsMode::Fill);
    GlobalInfo::g_Money = 300;
    ads->ShowRewardedAdCash();
    h->StepSeconds(2.0f);
    Sdks::Shutdown();
    EXPECT_FALSE(FullScreen());
    // 2 s watched plus 6 s more is well past the 5.5 s by which a finished advert has paid, so a
    // countdown that survived the shutdown would show up as more than 300.
    h->StepSeconds(6.0f);
    EXPECT_EQ(GlobalInfo::g_Money, 300);
}

TEST_F(LocalAdsTest, AppOpenCardShowsOnceAndLogsItsClosing) {
    Boot(AdsMode::Fill);
    ads->ShowAppOpenAdIfAvailable();
    Step();
    ASSERT_TRUE(FullScreen());
    EXPECT_EQ(FullScreen()->format, HouseAdBoard::Format::AppOpen);
    EXPECT_TRUE(ads->isAppOpenShowingAd);
    h->StepSeconds(1.0f);
    EXPECT_TRUE(PressClose());
    EXPECT_TRUE(Debug::Contains("Closed app open ad"));
    EXPECT_FALSE(ads->isAppOpenShowingAd);
}
