/*
 * Hands out fake ad views that write into shared Ad records, and lets a test fire the matching
 * callbacks by hand. Each Create call makes a record, gives the view a share of it, keeps a raw
 * pointer back to the view and appends the record to ads. A test finds a record with Latest and
 * passes it to Load, Open, Earn, Close or a failure call, which invokes the callback set for that
 * kind. The caller owns the view, so a record may be answered only while its view is alive or once
 * Destroy has marked it.
 */
#include "services/scripted_ads_sdk.hpp"

namespace {
// The record is held by shared_ptr, so what the game did to a view stays readable after the game
// has freed it. Destroy only sets a flag; nothing leaves the list.
template <class Base> struct Tracked : Base {
    std::shared_ptr<ScriptedAdsSdk::Ad> ad;
    explicit Tracked(std::shared_ptr<ScriptedAdsSdk::Ad> a) : ad(std::move(a)) {}
    void Destroy() override { ad->destroyed = true; }
    void Show() override {
        ++ad->showCalls;
        ad->visible = true;
    }
};

struct Banner final : Tracked<BannerView> {
    using Tracked::Tracked;
    void LoadAd(const AdRequest&) override {}
    void Hide() override { ad->visible = false; }
};
struct Interstitial final : Tracked<InterstitialAd> {
    using Tracked::Tracked;
    void LoadAd(const AdRequest&) override {}
    // Show does not use the ad up: shown turns true in Open or FailShow, so the ad still counts as
    // loaded between Show and the test's answer.
    bool IsLoaded() const override { return ad->loaded && !ad->shown; }
};
struct Rewarded final : Tracked<RewardedAd> {
    using Tracked::Tracked;
    void LoadAd(const AdRequest&) override {}
    bool IsLoaded() const override { return ad->loaded && !ad->shown; }
};
struct AppOpen final : Tracked<AppOpenAd> {
    using Tracked::Tracked;
};
} // namespace

std::unique_ptr<BannerView> ScriptedAdsSdk::CreateBanner(const std::string& unit, AdSize,
                                                         AdPosition) {
    auto ad = std::make_shared<Ad>(Kind::Banner, unit);
    auto view = std::make_unique<Banner>(ad);
    // A raw pointer, because the view already shares ownership of the record and an owning pointer
    // back would form a cycle.
    ad->banner = view.get();
    ads.push_back(ad);
    return view;
}

std::unique_ptr<InterstitialAd> ScriptedAdsSdk::CreateInterstitial(const std::string& unit) {
    auto ad = std::make_shared<Ad>(Kind::Interstitial, unit);
    auto view = std::make_unique<Interstitial>(ad);
    ad->interstitial = view.get();
    ads.push_back(ad);
    return view;
}

std::unique_ptr<RewardedAd> ScriptedAdsSdk::CreateRewarded(const std::string& unit) {
    auto ad = std::make_shared<Ad>(Kind::Rewarded, unit);
    auto view = std::make_unique<Rewarded>(ad);
    ad->rewarded = view.get();
    ads.push_back(ad);
    return view;
}

// No view exists at this point, only the record and the stored callback. Load later builds the
// view and passes it on; FailLoad passes null and an error.
void ScriptedAdsSdk::LoadAppOpen(const std::string& unit, ScreenOrientation, const AdRequest&,
                                 AppOpenLoaded onLoaded) {
    auto ad = std::make_shared<Ad>(Kind::AppOpen, unit);
    ad->appOpenLoaded = std::move(onLoaded);
    ads.push_back(ad);
}

// Searches from the newest record back. With records A and then B for one unit, B destroyed, it
// returns A.
ScriptedAdsSdk::Ad* ScriptedAdsSdk::Latest(const std::string& unit) const {
    for (auto it = ads.rbegin(); it != ads.rend(); ++it)
        if ((*it)->unit == unit && !(*it)->destroyed) return it->get();
    return nullptr;
}

// Destroyed records count too, unlike in Latest, so an ad that was replaced once gives 2.
int ScriptedAdsSdk::CountFor(const std::string& unit) const {
    int n = 0;
    for (const auto& ad : ads)
        n += ad->unit == unit;
    return n;
}

void ScriptedAdsSdk::Load(Ad& ad) {
    if (ad.destroyed) return; // no SDK answers for an ad after Destroy
    ad.loaded = true;
    switch (ad.kind) {
    case Kind::Banner:
        if (ad.banner->OnBannerAdLoaded) ad.banner->OnBannerAdLoaded();
        break;
    case Kind::Rewarded:
        if (ad.rewarded->OnAdLoaded) ad.rewarded->OnAdLoaded();
        break;
    // An interstitial gets no callback here; the game learns of the load through IsLoaded, which
    // reads the flag set above.
    case Kind::Interstitial:
        break;
    case Kind::AppOpen: {
        auto view = std::make_shared<AppOpen>(nullptr);
        // The view tracks the record it came from, without owning it in a cycle.
        view->ad = std::shared_ptr<Ad>(std::shared_ptr<Ad>{}, &ad);
        // Stored before the callback runs, so Open, Close and FailShow can reach the view even
        // from inside it. The view's pointer to the record does not own it, so the record has to
        // outlive the view.
        ad.appOpen = view;
        ad.appOpenLoaded(view, nullptr);
        break;
    }
    }
}

void ScriptedAdsSdk::FailLoad(Ad& ad, const std::string& message) {
    if (ad.destroyed) return; // no SDK answers for an ad after Destroy
    // Lives only for this call. The app-open callback receives its address and must not keep it.
    const AdError error{message};
    if (ad.kind == Kind::Banner && ad.banner->OnBannerAdLoadFailed)
        ad.banner->OnBannerAdLoadFailed(error);
    if (ad.kind == Kind::AppOpen) ad.appOpenLoaded(nullptr, &error);
}

// An app-open ad must have been through Load first, since appOpen is null until then.
void ScriptedAdsSdk::Open(Ad& ad) {
    if (ad.destroyed) return; // no SDK answers for an ad after Destroy
    ad.shown = true;
    if (ad.kind == Kind::Interstitial && ad.interstitial->OnAdOpening)
        ad.interstitial->OnAdOpening();
    if (ad.kind == Kind::AppOpen && ad.appOpen->OnAdDidPresentFullScreenContent)
        ad.appOpen->OnAdDidPresentFullScreenContent();
}

void ScriptedAdsSdk::Close(Ad& ad) {
    if (ad.destroyed) return; // no SDK answers for an ad after Destroy
    ad.visible = false;
    if (ad.kind == Kind::Interstitial && ad.interstitial->OnAdClosed) ad.interstitial->OnAdClosed();
    if (ad.kind == Kind::Rewarded && ad.rewarded->OnAdClosed) ad.rewarded->OnAdClosed();
    if (ad.kind == Kind::AppOpen && ad.appOpen->OnAdDidDismissFullScreenContent)
        ad.appOpen->OnAdDidDismissFullScreenContent();
}

// No test of the kind is needed, because only CreateRewarded sets the rewarded pointer. No flag
// changes, so Earn works before or after Close.
void ScriptedAdsSdk::Earn(Ad& ad) {
    if (ad.destroyed) return; // no SDK answers for an ad after Destroy
    if (ad.rewarded && ad.rewarded->OnUserEarnedReward)
        ad.rewarded->OnUserEarnedReward(Reward{"coins", 10});
}

// A failed show still uses the ad up: with shown set, IsLoaded returns false and the game needs a
// new ad. An interstitial gets the flags but no callback.
void ScriptedAdsSdk::FailShow(Ad& ad, const std::string& message) {
    if (ad.destroyed) return; // no SDK answers for an ad after Destroy
    ad.visible = false;
    ad.shown = true;
    if (ad.kind == Kind::Rewarded && ad.rewarded->OnAdFailedToShow)
        ad.rewarded->OnAdFailedToShow(AdError{message});
    if (ad.kind == Kind::AppOpen && ad.appOpen->OnAdFailedToPresentFullScreenContent)
        ad.appOpen->OnAdFailedToPresentFullScreenContent(AdError{message});
}
