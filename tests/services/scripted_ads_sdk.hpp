// An advertising SDK the test drives by hand: it records every request and show, and answers
// (initialised, loaded, failed, opened, closed, earned) only when the test says so, on the
// calling thread, exactly as a real SDK's callbacks would arrive.
#pragma once

#include "platform/sdk/ads_sdk.hpp"

#include <memory>
#include <string>
#include <vector>

class ScriptedAdsSdk : public AdsSdk {
public:
    enum class Kind { Banner, Interstitial, Rewarded, AppOpen };
    struct Ad {
        Ad(Kind k, std::string u) : kind(k), unit(std::move(u)) {}
        Kind kind;
        std::string unit;
        bool loaded = false, shown = false, visible = false, destroyed = false;
        int showCalls = 0;
        BannerView* banner = nullptr;
        InterstitialAd* interstitial = nullptr;
        RewardedAd* rewarded = nullptr;
        std::shared_ptr<AppOpenAd> appOpen;
        AppOpenLoaded appOpenLoaded;
    };

    std::function<void()> initialized;
    // Every ad created or asked for, in order; they stay listed once destroyed.
    std::vector<std::shared_ptr<Ad>> ads;

    void Initialize(std::function<void()> onComplete) override { initialized = onComplete; }
    std::unique_ptr<BannerView> CreateBanner(const std::string& unit, AdSize, AdPosition) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) override;
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unit) override;
    void LoadAppOpen(const std::string& unit, ScreenOrientation, const AdRequest&,
                     AppOpenLoaded onLoaded) override;

    // The newest live ad for a unit, or null.
    Ad* Latest(const std::string& unit) const;
    int CountFor(const std::string& unit) const;

    // Answers, as the SDK would give them.
    void Load(Ad& ad);
    void FailLoad(Ad& ad, const std::string& message = "no fill");
    void Open(Ad& ad);
    void Close(Ad& ad);
    void Earn(Ad& ad);
    void FailShow(Ad& ad, const std::string& message = "not ready");
};
