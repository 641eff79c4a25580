// The advertising controller: seven ad slots on the advertising SDK, requested once the SDK is
// ready and again after each use, with the show and hide operations the menus call. It decides
// nothing about when an advert is wanted; the menus do. Rewards go through the menu's money
// update and continue step. The controller lives for the whole process.
#pragma once

#include "platform/scene.hpp"
#include "platform/sdk/ads_sdk.hpp"
#include "services/utc_clock.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class MyAdsManager : public ComponentOf<MyAdsManager> {
public:
    static MyAdsManager* Instance() { return FindInstance<MyAdsManager>(); }

    // What the cash reward pays.
    static constexpr int kCashReward = 50;
    // An app-open advert older than this is stale and is not shown.
    static constexpr double kAppOpenFreshHours = 4.0;

    // Ad-unit identifiers, one per slot (settings; the scene fills them).
    std::string adUnitIdBanner;
    std::string adUnitIdBannerQuit;
    std::string adUnitIdInterstitialPause;
    std::string adUnitIdInterstitialGameover;
    std::string adUnitIdRewardedCash;
    std::string adUnitIdRewardedContinue;
    std::string adUnitIdAppOpen;

    bool m_IsAdsSdkInitialized = false;
    std::unique_ptr<BannerView> bannerView;
    bool isBannerViewLoaded = false;
    std::unique_ptr<BannerView> bannerViewQuit;
    bool isBannerViewQuitLoaded = false;
    std::unique_ptr<InterstitialAd> interstitialPause;
    std::unique_ptr<InterstitialAd> interstitialGameover;
    std::unique_ptr<RewardedAd> rewardedAdCash;
    std::unique_ptr<RewardedAd> rewardedAdContinue;
    std::shared_ptr<AppOpenAd> AppOpenAdMinimize;
    bool isAppOpenShowingAd = false;
    UtcClock::TimePoint loadTime{};

    MyAdsManager();
    // SDK objects belong to one controller; a copy starts with none.
    MyAdsManager(const MyAdsManager& other);
    ~MyAdsManager() override;

    void Start() override;
    void OnDestroy() override;

    void ShowBanner();
    void HideBanner();
    void ShowBannerQuit();
    void HideBannerQuit();
    bool ShowInterstitialPause();
    bool ShowInterstitialGameover(bool CheckAvailablityOnly);
    void ShowRewardedAdCash();
    void ShowRewardedAdContinue();
    void ShowAppOpenAdIfAvailable();
    void LoadAppOpenAd();
    bool IsAppOpenAdAvailable() const;

    // Requests of each slot, as start-up and the end of each showing make them.
    void RequestBanner();
    void RequestBannerQuit();
    void RequestInterstitialPause();
    void RequestInterstitialGameover();
    void RequestRewardedCash();
    void RequestRewardedContinue();

private:
    // Every SDK answer is tied to the slot and the ad it was asked for: an answer about an ad
    // that has since been replaced or destroyed is dropped.
    enum Slot : int {
        kBanner,
        kBannerQuit,
        kInterstitialPause,
        kInterstitialGameover,
        kRewardedCash,
        kRewardedContinue,
        kAppOpenLoad,
        kAppOpenShow,
        kSlotCount
    };
    template <class... Args, class F> std::function<void(Args...)> OnMainThread(Slot slot, F f);
    uint64_t Renew(Slot slot) { return ++m_Serials[slot]; }

    void OnSdkInitialized();
    void DestroyAll();

    std::array<uint64_t, kSlotCount> m_Serials{};
};
