/*
 * Plays the part of an advert SDK with house adverts, publishing what should be visible to the
 * shared HouseAdBoard. Each advert has a Slot, held jointly by the ad object, its pending load
 * and, while on screen, m_showing. Loads and initialisation are queued as timers, and time moves
 * only through Tick, which must be called regularly. Full-screen adverts go from StartLoad to
 * Present, are counted down by Tick and end in CloseFullScreen; banners reach the board through
 * PublishBanners.
 */
#include "platform/backends/local/local_ads_sdk.hpp"

#include <algorithm>

using Format = HouseAdBoard::Format;

std::optional<AdsMode> ParseAdsMode(std::string_view text) {
    if (text == "off") return AdsMode::Off;
    if (text == "fill") return AdsMode::Fill;
    if (text == "fail") return AdsMode::Fail;
    if (text == "flaky") return AdsMode::Flaky;
    return std::nullopt;
}

// State that can outlive its ad object, since timers and m_showing hold it too. At most one of the
// four raw pointers is set, and it does not own the ad: check destroyed before using it.
struct LocalAdsSdk::Slot {
    Format format = Format::Banner;
    AdPosition position = AdPosition::Top;
    int id = 0;
    int creative = 0;
    bool loaded = false, used = false, visible = false, destroyed = false, rewardEarned = false;
    BannerView* banner = nullptr;
    InterstitialAd* interstitial = nullptr;
    RewardedAd* rewarded = nullptr;
    AppOpenAd* appOpen = nullptr;
    AppOpenLoaded appOpenLoaded;
};

namespace {
// What every ad object shares: its slot and the backend that made it (which outlives it).
template <class Base> class LocalAd : public Base {
public:
    LocalAd(LocalAdsSdk& sdk, std::shared_ptr<LocalAdsSdk::Slot> slot)
        : m_sdk(sdk), m_slot(std::move(slot)) {}
    ~LocalAd() override { MarkDestroyed(); }
    void Destroy() override { MarkDestroyed(); }

protected:
    // Runs from both Destroy and the destructor, so the second call must do nothing. Setting
    // destroyed is what stops a pending load or a running advert from calling back into a freed
    // object.
    void MarkDestroyed() {
        if (m_slot->destroyed) return;
        m_slot->destroyed = true;
        m_slot->visible = false;
        m_sdk.PublishBanners();
    }
    LocalAdsSdk& m_sdk;
    std::shared_ptr<LocalAdsSdk::Slot> m_slot;
};

class LocalBanner final : public LocalAd<BannerView> {
public:
    using LocalAd::LocalAd;
    void LoadAd(const AdRequest&) override { m_sdk.StartLoad(m_slot); }
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }

private:
    // Visibility is kept apart from loading: a banner shown before its load finishes appears on
    // the board when the load succeeds.
    void SetVisible(bool visible) {
        if (m_slot->destroyed) return;
        m_slot->visible = visible;
        m_sdk.PublishBanners();
    }
};

class LocalInterstitial final : public LocalAd<InterstitialAd> {
public:
    using LocalAd::LocalAd;
    void LoadAd(const AdRequest&) override { m_sdk.StartLoad(m_slot); }
    // Nothing sets used back to false, so an object can be presented once; another load does not
    // make it ready again.
    bool IsLoaded() const override { return m_slot->loaded && !m_slot->used; }
    void Show() override {
        if (IsLoaded()) m_sdk.Present(m_slot);
    }
};

class LocalRewarded final : public LocalAd<RewardedAd> {
public:
    using LocalAd::LocalAd;
    void LoadAd(const AdRequest&) override { m_sdk.StartLoad(m_slot); }
    bool IsLoaded() const override { return m_slot->loaded && !m_slot->used; }
    // Unlike an interstitial, a refused rewarded advert reports back, also when it has already
    // been used.
    void Show() override {
        if (IsLoaded())
            m_sdk.Present(m_slot);
        else if (OnAdFailedToShow)
            OnAdFailedToShow(AdError{"The advert has not loaded."});
    }
};

class LocalAppOpen final : public LocalAd<AppOpenAd> {
public:
    using LocalAd::LocalAd;
    // Needs no loaded test: this object is made only after its load has succeeded.
    void Show() override {
        if (!m_slot->used && !m_slot->destroyed) m_sdk.Present(m_slot);
    }
};
} // namespace

LocalAdsSdk::LocalAdsSdk(AdsMode mode, uint32_t seed, Timings timings)
    : m_mode(mode), m_timings(timings), m_rng(seed) {}

LocalAdsSdk::~LocalAdsSdk() {
    HouseAdBoard::Get().Clear();
}

// Only queues: even a zero delay waits for a Tick, so the callback never runs inside this call.
void LocalAdsSdk::After(float seconds, std::function<void()> fire) {
    m_timers.push_back({m_now + seconds, std::move(fire)});
}

bool LocalAdsSdk::Fills() {
    switch (m_mode) {
    case AdsMode::Fill:
        return true;
    case AdsMode::Flaky:
        // The draw lies from 0 up to 1, so with flakyFill at 0.7 a draw of 0.65 fills and one of
        // 0.8 fails.
        return std::uniform_real_distribution<float>(0, 1)(m_rng) < m_timings.flakyFill;
    case AdsMode::Off:
    case AdsMode::Fail:
        break;
    }
    return false;
}

void LocalAdsSdk::Initialize(std::function<void()> onComplete) {
    // Switched off, the SDK never comes up, so no advert is ever asked for.
    if (m_mode == AdsMode::Off) return;
    After(m_timings.initialise, std::move(onComplete));
}

std::unique_ptr<BannerView> LocalAdsSdk::CreateBanner(const std::string&, AdSize size,
                                                      AdPosition position) {
    auto slot = std::make_shared<Slot>();
    slot->format = size == AdSize::Banner ? Format::Banner : Format::MediumRectangle;
    slot->position = position;
    auto ad = std::make_unique<LocalBanner>(*this, slot);
    // The slot has to exist before the ad, so the pointer back to the ad is filled in afterwards.
    slot->banner = ad.get();
    // Stored as a weak pointer: the list must not keep the slot of a deleted banner alive.
    m_banners.push_back(slot);
    return ad;
}

std::unique_ptr<InterstitialAd> LocalAdsSdk::CreateInterstitial(const std::string&) {
    auto slot = std::make_shared<Slot>();
    slot->format = Format::Interstitial;
    auto ad = std::make_unique<LocalInterstitial>(*this, slot);
    slot->interstitial = ad.get();
    return ad;
}

std::unique_ptr<RewardedAd> LocalAdsSdk::CreateRewarded(const std::string&) {
    auto slot = std::make_shared<Slot>();
    slot->format = Format::Rewarded;
    auto ad = std::make_unique<LocalRewarded>(*this, slot);
    slot->rewarded = ad.get();
    return ad;
}

void LocalAdsSdk::LoadAppOpen(const std::string&, ScreenOrientation, const AdRequest&,
                              AppOpenLoaded onLoaded) {
    auto slot = std::make_shared<Slot>();
    slot->format = Format::AppOpen;
    slot->appOpenLoaded = std::move(onLoaded);
    StartLoad(slot);
}

// Decides the delay, outcome and creative at once, in a fixed order of random draws, so the same
// seed and the same calls repeat the same results. Only the reporting waits for the timer. loadMin
// must not exceed loadMax.
void LocalAdsSdk::StartLoad(const std::shared_ptr<Slot>& slot) {
    const float delay =
        std::uniform_real_distribution<float>(m_timings.loadMin, m_timings.loadMax)(m_rng);
    const bool fills = Fills();
    slot->id = m_nextId++;
    slot->creative = std::uniform_int_distribution<int>(0, 9999)(m_rng);
    const std::string reason =
        m_mode == AdsMode::Flaky ? "The house advert timed out." : "No house advert to show.";
    // The captured slot stays alive until the timer has run, even if the ad object goes first.
    After(delay, [this, slot, fills, reason] {
        if (slot->format == Format::AppOpen) {
            if (!fills) {
                const AdError error{reason};
                slot->appOpenLoaded(nullptr, &error);
                return;
            }
            // The callback must keep this pointer to show the advert later. If it does not, the ad
            // dies when the timer ends and its slot is marked destroyed.
            auto ad = std::make_shared<LocalAppOpen>(*this, slot);
            slot->appOpen = ad.get();
            slot->loaded = true;
            slot->appOpenLoaded(ad, nullptr);
            return;
        }
        // The ad may have gone during the delay, and the raw pointers below would then dangle.
        if (slot->destroyed) return;
        // A failed reload also clears an earlier success, which takes a visible banner off the
        // board.
        slot->loaded = fills;
        if (slot->banner) {
            if (fills && slot->banner->OnBannerAdLoaded) slot->banner->OnBannerAdLoaded();
            if (!fills && slot->banner->OnBannerAdLoadFailed)
                slot->banner->OnBannerAdLoadFailed(AdError{reason});
            PublishBanners();
        }
        if (slot->rewarded && fills && slot->rewarded->OnAdLoaded) slot->rewarded->OnAdLoaded();
    });
}

// A refused advert keeps used false and can be shown later; an interstitial is refused without a
// callback.
void LocalAdsSdk::Present(const std::shared_ptr<Slot>& slot) {
    if (m_showing) {
        // One full-screen advert at a time.
        const AdError busy{"Another advert is on screen."};
        if (slot->rewarded && slot->rewarded->OnAdFailedToShow)
            slot->rewarded->OnAdFailedToShow(busy);
        if (slot->appOpen && slot->appOpen->OnAdFailedToPresentFullScreenContent)
            slot->appOpen->OnAdFailedToPresentFullScreenContent(busy);
        return;
    }
    slot->used = true;
    m_showing = slot;
    m_shownFor = 0;
    HouseAdBoard::Get().SetCloseHandler([this] { return CloseFullScreen(); });
    if (slot->interstitial && slot->interstitial->OnAdOpening) slot->interstitial->OnAdOpening();
    if (slot->appOpen && slot->appOpen->OnAdDidPresentFullScreenContent)
        slot->appOpen->OnAdDidPresentFullScreenContent();
    // Puts the advert on the board now instead of at the next tick. Zero seconds leaves its
    // countdown untouched, but timers already due will fire here.
    Tick(0);
}

// Returns true only when an advert was taken down; before its wait is over the request is refused
// and the advert stays.
bool LocalAdsSdk::CloseFullScreen() {
    auto& board = HouseAdBoard::Get();
    if (!m_showing || !board.fullScreen || !board.fullScreen->closable) return false;
    // The screen is freed before the callbacks run, so a close callback can present the next
    // advert without being told that one is showing. The local pointer keeps the slot alive
    // meanwhile.
    std::shared_ptr<Slot> slot = std::move(m_showing);
    m_showing.reset();
    board.fullScreen.reset();
    if (slot->destroyed) return true;
    if (slot->interstitial && slot->interstitial->OnAdClosed) slot->interstitial->OnAdClosed();
    if (slot->rewarded && slot->rewarded->OnAdClosed) slot->rewarded->OnAdClosed();
    if (slot->appOpen && slot->appOpen->OnAdDidDismissFullScreenContent)
        slot->appOpen->OnAdDidDismissFullScreenContent();
    return true;
}

void LocalAdsSdk::Tick(float seconds) {
    m_now += seconds;
    // Timers may add timers; run what is due now, in the order it was asked for.
    std::vector<Timer> due;
    // Due timers leave m_timers before any of them fires, because a callback may add to that
    // vector. Timers due in the same tick run in the order they were added, not by due time.
    auto split = std::stable_partition(m_timers.begin(), m_timers.end(),
                                       [this](const Timer& t) { return t.due > m_now; });
    std::move(split, m_timers.end(), std::back_inserter(due));
    m_timers.erase(split, m_timers.end());
    for (auto& timer : due)
        timer.fire();

    auto& board = HouseAdBoard::Get();
    if (m_showing && m_showing->destroyed) {
        // Whoever asked for it is gone: nothing to report to.
        m_showing.reset();
        board.fullScreen.reset();
    }
    if (!m_showing) return;
    m_shownFor += seconds;
    const Slot& slot = *m_showing;
    HouseAdBoard::Advert advert;
    advert.id = slot.id;
    advert.format = slot.format;
    advert.creative = slot.creative;
    float wait = m_timings.interstitialCloseAfter;
    if (slot.format == Format::Rewarded) wait = m_timings.rewardedSeconds;
    if (slot.format == Format::AppOpen) wait = m_timings.appOpenCloseAfter;
    // With a wait of 5 seconds, 3 seconds on screen leave 2 and no close button; from 5 seconds on
    // this stays at 0 and the advert can be closed.
    advert.secondsLeft = std::max(0.0f, wait - m_shownFor);
    advert.closable = m_shownFor >= wait;
    board.fullScreen = advert;
    // rewardEarned lives in the slot so that the reward is paid once, though this test is reached
    // on each later tick. The reward comes when the wait ends, before the advert is closed.
    if (slot.format == Format::Rewarded && advert.closable && !m_showing->rewardEarned) {
        m_showing->rewardEarned = true;
        if (slot.rewarded->OnUserEarnedReward) slot.rewarded->OnUserEarnedReward(Reward{"cash", 1});
    }
    // The board's entry is built anew on each tick, so the flag has to be copied into it again.
    board.fullScreen->rewardEarned = m_showing->rewardEarned;
}

// Rebuilds the whole banner list from the slots, in order of creation. Call it after a change to
// loaded, visible or destroyed, or the board keeps showing the old state.
void LocalAdsSdk::PublishBanners() {
    auto& board = HouseAdBoard::Get();
    board.banners.clear();
    std::erase_if(m_banners, [](const std::weak_ptr<Slot>& w) { return w.expired(); });
    for (const auto& weak : m_banners) {
        auto slot = weak.lock();
        if (!slot || slot->destroyed || !slot->loaded || !slot->visible) continue;
        HouseAdBoard::Advert advert;
        advert.id = slot->id;
        advert.format = slot->format;
        advert.position = slot->position;
        advert.creative = slot->creative;
        board.banners.push_back(advert);
    }
}

// The dropped timers include a pending initialisation and unfinished loads, whose callbacks then
// never come. m_banners is kept, so a banner still loaded and visible returns with the next
// PublishBanners.
void LocalAdsSdk::Abandon() {
    // Nothing more is reported: a rewarded advert left before its end pays nothing, and a
    // game-over advert left open starts no run.
    m_timers.clear();
    m_showing.reset();
    HouseAdBoard::Get().Clear();
}
