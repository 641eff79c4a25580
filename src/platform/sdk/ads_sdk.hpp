// The advertising SDK as the game uses it: initialise, build requests, and the four ad formats
// (banner, interstitial, rewarded, app-open). Callbacks may arrive on any thread; the game hands
// them to its main thread before they touch anything (MainThreadQueue).
#pragma once

#include <functional>
#include <memory>
#include <string>

struct AdRequest {}; // the game asks with no options

struct AdError {
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

enum class AdSize { Banner, MediumRectangle };
enum class AdPosition { Top, TopRight };
enum class ScreenOrientation { LandscapeLeft };

class BannerView {
public:
    virtual ~BannerView() = default;
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // No callback reaches the game after this.
    virtual void Destroy() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void(const Reward&)> OnUserEarnedReward;
    std::function<void()> OnAdClosed;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;
    std::function<void()> OnAdDidDismissFullScreenContent;
    std::function<void(const AdError&)> OnAdFailedToPresentFullScreenContent;
    std::function<void()> OnAdDidPresentFullScreenContent;

    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    // `onComplete` once the SDK is ready to serve.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) = 0;
    // Exactly one of the two arrives: the ad, or the error.
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;
    virtual void LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation,
                             const AdRequest& request, AppOpenLoaded onLoaded) = 0;

    // Between frames on the main thread, with the real time that passed: a backend that keeps
    // its own timers advances them here.
    virtual void Tick(float /*seconds*/) {}
    // The app is going away: whatever is on screen is dropped without its callbacks, so an
    // advert the player did not finish grants nothing.
    virtual void Abandon() {}
};
