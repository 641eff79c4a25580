/*
 * Registers the scripted SDK before the scene and its controller exist, and withdraws it only
 * after the scene is gone. In between, tests raise SDK events by hand and step a frame.
 */
#include "services/ads_fixture.hpp"

#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"

void AdsTest::SetUp() {
    Sdks::SetAds(&sdk);
    TestSceneTest::SetUp();
    ads = h->scene().CreateGameObject("MyAdsManager")->AddComponent<MyAdsManager>();
    ads->adUnitIdBanner = "banner";
    ads->adUnitIdBannerQuit = "banner-quit";
    ads->adUnitIdInterstitialPause = "pause";
    ads->adUnitIdInterstitialGameover = "gameover";
    ads->adUnitIdRewardedCash = "cash";
    ads->adUnitIdRewardedContinue = "continue";
    ads->adUnitIdAppOpen = "app-open";
    Step();
}

void AdsTest::TearDown() {
    TestSceneTest::TearDown();
    // The queue is process-wide, so answers left over here would run in the next test.
    MainThreadQueue::Get().Clear();
    Sdks::SetAds(nullptr);
    UtcClock::Use(nullptr);
}

void AdsTest::Initialise() {
    ASSERT_TRUE(sdk.initialized) << "the controller never initialised the SDK";
    sdk.initialized();
    Step();
}

ScriptedAdsSdk::Ad& AdsTest::AdOf(const std::string& unit) {
    ScriptedAdsSdk::Ad* ad = sdk.Latest(unit);
    EXPECT_NE(ad, nullptr) << "no live ad for " << unit;
    // Something must be returned after the failed expectation, so a missing ad yields this shared
    // dummy.
    static ScriptedAdsSdk::Ad none(ScriptedAdsSdk::Kind::Banner, "none");
    return ad ? *ad : none;
}
