// An SDK that answers from its own threads, as real ones do: the game must see each answer
// only on its main thread, between frames.
#include "platform/log.hpp"
#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"
#include "services/my_ads_manager.hpp"
#include "support/test_scene.hpp"

#include <atomic>
#include <thread>

namespace {
// Runs each answer on a new thread. After Join the callbacks have finished on their side, so
// whatever the game has not yet shown must be waiting for its main thread.
class WorkerThreadAdsSdk final : public AdsSdk {
public:
    std::vector<std::thread> workers;
    // Destroying a std::thread that is still joinable ends the program, so the remaining workers
    // are joined first.
    ~WorkerThreadAdsSdk() override { Join(); }
    // The vector has no lock: Answer and Join belong on the test's thread, and a callback must not
    // call Answer from a worker.
    void Join() {
        for (auto& w : workers)
            w.join();
        // A thread can be joined only once; emptying the list lets Join be called again after each
        // round.
        workers.clear();
    }
    void Answer(std::function<void()> f) { workers.emplace_back(std::move(f)); }

    void Initialize(std::function<void()> onComplete) override { Answer(onComplete); }
    std::unique_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition) override {
        return std::make_unique<Banner>(*this);
    }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string&) override {
        return std::make_unique<Interstitial>();
    }
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string&) override {
        return std::make_unique<Rewarded>(*this);
    }
    void LoadAppOpen(const std::string&, ScreenOrientation, const AdRequest&,
                     AppOpenLoaded onLoaded) override {
        Answer([onLoaded] {
            // The error sits on the worker's stack, so a receiver that defers its handling has to
            // copy the text before returning.
            const AdError error{"no fill"};
            onLoaded(nullptr, &error);
        });
    }

private:
    struct Banner final : BannerView {
        explicit Banner(WorkerThreadAdsSdk& s) : sdk(s) {}
        WorkerThreadAdsSdk& sdk;
        void LoadAd(const AdRequest&) override {
            // Captures the view itself, so the view must live until Join, and its callback must be
            // assigned before LoadAd.
            sdk.Answer([this] { OnBannerAdLoaded(); });
        }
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
        explicit Rewarded(WorkerThreadAdsSdk& s) : sdk(s) {}
        WorkerThreadAdsSdk& sdk;
        // Written by a worker and read by the game's thread, hence atomic.
        std::atomic<bool> loaded{false};
        void LoadAd(const AdRequest&) override {
            sdk.Answer([this] {
                loaded = true;
                OnAdLoaded();
            });
        }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            // Cleared on the caller's thread before the worker starts, so IsLoaded is false as
            // soon as Show returns.
            loaded = false;
            sdk.Answer([this] {
                OnUserEarnedReward(Reward{"cash", 1});
                OnAdClosed();
            });
        }
        void Destroy() override {}
    };
};

class WorkerThreadAdsTest : public TestSceneTest {
protected:
    void SetUp() override {
        Sdks::SetAds(&sdk);
        TestSceneTest::SetUp();
        // Added after the base SetUp has run its one frame, so the manager starts in the test's
        // own first Step, with the unit id below already set.
        ads = h->scene().CreateGameObject("MyAdsManager")->AddComponent<MyAdsManager>();
        ads->adUnitIdRewardedCash = "cash";
    }
    void TearDown() override {
        // Workers call into views and callbacks of the scene, so they must end before it is torn
        // down. The queue is cleared after that, when no worker can add to it.
        sdk.Join();
        TestSceneTest::TearDown();
        MainThreadQueue::Get().Clear();
        Sdks::SetAds(nullptr);
    }
    WorkerThreadAdsSdk sdk;
    MyAdsManager* ads = nullptr;
};
} // namespace

TEST_F(WorkerThreadAdsTest, AnswersFromOtherThreadsWaitForTheMainThread) {
    Step(); // Start asks the SDK to initialise
    // Each round has the same shape: Join lets the SDK finish answering, the checks show the game
    // unchanged, and the next Step delivers the answers.
    sdk.Join();
    EXPECT_FALSE(ads->m_IsAdsSdkInitialized) << "handled on the SDK's own thread";
    Step();
    EXPECT_TRUE(ads->m_IsAdsSdkInitialized);

    sdk.Join(); // every slot has answered on its thread
    EXPECT_FALSE(ads->isBannerViewLoaded);
    EXPECT_TRUE(Debug::Lines().empty());
    Step();
    EXPECT_TRUE(ads->isBannerViewLoaded);
    EXPECT_TRUE(Debug::Contains("Failed to load the ad. (reason: no fill)"));

    GlobalInfo::g_Money = 10;
    ads->ShowRewardedAdCash();
    sdk.Join();
    EXPECT_EQ(GlobalInfo::g_Money, 10);
    Step();
    // The SDK reported an amount of 1, but the expected gain is the game's own kCashReward.
    EXPECT_EQ(GlobalInfo::g_Money, 10 + MyAdsManager::kCashReward);
}
