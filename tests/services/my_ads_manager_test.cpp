/*
 * Takes the advertising controller through the life of each advert slot: asked for, loaded, shown,
 * then closed or failed, and in some cases asked for again. The tests play the SDK: Initialise
 * reports it ready, AdOf finds a unit's newest ad, and Answer raises an event and runs the frame
 * in which the controller hears it. Results are read from the scripted ads' counters and from the
 * game's money, cover and buttons. Because AdOf moves on to the replacement, a test that needs the
 * old ad takes its reference before the event that replaces it.
 */
#include "services/ads_fixture.hpp"

#include "game_flow/global_info.hpp"

#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/ui/selectable.hpp"

#include <filesystem>
#include <unistd.h>

using Kind = ScriptedAdsSdk::Kind;

TEST_F(AdsTest, BeforeTheSdkIsReadyNothingShowsAndNothingIsAsked) {
    EXPECT_TRUE(sdk.ads.empty());
    ads->ShowBanner();
    ads->ShowBannerQuit();
    ads->ShowRewardedAdCash();
    ads->ShowRewardedAdContinue();
    ads->ShowAppOpenAdIfAvailable();
    ads->LoadAppOpenAd();
    // The interstitial calls report false, which tells the caller to carry on without an advert.
    EXPECT_FALSE(ads->ShowInterstitialPause());
    EXPECT_FALSE(ads->ShowInterstitialGameover(true));
    EXPECT_FALSE(ads->ShowInterstitialGameover(false));
    EXPECT_TRUE(sdk.ads.empty());
}

TEST_F(AdsTest, OnceReadyEverySlotIsAskedForInOrder) {
    Initialise();
    EXPECT_TRUE(ads->m_IsAdsSdkInitialized);
    std::vector<std::string> units;
    for (const auto& ad : sdk.ads)
        units.push_back(ad->unit);
    // Comparing the whole list checks the order and also that no slot was asked for twice.
    EXPECT_EQ(units, (std::vector<std::string>{"banner", "banner-quit", "pause", "gameover", "cash",
                                               "continue", "app-open"}));
    // Banners are hidden straight after asking, so they are only seen through ShowBanner.
    EXPECT_FALSE(AdOf("banner").visible);
    EXPECT_FALSE(AdOf("banner-quit").visible);
}

TEST_F(AdsTest, BannersShowAndHideOnceLoadedAndAFailedOneIsGoneForTheLaunch) {
    Initialise();
    ads->ShowBanner(); // not loaded yet
    EXPECT_FALSE(AdOf("banner").visible);
    Answer([&] { sdk.Load(AdOf("banner")); });
    ads->ShowBanner();
    EXPECT_TRUE(AdOf("banner").visible);
    ads->HideBanner();
    EXPECT_FALSE(AdOf("banner").visible);

    // The reference is taken while the ad is live; the scripted ad can still be read after the
    // controller has destroyed it.
    ScriptedAdsSdk::Ad& quit = AdOf("banner-quit");
    Answer([&] { sdk.FailLoad(quit); });
    EXPECT_TRUE(quit.destroyed);
    EXPECT_FALSE(ads->isBannerViewQuitLoaded);
    ads->ShowBannerQuit();
    ads->HideBannerQuit();
    // Ten seconds' worth of frames at 60 a second, so that a retry on a timer would have a chance
    // to show up in the count.
    Step(600);
    EXPECT_EQ(sdk.CountFor("banner-quit"), 1) << "a failed banner is asked for again";
    EXPECT_EQ(quit.showCalls, 0);
}

TEST_F(AdsTest, InterstitialsShowWhenLoadedAndAreAskedForAgainOnlyAfterClosing) {
    Initialise();
    EXPECT_FALSE(ads->ShowInterstitialPause()) << "shown before it loaded";
    ScriptedAdsSdk::Ad& first = AdOf("pause");
    // Only the flag is set and no load event is raised: the controller asks the ad itself whether
    // it is ready at the moment of showing.
    first.loaded = true;
    EXPECT_TRUE(ads->ShowInterstitialPause());
    EXPECT_EQ(first.showCalls, 1);
    Answer([&] { sdk.Open(first); });
    // Opening does not request the next ad; closing does, which takes the count from 1 to 2.
    EXPECT_EQ(sdk.CountFor("pause"), 1);
    Answer([&] { sdk.Close(first); });
    EXPECT_TRUE(first.destroyed);
    EXPECT_EQ(sdk.CountFor("pause"), 2);
    EXPECT_FALSE(ads->ShowInterstitialPause()) << "the next one has not loaded yet";

    // One that never loads stays the only one asked for: no retry loop.
    Step(600);
    EXPECT_EQ(sdk.CountFor("pause"), 2);
    EXPECT_EQ(sdk.CountFor("gameover"), 1);
}

TEST_F(AdsTest, GameOverInterstitialCheckOnlyAnswersWithoutShowing) {
    Initialise();
    EXPECT_FALSE(ads->ShowInterstitialGameover(true)) << "not loaded yet";
    ScriptedAdsSdk::Ad& ad = AdOf("gameover");
    ad.loaded = true;
    // The argument true means check only: the answer is the same as for a real show, but showCalls
    // stays at 0. Passing false shows the ad.
    EXPECT_TRUE(ads->ShowInterstitialGameover(true));
    EXPECT_EQ(ad.showCalls, 0);
    EXPECT_TRUE(ads->ShowInterstitialGameover(false));
    EXPECT_EQ(ad.showCalls, 1);
}

TEST_F(AdsTest, GameOverInterstitialOpeningLiftsTheCover) {
    GameObject* cover = h->scene().CreateGameObject("PnlLoadingAD");
    t.menu->m_PnlLoadingAD = cover;
    Initialise();
    ScriptedAdsSdk::Ad& ad = AdOf("gameover");
    ad.loaded = true;
    ASSERT_TRUE(ads->ShowInterstitialGameover(false));
    // The cover outlasts the show call and is lifted by the SDK's opening event, so the player
    // does not see the scene in between.
    EXPECT_TRUE(cover->activeSelf());
    Answer([&] { sdk.Open(ad); });
    EXPECT_FALSE(cover->activeSelf());
    Answer([&] { sdk.Close(ad); });
    EXPECT_TRUE(ad.destroyed);
    EXPECT_EQ(sdk.CountFor("gameover"), 2);
}

// Adds a real preferences file to the fixture, so that a test can check that the money reached the
// disk and not just the static in memory.
class CashRewardTest : public AdsTest {
protected:
    void SetUp() override {
        m_dir = testing::TempDir() + "/lanerush-cash-reward-" + std::to_string(getpid());
        std::filesystem::remove_all(m_dir);
        AdsTest::SetUp(); // starts on a closed store
        PlayerPrefs::Open(m_dir + "/prefs.sqlite3");
    }
    void TearDown() override {
        AdsTest::TearDown();
        // Closed after the scene, which may still use the store, and before the folder holding the
        // file is deleted.
        PlayerPrefs::Close();
        std::filesystem::remove_all(m_dir);
    }
    std::string m_dir;
};

TEST_F(CashRewardTest, WatchingToTheEndPaysExactlyFiftyAndSavesIt) {
    GlobalInfo::g_Money = 120;
    Initialise();
    ScriptedAdsSdk::Ad& ad = AdOf("cash");
    Answer([&] { sdk.Load(ad); });
    ads->ShowRewardedAdCash();
    EXPECT_EQ(ad.showCalls, 1);
    Answer([&] { sdk.Earn(ad); });
    // 120 + 50 = 170. The reward is paid on the earn event, and the close event that follows adds
    // nothing.
    EXPECT_EQ(GlobalInfo::g_Money, 170);
    Answer([&] { sdk.Close(ad); });
    EXPECT_EQ(GlobalInfo::g_Money, 170) << "closing paid again";
    EXPECT_EQ(sdk.CountFor("cash"), 2);

    const std::string file = PlayerPrefs::path();
    // Reopening makes the value come from the file rather than from the store that was open during
    // the payment.
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("Money", 0), 170);
}

TEST_F(AdsTest, CashRewardClosedEarlyPaysNothing) {
    GlobalInfo::g_Money = 120;
    Initialise();
    ScriptedAdsSdk::Ad& ad = AdOf("cash");
    Answer([&] { sdk.Load(ad); });
    ads->ShowRewardedAdCash();
    // Closing without an earn event is how the SDK reports an advert abandoned halfway.
    Answer([&] { sdk.Close(ad); });
    EXPECT_EQ(GlobalInfo::g_Money, 120);
}

TEST_F(AdsTest, RewardedButtonPressedWhileTheNextAdLoadsDoesNothing) {
    Initialise();
    ScriptedAdsSdk::Ad& used = AdOf("cash");
    Answer([&] { sdk.Load(used); });
    ads->ShowRewardedAdCash();
    Answer([&] { sdk.Close(used); });
    ScriptedAdsSdk::Ad& next = AdOf("cash");
    // Closing has put a new ad in the slot, not loaded yet. If AdOf still returned the used one,
    // the checks below would say nothing about the replacement.
    ASSERT_NE(&next, &used);
    ads->ShowRewardedAdCash();
    ads->ShowRewardedAdCash();
    EXPECT_EQ(used.showCalls, 1);
    EXPECT_EQ(next.showCalls, 0);
    // One request at the start and one at closing; the two presses add none.
    EXPECT_EQ(sdk.CountFor("cash"), 2);
}

TEST_F(AdsTest, CashRewardThatFailsToShowIsReplaced) {
    Initialise();
    ScriptedAdsSdk::Ad& ad = AdOf("cash");
    Answer([&] { sdk.Load(ad); });
    ads->ShowRewardedAdCash();
    // A failed show ends the ad just as closing does: it is destroyed and the slot is asked for
    // again.
    Answer([&] { sdk.FailShow(ad); });
    EXPECT_TRUE(ad.destroyed);
    EXPECT_EQ(sdk.CountFor("cash"), 2);
}

TEST_F(AdsTest, AnswersAboutAReplacedAdAreIgnored) {
    GlobalInfo::g_Money = 500;
    Initialise();
    ScriptedAdsSdk::Ad& ad = AdOf("cash");
    Answer([&] { sdk.Load(ad); });
    ads->ShowRewardedAdCash();
    // A reward reported after the failure, in the same frame, belongs to the ad that failed.
    Answer([&] {
        // Both events are raised before the single frame, so the controller hears of them
        // together. The failure comes first and replaces the ad, and the reward that follows no
        // longer matches the ad in the slot.
        sdk.FailShow(ad);
        sdk.Earn(ad);
    });
    EXPECT_EQ(GlobalInfo::g_Money, 500);
}

// The app-open advert is fresh for strictly less than four hours after it loaded.
TEST_F(AdsTest, AppOpenAdvertIsShownOnlyWhileFresh) {
    const auto loadedAt =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + std::chrono::hours{9};
    UtcClock::TimePoint now = loadedAt;
    // The clock reads now by reference, so assigning to it moves the controller's time. It is
    // installed before the load so that the load time is taken from it; TearDown puts the normal
    // clock back.
    UtcClock::Use([&] { return now; });
    Initialise();
    ScriptedAdsSdk::Ad& ad = AdOf("app-open");
    Answer([&] { sdk.Load(ad); });

    struct Case {
        std::chrono::minutes age;
        bool shown;
    };
    // 3 h 59 min is 239 minutes and still shows; exactly 240 does not, so the limit itself already
    // counts as stale.
    for (const Case& c :
         {Case{std::chrono::minutes(3 * 60 + 59), true}, Case{std::chrono::minutes(4 * 60), false},
          Case{std::chrono::minutes(9 * 60), false}}) {
        now = loadedAt + c.age;
        // showCalls adds up over the cases because the same ad is reused, so each case looks at
        // the difference.
        const int before = ad.showCalls;
        ads->ShowAppOpenAdIfAvailable();
        EXPECT_EQ(ad.showCalls - before, c.shown ? 1 : 0) << c.age.count() << " minutes old";
        if (c.shown) Answer([&] { sdk.Close(ad); });
        // Closing after the first case makes the controller drop this ad and ask for another.
        // Without putting the ad and its load time back, the later cases would show nothing merely
        // for want of a loaded ad, and the age would go untested.
        ads->AppOpenAdMinimize = ad.appOpen; // the same ad again for the next age
        ads->loadTime = loadedAt;
    }
}

TEST_F(AdsTest, AppOpenAdvertOnScreenIsNotShownTwiceAndIsReplacedWhenDismissed) {
    Initialise();
    ScriptedAdsSdk::Ad& ad = AdOf("app-open");
    Answer([&] { sdk.Load(ad); });
    ads->ShowAppOpenAdIfAvailable();
    Answer([&] { sdk.Open(ad); });
    EXPECT_TRUE(ads->isAppOpenShowingAd);
    ads->ShowAppOpenAdIfAvailable();
    EXPECT_EQ(ad.showCalls, 1);
    Answer([&] { sdk.Close(ad); });
    EXPECT_FALSE(ads->isAppOpenShowingAd);
    EXPECT_TRUE(ad.destroyed);
    EXPECT_TRUE(Debug::Contains("Closed app open ad"));
    EXPECT_EQ(sdk.CountFor("app-open"), 2);
}

TEST_F(AdsTest, AppOpenFailuresAreLoggedAndNothingIsShown) {
    Initialise();
    ScriptedAdsSdk::Ad& first = AdOf("app-open");
    Answer([&] { sdk.FailLoad(first, "no fill"); });
    EXPECT_TRUE(Debug::Contains("Failed to load the ad. (reason: no fill)"));
    // A failed load leaves the slot null, so the show call below has nothing to present, and it
    // does not request a new ad either.
    EXPECT_EQ(ads->AppOpenAdMinimize, nullptr);
    ads->ShowAppOpenAdIfAvailable();
    EXPECT_EQ(sdk.CountFor("app-open"), 1) << "a failed load is not retried on its own";

    // After a failed load it takes an explicit call to ask again.
    ads->LoadAppOpenAd();
    ScriptedAdsSdk::Ad& second = AdOf("app-open");
    Answer([&] { sdk.Load(second); });
    ads->ShowAppOpenAdIfAvailable();
    Answer([&] { sdk.FailShow(second, "window gone"); });
    EXPECT_TRUE(Debug::Contains("Failed to present the ad (reason: window gone)"));
    EXPECT_FALSE(ads->isAppOpenShowingAd);
    // The failed load, the explicit request, and the replacement asked for after the failed show.
    EXPECT_EQ(sdk.CountFor("app-open"), 3);
}

TEST_F(AdsTest, SceneReloadKeepsTheOneInitialisedController) {
    Initialise();
    h->scene().Reload();
    Step();
    // The search has to find exactly one controller, and the pointer comparison shows that it is
    // the one from before the reload and not a fresh copy.
    auto all = h->scene().FindObjectsOfType<MyAdsManager>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], ads);
    EXPECT_EQ(MyAdsManager::Instance(), ads);
    EXPECT_TRUE(ads->m_IsAdsSdkInitialized);
    EXPECT_EQ(sdk.CountFor("banner"), 1) << "the kept controller asked again";
}

// A play-again press with an interstitial ready: the new run starts exactly once, whether the
// advert opens at once, opens late, or never opens.
TEST_F(AdsTest, APlayAgainPressStartsTheNextRunOnceAroundTheInterstitial) {
    GameObject* cover = h->scene().CreateGameObject("PnlLoadingAD");
    t.menu->m_PnlLoadingAD = cover;
    Initialise();
    enum class Advert { OpensAtOnce, OpensLate, NeverOpens, FailsToShow };
    const struct {
        Advert advert;
        const char* what;
    } cases[] = {
        {Advert::OpensAtOnce, "opens at once"},
        {Advert::OpensLate, "opens after the wait for it"},
        {Advert::NeverOpens, "never opens"},
        {Advert::FailsToShow, "is gone when shown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalInfo::g_PlayAgainCounter = 2; // an even press may show one
        t.game->m_DistanceCovered = 3.5f;
        // -1 stands for no countdown here, so a 3 seen later can only come from a run started in
        // this case.
        t.game->m_timerForPlayStart = -1;
        ScriptedAdsSdk::Ad& ad = AdOf("gameover");
        ad.loaded = true;
        const int showsBefore = ad.showCalls;
        int runsStarted = 0;
        // A new run's countdown stands at 3 for its first second: count it, then clear it.
        auto tally = [&] {
            if (t.game->m_timerForPlayStart != 3) return;
            ++runsStarted;
            t.game->m_timerForPlayStart = -1;
        };
        // Looks every 30 frames, half a second by its own count. That is shorter than the second
        // for which the 3 stands, so no start slips by between two looks.
        auto watch = [&](float seconds) {
            for (float s = 0; s < seconds; s += 0.5f) {
                Step(30);
                tally();
            }
        };
        auto answer = [&](auto f) {
            Answer(f);
            tally();
        };
        t.menu->OnBtnPlayAgainClick();
        EXPECT_TRUE(cover->activeSelf());
        // The press found a loaded advert and put up the cover; the advert then vanishes before
        // the delayed show. showCalls does not move, yet the run still has to start.
        if (c.advert == Advert::FailsToShow) ad.loaded = false;
        watch(2.5f); // the advert is asked for 2 s after the press
        EXPECT_EQ(ad.showCalls - showsBefore, c.advert == Advert::FailsToShow ? 0 : 1);
        if (c.advert == Advert::OpensAtOnce) {
            answer([&] { sdk.Open(ad); });
            EXPECT_FALSE(cover->activeSelf());
            // Longer than the wait in the late case, where the run has started by 8.5 s after the
            // press (2.5 + 6). An advert that did open must therefore hold back that start until
            // it closes.
            watch(10);
            EXPECT_EQ(runsStarted, 0) << "the run started under the advert";
            answer([&] { sdk.Close(ad); });
        } else if (c.advert == Advert::OpensLate) {
            watch(6);
            EXPECT_EQ(runsStarted, 1) << "the player would wait under the cover for good";
            answer([&] { sdk.Open(ad); });
            // The run is already under way, so this closing must not start another; the count is
            // checked again below.
            answer([&] { sdk.Close(ad); });
        }
        watch(6);
        EXPECT_EQ(runsStarted, 1);
        EXPECT_FALSE(cover->activeSelf());
        // Back from 3.5 to 0, so the run was really reset and not just counted down.
        EXPECT_EQ(t.game->m_DistanceCovered, 0.0f);
        // An advert that opens and closes long after changes nothing either.
        if (c.advert == Advert::NeverOpens) {
            answer([&] { sdk.Open(ad); });
            // Closing also makes the controller ask for a new game-over ad, which the next case
            // picks up through AdOf.
            answer([&] { sdk.Close(ad); });
            EXPECT_EQ(runsStarted, 1);
        }
    }
}

TEST_F(AdsTest, RewardedButtonsBecomeUsableWhenTheirAdvertLoads) {
    Button* cash = h->scene().CreateGameObject("BtnRewardedCash")->AddComponent<Button>();
    Button* cont = h->scene().CreateGameObject("BtnRewardedContinue")->AddComponent<Button>();
    // Both buttons start disabled, so that the load event is what enables them. Loading the cash
    // ad must leave the continue button alone.
    cash->setInteractable(false);
    cont->setInteractable(false);
    t.menu->m_BtnRewardedCash = cash->gameObject();
    t.menu->m_BtnRewardedContinue = cont->gameObject();
    Initialise();
    Answer([&] { sdk.Load(AdOf("cash")); });
    EXPECT_TRUE(cash->IsInteractable());
    EXPECT_FALSE(cont->IsInteractable());
    Answer([&] { sdk.Load(AdOf("continue")); });
    EXPECT_TRUE(cont->IsInteractable());
}

// The continue advert's reward is the continue button's own step, price check and charge
// included.
TEST_F(AdsTest, ContinueRewardContinuesOnlyWithMoreCashThanThePrice) {
    struct Case {
        int money;
        bool continues;
    };
    // Cash equal to the price is refused; one more is enough.
    for (const Case& c : {Case{GlobalInfo::g_ContinueUsingCashPrice, false},
                          Case{GlobalInfo::g_ContinueUsingCashPrice + 1, true}}) {
        SCOPED_TRACE(c.money);
        GlobalInfo::g_Money = c.money;
        // The controller stays initialised from the first pass, so the second uses the ad that was
        // requested when the first one closed.
        if (!ads->m_IsAdsSdkInitialized) Initialise();
        ScriptedAdsSdk::Ad& ad = AdOf("continue");
        Answer([&] { sdk.Load(ad); });
        ads->ShowRewardedAdContinue();
        Answer([&] { sdk.Earn(ad); });
        // Price + 1 less the price leaves 1. A refused continue charges nothing, so the money
        // stays as it was.
        EXPECT_EQ(GlobalInfo::g_Money, c.continues ? 1 : c.money);
        Answer([&] { sdk.Close(ad); });
    }
}
