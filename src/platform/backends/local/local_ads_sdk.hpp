// The advertising backend the game ships: house adverts for the game's own cars and places,
// with no network. Loads take a short seeded random time and, depending on the mode, fill
// always, never or sometimes; what shows is put on the HouseAdBoard for the game to draw.
// Everything runs on the main thread from Tick.
#pragma once

#include "platform/sdk/ads_sdk.hpp"
#include "platform/sdk/house_ad_board.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

enum class AdsMode { Off, Fill, Fail, Flaky };
// "off", "fill", "fail", "flaky"; nothing for anything else.
std::optional<AdsMode> ParseAdsMode(std::string_view text);

class LocalAdsSdk final : public AdsSdk {
public:
    struct Timings {
        float initialise = 0.3f;
        float loadMin = 0.4f, loadMax = 2.0f;
        float interstitialCloseAfter = 3.0f; // before the close button appears
        float rewardedSeconds = 5.0f;        // watched before the reward
        float appOpenCloseAfter = 1.0f;
        float flakyFill = 0.6f; // share of loads that fill in flaky mode
    };

    LocalAdsSdk(AdsMode mode, uint32_t seed, Timings timings);
    LocalAdsSdk(AdsMode mode, uint32_t seed) : LocalAdsSdk(mode, seed, Timings{}) {}
    ~LocalAdsSdk() override;
    AdsMode mode() const { return m_mode; }

    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) override;
    void LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation,
                     const AdRequest& request, AppOpenLoaded onLoaded) override;
    void Tick(float seconds) override;
    void Abandon() override;

    // The ad objects' side, shared with them.
    struct Slot;
    void StartLoad(const std::shared_ptr<Slot>& slot);
    void Present(const std::shared_ptr<Slot>& slot);
    void PublishBanners();

private:
    struct Timer {
        float due;
        std::function<void()> fire;
    };
    void After(float seconds, std::function<void()> fire);
    bool Fills();
    bool CloseFullScreen();

    AdsMode m_mode;
    Timings m_timings;
    std::mt19937 m_rng;
    float m_now = 0;
    int m_nextId = 1;
    std::vector<Timer> m_timers;
    std::vector<std::weak_ptr<Slot>> m_banners;
    std::shared_ptr<Slot> m_showing;
    float m_shownFor = 0;
};
