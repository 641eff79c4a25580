#include "platform/sdk/sdks.hpp"

#include "platform/sdk/main_thread_queue.hpp"

namespace {
// Nothing ever initialises, loads or signs in.
class SilentAds final : public AdsSdk {
public:
    void Initialize(std::function<void()>) override {}
    std::unique_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition) override {
        // Real objects rather than null, so callers can use them without a check.
        return std::make_unique<Banner>();
    }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string&) override {
        return std::make_unique<Interstitial>();
    }
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string&) override {
        return std::make_unique<Rewarded>();
    }
    void LoadAppOpen(const std::string&, ScreenOrientation, const AdRequest&,
                     AppOpenLoaded) override {}

private:
    struct Banner final : BannerView {
        void LoadAd(const AdRequest&) override {}
        void Show() override {}
        void Hide() override {}
        void Destroy() override {}
    };
    struct Interstitial final : InterstitialAd {
        void LoadAd(const AdRequest&) override {}
        bool IsLoaded() const override { return false; }
        void Show() override {}
        void Destroy() override {}
    };
    struct Rewarded final : RewardedAd {
        void LoadAd(const AdRequest&) override {}
        bool IsLoaded() const override { return false; }
        void Show() override {}
        void Destroy() override {}
    };
};

class SilentGameServices final : public GameServicesSdk, GameServicesPlatform {
public:
    void InitializeInstance(const GameServicesConfig&) override {}
    void SetDebugLogEnabled(bool) override {}
    GameServicesPlatform* Activate() override { return this; }
    void Authenticate(SignInInteractivity, std::function<void(SignInStatus)>) override {}
    void ReportScore(int64_t, const std::string&, const ScoreDetails&,
                     std::function<void(bool)>) override {}
    void ShowLeaderboardUI(const std::string&) override {}
};

class SilentAppServices final : public AppServicesSdk {
public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)>) override {}
    const AppInstance* DefaultInstance() override { return &m_app; }

private:
    AppInstance m_app{"[DEFAULT]"};
};

// The pointers are not owned: whoever sets a backend must set null or another one before
// destroying it.
struct Installed {
    SilentAds silentAds;
    SilentGameServices silentGameServices;
    SilentAppServices silentAppServices;
    AdsSdk* ads = nullptr;
    GameServicesSdk* gameServices = nullptr;
    AppServicesSdk* appServices = nullptr;
};

Installed& State() {
    // Built on first use, so it is ready even for a call made during static initialisation
    // elsewhere.
    static Installed installed;
    return installed;
}
} // namespace

AdsSdk& Sdks::Ads() {
    auto& s = State();
    // Chosen on each call; a reference kept across SetAds still leads to the earlier backend.
    return s.ads ? *s.ads : s.silentAds;
}

GameServicesSdk& Sdks::GameServices() {
    auto& s = State();
    return s.gameServices ? *s.gameServices : s.silentGameServices;
}

AppServicesSdk& Sdks::AppServices() {
    auto& s = State();
    return s.appServices ? *s.appServices : s.silentAppServices;
}

void Sdks::SetAds(AdsSdk* sdk) {
    State().ads = sdk;
}
void Sdks::SetGameServices(GameServicesSdk* sdk) {
    State().gameServices = sdk;
}
void Sdks::SetAppServices(AppServicesSdk* sdk) {
    State().appServices = sdk;
}

bool Sdks::anyInstalled() {
    const auto& s = State();
    return s.ads || s.gameServices || s.appServices;
}

void Sdks::Pump(float seconds) {
    Ads().Tick(seconds);
    GameServices().Tick(seconds);
    AppServices().Tick(seconds);
    // Runs last, so callbacks that the backends post during their Tick reach the game in this same
    // frame.
    MainThreadQueue::Get().RunPending();
}

void Sdks::Shutdown() {
    // Comes before the queue, so the callbacks run after it find the adverts already dropped.
    Ads().Abandon();
    MainThreadQueue::Get().RunPending();
}
