// Cash at int's limit, paid through each way the game pays: the balance stops at the limit,
// the store and every text that shows it agree, and nothing wraps negative.
#include "game_flow/device_clock.hpp"
#include "game_flow/game_manager.hpp"
#include "menus/menu_manager.hpp"
#include "platform/backends/local/local_ads_sdk.hpp"
#include "platform/backends/local/local_game_services.hpp"
#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"
#include "platform/ui.hpp"
#include "scene/game_scene_fixture.hpp"
#include "services/my_ads_manager.hpp"

#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {
// The highest balance an int can hold; each case starts here or slightly below.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr LocalDateTime kFirstDay{2027, 3, 3, 10, 20, 30};

// Runs the full game scene with a local advert source, local game services and a manual clock, so
// each payment goes through the game's own menus and no network.
class CashLimitTest : public GameSceneTest {
public:
    void SetUp() override {
        m_dir = testing::TempDir() + "/lanerush-cash-limit-" + std::to_string(getpid());
        std::filesystem::remove_all(m_dir);
        clock = std::make_shared<ManualClock>(kFirstDay);
        // The clock and both services are in place before the base SetUp builds the scene, which
        // may use them from its first frame.
        DeviceClock::Use(clock);
        Sdks::SetAds(&ads);
        Sdks::SetGameServices(&services);
        GameSceneTest::SetUp();
        h->StepSeconds(0.5f);
        // Dismisses the sign-in panel that would otherwise stand in front of the menus.
        h->PressButton("Canvas/PnlSignIn/BtnNotNow");
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        // Drops callbacks still queued by the services, so none runs in a later test after this
        // fixture is gone.
        MainThreadQueue::Get().Clear();
        Sdks::SetAds(nullptr);
        Sdks::SetGameServices(nullptr);
        DeviceClock::Use(nullptr);
        std::filesystem::remove_all(m_dir);
    }
    MenuManager& Menu() { return *MenuManager::Instance(); }
    // The text inside the wallet's third block, which shows the cash.
    std::string WalletCash() { return Ui::ChildText(Menu().m_Money, {2, 1})->text; }

    std::string m_dir;
    std::shared_ptr<ManualClock> clock;
    LocalAdsSdk ads{AdsMode::Fill, 3};
    // The path is built when the services ask for it, because m_dir is still empty while the
    // members are being constructed and gets its value in SetUp.
    LocalGameServices services{[this] { return m_dir + "/prefs.sqlite3"; }};
};

struct Payment {
    const char* way;
    int startCash;
    // Pays as a player would get paid; returns false when the way could not be taken.
    std::function<bool(CashLimitTest&, Harness&)> pay;
};

// Each way pays at least 50, so every case would wrap without the limit.
const Payment kPayments[] = {
    {"game over", kMax - 100,
     [](CashLimitTest&, Harness& h) {
         MenuManager& menu = *MenuManager::Instance();
         menu.EnvironmentSelection(static_cast<int>(EnumEnvironment::CITY));
         GameManager& game = *GameManager::Instance();
         game.m_DistanceCovered = 2.5f; // 602 with the high-score bonus
         game.m_CloseCalls = 4;
         game.m_TimeAboveHundred = 12.5f;
         game.m_TimeInOppositeLane = 3.0f;
         menu.SelectMenu(EnumMenus::Gameover);
         h.Step();
         // The earnings line reports the full 602 although just 100 of it fits under the limit,
         // while the total stops at kMax.
         return Ui::ChildText(menu.m_MenuGameOver, {2, 0})->text == "Cash Earned : 602$" &&
                menu.m_TxtTotalCashGameOverPnl->text ==
                    "Total Cash : " + std::to_string(kMax) + "$";
     }},
    {"game over at the limit", kMax,
     [](CashLimitTest&, Harness& h) {
         MenuManager& menu = *MenuManager::Instance();
         menu.EnvironmentSelection(static_cast<int>(EnumEnvironment::CITY));
         // Starting at the limit, none of this run's pay fits, so the total must read the same as
         // before it.
         GameManager::Instance()->m_DistanceCovered = 1.0f;
         menu.SelectMenu(EnumMenus::Gameover);
         h.Step();
         return menu.m_TxtTotalCashGameOverPnl->text ==
                "Total Cash : " + std::to_string(kMax) + "$";
     }},
    {"daily reward", kMax - 10,
     [](CashLimitTest& test, Harness& h) {
         MenuManager::Instance()->SelectMenu(EnumMenus::DailyReward);
         // Moves from 3 March 10:20:30 to 4 March 11:00:00, which is 24 hours, 39 minutes and 30
         // seconds later.
         test.clock->Set({2027, 3, 4, 11, 0, 0});
         // Longer than one second, so the once-a-second reward refresh sees the new time before
         // the tile is pressed.
         h.StepSeconds(1.1f);
         return h.PressButton("Canvas/PnlDailyReward/Day0");
     }},
    {"watched advert", kMax - 10,
     [](CashLimitTest&, Harness& h) {
         MenuManager::Instance()->SelectMenu(EnumMenus::Start);
         h.StepSeconds(3.0f);
         MenuManager::Instance()->SelectMenu(EnumMenus::Start);
         h.Step();
         // A button that cannot be pressed fails the case, instead of leaving the balance to be
         // judged without a payment.
         if (!h.PressButton("Canvas/Start/BtnRewardedCash")) return false;
         h.StepSeconds(6.0f);
         return true;
     }},
};

// GoogleTest finds this by argument lookup and names the case by its way; without it a failure
// would print the struct's raw bytes.
void PrintTo(const Payment& p, std::ostream* os) {
    *os << p.way;
}

class CashLimitWays : public CashLimitTest, public testing::WithParamInterface<Payment> {};

TEST_P(CashLimitWays, ThePaymentStopsAtTheLimitAndIsShownAndSavedSo) {
    const Payment& p = GetParam();
    GlobalInfo::g_Money = p.startCash;
    // The first case's 602 includes the high-score bonus, so a different record here can change
    // that sum.
    GlobalInfo::g_HighScore = 18;
    ASSERT_TRUE(p.pay(*this, *h)) << "the way to pay was not taken as a player takes it";
    EXPECT_EQ(GlobalInfo::g_Money, kMax);
    // Checks the stored balance apart from the one in memory, since either could be right alone.
    EXPECT_EQ(PlayerPrefs::GetInt("Money", 0), kMax);
    EXPECT_EQ(WalletCash(), std::to_string(kMax) + "$");
}

INSTANTIATE_TEST_SUITE_P(EveryWay, CashLimitWays, testing::ValuesIn(kPayments),
                         [](const testing::TestParamInfo<Payment>& info) {
                             std::string name;
                             // GoogleTest takes letters, digits and underscores in these names, so
                             // the spaces go: "daily reward" becomes "dailyreward".
                             for (const char* c = info.param.way; *c; ++c)
                                 if (*c != ' ') name += *c;
                             return name;
                         });
} // namespace
