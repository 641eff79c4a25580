/*
 * Creates the adverts, hands their SDK callbacks over to the main thread, and swaps used adverts
 * for new ones. Start initialises the SDK, and its answer sets off the first request of each slot.
 * A request destroys the slot's old ad, renews its serial, creates the new ad, attaches handlers
 * and only then loads. Handlers wrapped by OnMainThread carry that serial, so answers meant for an
 * earlier ad fall away. The show methods do nothing until the SDK is initialised and an ad is
 * ready, and the closing of a full-screen ad leads back into the request.
 */
#include "services/my_ads_manager.hpp"

#include "menus/menu_manager.hpp"
#include "platform/log.hpp"
#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"
#include "platform/ui/selectable.hpp"

#include <optional>

namespace {
// A panel the menu does not have is skipped.
void SetShown(GameObject* panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

// Only ever switches a button on; a null object or one without a Button is left alone.
void SetInteractable(GameObject* button) {
    if (Button* b = button ? button->GetComponent<Button>() : nullptr) b->setInteractable(true);
}

// Leaves the pointer null, which the show methods read as having no ad. An empty slot is fine, so
// requests can call this unconditionally.
template <class Ad> void DestroyAd(std::unique_ptr<Ad>& ad) {
    if (!ad) return;
    ad->Destroy();
    ad.reset();
}

// Replaces the first "{0}" only (3 is its length): "reason: {0}" with "timeout" gives "reason:
// timeout". A pattern without the mark comes back unchanged.
std::string Format(const std::string& pattern, const std::string& value) {
    std::string out = pattern;
    if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, value);
    return out;
}
} // namespace

MyAdsManager::MyAdsManager() = default;

// Only the base and the ad-unit identifiers are copied. The flags, load time and serials take
// their defaults, so the copy has to go through its own SDK initialisation before it requests
// anything.
MyAdsManager::MyAdsManager(const MyAdsManager& other)
    : ComponentOf<MyAdsManager>(other), adUnitIdBanner(other.adUnitIdBanner),
      adUnitIdBannerQuit(other.adUnitIdBannerQuit),
      adUnitIdInterstitialPause(other.adUnitIdInterstitialPause),
      adUnitIdInterstitialGameover(other.adUnitIdInterstitialGameover),
      adUnitIdRewardedCash(other.adUnitIdRewardedCash),
      adUnitIdRewardedContinue(other.adUnitIdRewardedContinue),
      adUnitIdAppOpen(other.adUnitIdAppOpen) {}

MyAdsManager::~MyAdsManager() {
    DestroyAll();
}

// Wraps a handler so that the SDK may call it from any thread while its body runs from the
// main-thread queue. Args must be named by the caller when the SDK event carries a value, as in
// OnMainThread<AdError>.
template <class... Args, class F>
std::function<void(Args...)> MyAdsManager::OnMainThread(Slot slot, F f) {
    ObjectRef<MyAdsManager> self(this);
    // The serial is read when the handler is wrapped, not when it fires, so Renew has to come
    // first. If a slot goes from 1 to 2, a late answer still carrying 1 is dropped.
    const uint64_t serial = m_Serials[slot];
    return [self, slot, serial, f](Args... args) {
        // The job holds its own copies of f and the arguments, so a handler can destroy the very
        // ad whose callback queued it.
        MainThreadQueue::Get().Post([self, slot, serial, f, args...]() {
            MyAdsManager* me = self.get();
            // Checked inside the job, because the controller or the ad may go away between queuing
            // and running.
            if (!me || me->m_destroyed || me->m_Serials[slot] != serial) return;
            f(*me, args...);
        });
    };
}

void MyAdsManager::Start() {
    DontDestroyOnLoad(gameObject());
    ObjectRef<MyAdsManager> self(this);
    // OnMainThread ties an answer to a slot's serial; initialisation belongs to no slot, so only
    // the controller's survival is checked here.
    Sdks::Ads().Initialize([self]() {
        MainThreadQueue::Get().Post([self]() {
            if (MyAdsManager* me = self.get(); me && !me->m_destroyed) me->OnSdkInitialized();
        });
    });
}

void MyAdsManager::OnDestroy() {
    DestroyAll();
}

void MyAdsManager::OnSdkInitialized() {
    // A repeated answer would otherwise destroy and request afresh ads that are already loaded.
    if (m_IsAdsSdkInitialized) return;
    // Set before the requests because LoadAppOpenAd returns at once while it is false.
    m_IsAdsSdkInitialized = true;
    RequestBanner();
    RequestBannerQuit();
    RequestInterstitialPause();
    RequestInterstitialGameover();
    RequestRewardedCash();
    RequestRewardedContinue();
    LoadAppOpenAd();
}

// Runs from both OnDestroy and the destructor; the second pass finds the pointers empty and does
// no harm.
void MyAdsManager::DestroyAll() {
    // Raising the serials first turns away answers already waiting in the queue, including an
    // app-open load still under way.
    for (auto& serial : m_Serials)
        ++serial;
    DestroyAd(bannerView);
    DestroyAd(bannerViewQuit);
    DestroyAd(interstitialPause);
    DestroyAd(interstitialGameover);
    DestroyAd(rewardedAdCash);
    DestroyAd(rewardedAdContinue);
    // Written out because this ad is held by a shared_ptr, while DestroyAd takes a unique_ptr.
    if (AppOpenAdMinimize) AppOpenAdMinimize->Destroy();
    AppOpenAdMinimize.reset();
    isBannerViewLoaded = isBannerViewQuitLoaded = isAppOpenShowingAd = false;
}

// Banners: asked for once per launch, hidden at once so they are seen only when shown.

void MyAdsManager::RequestBanner() {
    DestroyAd(bannerView);
    // Must precede the OnMainThread calls below, which capture the new serial.
    Renew(kBanner);
    bannerView = Sdks::Ads().CreateBanner(adUnitIdBanner, AdSize::Banner, AdPosition::Top);
    // Handlers are attached before LoadAd so that a quick answer finds them in place.
    bannerView->OnBannerAdLoaded =
        OnMainThread(kBanner, [](MyAdsManager& me) { me.isBannerViewLoaded = true; });
    bannerView->OnBannerAdLoadFailed =
        OnMainThread<AdError>(kBanner, [](MyAdsManager& me, const AdError&) {
            me.isBannerViewLoaded = false;
            // With the pointer null, ShowBanner and HideBanner do nothing from here on, as no
            // retry follows.
            DestroyAd(me.bannerView);
        });
    bannerView->LoadAd(AdRequest{});
    bannerView->Hide();
}

void MyAdsManager::RequestBannerQuit() {
    DestroyAd(bannerViewQuit);
    Renew(kBannerQuit);
    bannerViewQuit =
        Sdks::Ads().CreateBanner(adUnitIdBannerQuit, AdSize::MediumRectangle, AdPosition::TopRight);
    bannerViewQuit->OnBannerAdLoaded =
        OnMainThread(kBannerQuit, [](MyAdsManager& me) { me.isBannerViewQuitLoaded = true; });
    bannerViewQuit->OnBannerAdLoadFailed =
        OnMainThread<AdError>(kBannerQuit, [](MyAdsManager& me, const AdError&) {
            me.isBannerViewQuitLoaded = false;
            DestroyAd(me.bannerViewQuit);
        });
    bannerViewQuit->LoadAd(AdRequest{});
    bannerViewQuit->Hide();
}

void MyAdsManager::ShowBanner() {
    if (m_IsAdsSdkInitialized && isBannerViewLoaded && bannerView) bannerView->Show();
}

void MyAdsManager::HideBanner() {
    // Before the load is noted there is nothing to hide, since the request has already hidden the
    // banner.
    if (m_IsAdsSdkInitialized && isBannerViewLoaded && bannerView) bannerView->Hide();
}

void MyAdsManager::ShowBannerQuit() {
    if (m_IsAdsSdkInitialized && isBannerViewQuitLoaded && bannerViewQuit) bannerViewQuit->Show();
}

void MyAdsManager::HideBannerQuit() {
    if (m_IsAdsSdkInitialized && isBannerViewQuitLoaded && bannerViewQuit) bannerViewQuit->Hide();
}

// Interstitials: a failed load leaves the ad unloaded for the rest of the launch; only a
// showing that closes asks for the next one.

void MyAdsManager::RequestInterstitialPause() {
    DestroyAd(interstitialPause);
    Renew(kInterstitialPause);
    interstitialPause = Sdks::Ads().CreateInterstitial(adUnitIdInterstitialPause);
    interstitialPause->OnAdOpening = OnMainThread(kInterstitialPause, [](MyAdsManager&) {});
    interstitialPause->OnAdClosed = OnMainThread(kInterstitialPause, [](MyAdsManager& me) {
        DestroyAd(me.interstitialPause);
        // Creates a new ad under a new serial, so one showing prepares the next.
        me.RequestInterstitialPause();
    });
    interstitialPause->LoadAd(AdRequest{});
}

void MyAdsManager::RequestInterstitialGameover() {
    DestroyAd(interstitialGameover);
    Renew(kInterstitialGameover);
    interstitialGameover = Sdks::Ads().CreateInterstitial(adUnitIdInterstitialGameover);
    // The loading panel stays up until the advert really opens, then gives way to it. The menu is
    // looked up when the job runs, as there may be none by then.
    interstitialGameover->OnAdOpening = OnMainThread(kInterstitialGameover, [](MyAdsManager&) {
        if (MenuManager* menu = MenuManager::Instance()) SetShown(menu->m_PnlLoadingAD, false);
    });
    interstitialGameover->OnAdClosed = OnMainThread(kInterstitialGameover, [](MyAdsManager& me) {
        DestroyAd(me.interstitialGameover);
        me.RequestInterstitialGameover();
        // Play resumes only after the close, and after the next ad has been asked for. Without a
        // menu the new request still stands.
        if (MenuManager* menu = MenuManager::Instance()) menu->PlayAgainAfterAdvert();
    });
    interstitialGameover->LoadAd(AdRequest{});
}

bool MyAdsManager::ShowInterstitialPause() {
    if (!m_IsAdsSdkInitialized || !interstitialPause || !interstitialPause->IsLoaded())
        return false;
    interstitialPause->Show();
    return true;
}

// With CheckAvailablityOnly set, true means an ad is ready and nothing is shown; otherwise true
// means Show was called.
bool MyAdsManager::ShowInterstitialGameover(bool CheckAvailablityOnly) {
    if (!m_IsAdsSdkInitialized || !interstitialGameover) return false;
    if (!interstitialGameover->IsLoaded()) return false;
    if (CheckAvailablityOnly) return true;
    interstitialGameover->Show();
    return true;
}

// Rewarded adverts: the reward arrives only when the player has watched to the end.

void MyAdsManager::RequestRewardedCash() {
    DestroyAd(rewardedAdCash);
    Renew(kRewardedCash);
    rewardedAdCash = Sdks::Ads().CreateRewarded(adUnitIdRewardedCash);
    rewardedAdCash->OnAdLoaded = OnMainThread(kRewardedCash, [](MyAdsManager&) {
        if (MenuManager* menu = MenuManager::Instance()) SetInteractable(menu->m_BtnRewardedCash);
    });
    // An ad that could not be shown is replaced at once.
    rewardedAdCash->OnAdFailedToShow =
        OnMainThread<AdError>(kRewardedCash, [](MyAdsManager& me, const AdError&) {
            DestroyAd(me.rewardedAdCash);
            me.RequestRewardedCash();
        });
    // The amount reported by the SDK is ignored; the payout is kCashReward in money and 0 coins.
    // The reward must be queued ahead of the close, whose job renews the serial and would cause a
    // later reward to be dropped.
    rewardedAdCash->OnUserEarnedReward =
        OnMainThread<Reward>(kRewardedCash, [](MyAdsManager&, const Reward&) {
            MenuManager* menu = MenuManager::Instance();
            if (!menu) return;
            menu->UpdateMoneyAndCoins(kCashReward, 0);
            menu->ShowItemRecievedPnl(EnumItemReceived::CashReward, kCashReward);
        });
    rewardedAdCash->OnAdClosed = OnMainThread(kRewardedCash, [](MyAdsManager& me) {
        DestroyAd(me.rewardedAdCash);
        me.RequestRewardedCash();
    });
    rewardedAdCash->LoadAd(AdRequest{});
}

void MyAdsManager::RequestRewardedContinue() {
    DestroyAd(rewardedAdContinue);
    Renew(kRewardedContinue);
    rewardedAdContinue = Sdks::Ads().CreateRewarded(adUnitIdRewardedContinue);
    // The continue button becomes usable only once an ad has loaded.
    rewardedAdContinue->OnAdLoaded = OnMainThread(kRewardedContinue, [](MyAdsManager&) {
        if (MenuManager* menu = MenuManager::Instance())
            SetInteractable(menu->m_BtnRewardedContinue);
    });
    // The same continue step as the menu's own button, with its price check and charge.
    rewardedAdContinue->OnUserEarnedReward =
        OnMainThread<Reward>(kRewardedContinue, [](MyAdsManager&, const Reward&) {
            if (MenuManager* menu = MenuManager::Instance()) menu->OnBtnContinueFromHereClick();
        });
    rewardedAdContinue->OnAdClosed = OnMainThread(kRewardedContinue, [](MyAdsManager& me) {
        DestroyAd(me.rewardedAdContinue);
        me.RequestRewardedContinue();
    });
    rewardedAdContinue->LoadAd(AdRequest{});
}

// Does nothing when no ad is ready, and the caller is not told.
void MyAdsManager::ShowRewardedAdCash() {
    if (m_IsAdsSdkInitialized && rewardedAdCash && rewardedAdCash->IsLoaded())
        rewardedAdCash->Show();
}

void MyAdsManager::ShowRewardedAdContinue() {
    if (m_IsAdsSdkInitialized && rewardedAdContinue && rewardedAdContinue->IsLoaded())
        rewardedAdContinue->Show();
}

// The app-open advert: loaded at start-up and after each showing, shown only while fresh.

void MyAdsManager::LoadAppOpenAd() {
    // A fresh ad in hand is kept, so calling this repeatedly costs nothing.
    if (!m_IsAdsSdkInitialized || IsAppOpenAdAvailable()) return;
    ObjectRef<MyAdsManager> self(this);
    // A load still under way is superseded: its ad will arrive with an old serial and be
    // destroyed.
    const uint64_t serial = Renew(kAppOpenLoad);
    Sdks::Ads().LoadAppOpen(
        adUnitIdAppOpen, ScreenOrientation::LandscapeLeft, AdRequest{},
        [self, serial](std::shared_ptr<AppOpenAd> ad, const AdError* error) {
            // The error is copied because the job runs later, when the SDK's pointer may no longer
            // be valid.
            std::optional<AdError> failure;
            if (error) failure = *error;
            MainThreadQueue::Get().Post([self, serial, ad, failure]() {
                MyAdsManager* me = self.get();
                if (!me || me->m_destroyed || me->m_Serials[kAppOpenLoad] != serial) {
                    // An ad that arrives too late is never stored, so it has to be destroyed here.
                    if (ad) ad->Destroy();
                    return;
                }
                // A missing ad counts as a failure even without an error, and is logged with an
                // empty reason. Any older ad stays in place.
                if (failure || !ad) {
                    Debug::Log(Format("Failed to load the ad. (reason: {0})",
                                      failure ? failure->message : std::string()));
                    return;
                }
                if (me->AppOpenAdMinimize && me->AppOpenAdMinimize != ad)
                    me->AppOpenAdMinimize->Destroy();
                me->AppOpenAdMinimize = ad;
                // Age counts from the moment the ad is stored on the main thread.
                me->loadTime = UtcClock::Now();
            });
        });
}

bool MyAdsManager::IsAppOpenAdAvailable() const {
    if (!AppOpenAdMinimize) return false;
    // The 3600-second ratio makes the count fractional hours: 3 h 30 min gives 3.5 and is fresh,
    // while exactly 4.0 is not.
    const std::chrono::duration<double, std::ratio<3600>> age = UtcClock::Now() - loadTime;
    return age.count() < kAppOpenFreshHours;
}

void MyAdsManager::ShowAppOpenAdIfAvailable() {
    if (!m_IsAdsSdkInitialized || !IsAppOpenAdAvailable() || isAppOpenShowingAd) return;
    // Showing has a serial apart from loading, so renewing one does not cancel the other's
    // answers.
    Renew(kAppOpenShow);
    // Shared by dismissal and failure. The pointer must be cleared before LoadAppOpenAd, which
    // would return early while a fresh ad is still held.
    auto endShowing = [](MyAdsManager& me) {
        if (me.AppOpenAdMinimize) me.AppOpenAdMinimize->Destroy();
        me.AppOpenAdMinimize.reset();
        me.LoadAppOpenAd();
    };
    AppOpenAdMinimize->OnAdDidPresentFullScreenContent =
        OnMainThread(kAppOpenShow, [](MyAdsManager& me) { me.isAppOpenShowingAd = true; });
    AppOpenAdMinimize->OnAdDidDismissFullScreenContent =
        OnMainThread(kAppOpenShow, [endShowing](MyAdsManager& me) {
            Debug::Log("Closed app open ad");
            me.isAppOpenShowingAd = false;
            endShowing(me);
        });
    AppOpenAdMinimize->OnAdFailedToPresentFullScreenContent =
        OnMainThread<AdError>(kAppOpenShow, [endShowing](MyAdsManager& me, const AdError& e) {
            Debug::Log(Format("Failed to present the ad (reason: {0})", e.message));
            endShowing(me);
        });
    AppOpenAdMinimize->Show();
}
