// The game-over summary: what the run earned line by line, and the three ways on. Also the
// cover that hides the summary while an interstitial is about to show.
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"
#include "scene/screens/screen_builders.hpp"
#include "scene/screens/screen_kit.hpp"
#include "services/my_ads_manager.hpp"

#include <string>

namespace {
using namespace Kit;

constexpr float kCardW = 1300, kCardH = 900, kRowW = 1080;

// A summary row: the text itself on the left, its first child the cash on the right.
Text* Row(ScreenKit& kit, Transform* parent, const std::string& name, float y) {
    Text* row = kit.Label(name, parent, "", kBodySize, kCentre, {0, y}, {kRowW, 64},
                          TextAnchor::MiddleLeft, kTextDim);
    Text* cash = kit.Caption(row->gameObject(), "0$", kBodySize, TextAnchor::MiddleRight);
    cash->color = kCash;
    return row;
}
} // namespace

void BuildGameOverScreen(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    // Opaque: the road world is put away while the summary shows.
    GameObject* screen = kit.BackdropScreen("GameOver", canvas);
    menu.m_MenuGameOver = screen;
    Transform* t = screen->transform();
    // Children 0 to 2: the card, the title, the cash-earned banner (its text first).
    kit.Card("Card", t, kCentre, {0, 0}, {kCardW, kCardH});
    kit.Label("TxtTitle", t, "GAME OVER", kTitleSize, kCentre, {0, 370}, {1000, 110});
    Image* earned = kit.Picture("CashEarned", t, kCentre, {0, -195}, {kRowW, 90}, kit.icons.shade,
                                Color(0.12f, 0.36f, 0.18f, 1), 24);
    Text* earnedText = kit.Caption(earned->gameObject(), "Cash Earned : 0$", kHeadingSize);
    earnedText->color = kText;

    // A thin rule under the title, then the rows.
    kit.Picture("Rule", t, kCentre, {0, 305}, {kRowW, 4}, nullptr, Color(1, 1, 1, 0.15f), 2);
    menu.m_TxtTripDistance = Row(kit, t, "TxtTripDistance", 250);
    menu.m_TxtCloseCall = Row(kit, t, "TxtCloseCall", 180);
    menu.m_TxtTimeAboveHundred = Row(kit, t, "TxtTimeAboveHundred", 110);
    menu.m_TxtTimeInOppositeLane = Row(kit, t, "TxtTimeInOppositeLane", 40);
    menu.m_TxtHighScoreCoins = Row(kit, t, "TxtHighScoreCoins", -30);
    menu.m_TxtHighScoreCoins->text = "High Score Bonus";
    // The score and the wallet's total share the row, each on one line even after a long
    // career.
    menu.m_TxtScore = kit.Label("TxtScore", t, "Score 0", kHeadingSize - 14, kCentre,
                                {-kRowW / 2 + 285, -110}, {570, 80}, TextAnchor::MiddleLeft);
    menu.m_TxtTotalCashGameOverPnl =
        kit.Label("TxtTotalCash", t, "Total Cash : 0$", kBodySize - 4, kCentre,
                  {kRowW / 2 - 255, -110}, {510, 80}, TextAnchor::MiddleRight, kGold);

    // The ways on, along the bottom of the card: leave, reload, the two continues, play again.
    constexpr float kButtonW = 236, kGap = 14, kY = -350;
    const Vector2 size{kButtonW, 140};
    auto at = [&](int i) { return Vector2((i - 2) * (kButtonW + kGap), kY); };
    Button* menuButton = kit.TextButton("BtnMenu", t, "MENU", kCentre, at(0), size, kNeutral);
    ScreenKit::OnClick(menuButton, &MenuManager::OnBtnBackClick);
    Button* replay = kit.TextButton("BtnRePlay", t, "REPLAY", kCentre, at(1), size, kSecondary);
    ScreenKit::OnClick(replay, &MenuManager::OnBtnRePlayClick);
    Button* advert = kit.TextButton("BtnRewardedContinue", t, "WATCH AD\nCONTINUE", kCentre, at(2),
                                    size, kSecondary, 34);
    ScreenKit::OnClick(advert, [] {
        if (MyAdsManager* ads = MyAdsManager::Instance()) ads->ShowRewardedAdContinue();
    });
    advert->setInteractable(false); // until its advert has loaded
    ScreenKit::DimWhileDisabled(advert);
    menu.m_BtnRewardedContinue = advert->gameObject();
    Button* cont = kit.TextButton(
        "BtnContinue", t, "CONTINUE " + std::to_string(GlobalInfo::g_ContinueUsingCashPrice) + "$",
        kCentre, at(3), size, kGo, 36);
    ScreenKit::OnClick(cont, &MenuManager::OnBtnContinueFromHereClick);
    menu.m_BtnContinue = cont->gameObject();
    Button* again =
        kit.TextButton("BtnPlayAgain", t, "PLAY\nAGAIN", kCentre, at(4), size, kPrimary, 44);
    ScreenKit::OnClick(again, &MenuManager::OnBtnPlayAgainClick);
    screen->SetActive(false);

    GameObject* cover = kit.Screen("PnlLoadingAD", canvas, &kScrim);
    menu.m_PnlLoadingAD = cover;
    kit.Label("TxtLoading", cover->transform(), "Loading...", kHeadingSize, kCentre, {0, 0},
              {800, 100});
    cover->SetActive(false);
}
