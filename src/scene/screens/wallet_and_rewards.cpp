// The wallet, which the menus move onto whichever screen shows it, and the reward panel that
// announces cash received or an environment unlocked.
#include "menus/menu_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "scene/screens/screen_builders.hpp"
#include "scene/screens/screen_kit.hpp"

namespace {
using namespace Kit;

constexpr float kBlockH = 84;
// A block's text keeps clear of its icon on the left and of the pill's round end on the right.
constexpr float kTextLeft = 74, kTextRight = 16;

// A dark pill holding an icon and a value; `textFirst` puts the text before the icon among
// the children (the coins block), as the wallet's lookups expect.
void Block(ScreenKit& kit, Transform* wallet, const char* name, float x, float width,
           std::shared_ptr<Texture> icon, Color iconColor, bool textFirst, Color textColor) {
    Image* pill = kit.Picture(name, wallet, kTopRight, {x - width / 2, -kEdge - kBlockH / 2},
                              {width, kBlockH}, nullptr, kGlass, kBlockH / 2);
    auto text = [&] {
        const float textW = width - kTextLeft - kTextRight;
        kit.Label("Text", pill->transform(), "0", kSmallSize, kRightMiddle,
                  {-kTextRight - textW / 2, 0}, {textW, kBlockH}, TextAnchor::MiddleRight,
                  textColor);
    };
    auto picture = [&] {
        kit.Picture("Icon", pill->transform(), kLeftMiddle, {kBlockH / 2, 0},
                    {kBlockH * 0.7f, kBlockH * 0.7f}, icon, iconColor);
    };
    if (textFirst) {
        text();
        picture();
    } else {
        picture();
        text();
    }
}
} // namespace

void BuildWalletAndRewards(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    // The wallet's own rect holds the screen-edge margin, so it can sit flush in a corner.
    // Room for seven figures of cash and four of kilometres at the wallet's text size, in a
    // width that leaves the garage's titles clear on a 4:3 screen.
    constexpr float kDistanceW = 275, kCoinsW = 160, kCashW = 270, kGap = 10;
    constexpr float kWidth = kEdge + kCashW + kGap + kCoinsW + kGap + kDistanceW;
    GameObject* wallet = CreateUIObject(kit.scene, "Wallet", canvas);
    ScreenKit::Place(wallet, kTopRight, {0, 0}, {kWidth, kBlockH + 2 * kEdge});
    float right = -kEdge;
    const float cashX = right;
    right -= kCashW + kGap;
    const float coinsX = right;
    right -= kCoinsW + kGap;
    const float distanceX = right;
    // Right to left as they read: distance, coins, cash; child order distance, coins, cash.
    Block(kit, wallet->transform(), "Distance", distanceX, kDistanceW, kit.icons.road, kTextDim,
          false, kText);
    Block(kit, wallet->transform(), "Coins", coinsX, kCoinsW, kit.icons.coin, kGold, true, kGold);
    Block(kit, wallet->transform(), "Cash", cashX, kCashW, kit.icons.coin, kCash, false, kCash);
    menu.m_Money = wallet;
    wallet->SetActive(false);

    GameObject* panel = kit.Screen("PnlItemRecived", canvas, &kScrim);
    menu.m_PnlItemRecived = panel;
    Transform* t = panel->transform();
    kit.Card("Card", t, kCentre, {0, 0}, {900, 600});
    // Second child: one row per kind, in EnumItemReceived order.
    GameObject* rows = kit.Strip("Rows", t, kCentre, {0, 60}, {860, 320});
    Image* cash = kit.Picture("Cash", rows->transform(), kCentre, {0, 0}, {860, 320}, nullptr,
                              Color(0, 0, 0, 0));
    // The amount reads from just right of the coin, so the two stand as one group.
    kit.Label("TxtAmount", cash->transform(), "0", 110, kCentre, {180, -30}, {500, 140},
              TextAnchor::MiddleLeft, kCash);
    kit.Picture("Coin", cash->transform(), kCentre, {-150, -30}, {130, 130}, kit.icons.coin, kGold);
    kit.Label("TxtTitle", cash->transform(), "CASH RECEIVED", kHeadingSize, kCentre, {0, 110},
              {860, 90});
    Image* unlocked = kit.Picture("EnvironmentUnlocked", rows->transform(), kCentre, {0, 0},
                                  {860, 320}, nullptr, Color(0, 0, 0, 0));
    kit.Picture("Icon", unlocked->transform(), kCentre, {0, 40}, {140, 140}, kit.icons.check, kGo);
    kit.Label("TxtTitle", unlocked->transform(), "NEW ENVIRONMENT UNLOCKED", kHeadingSize - 14,
              kCentre, {0, -90}, {860, 90});
    Button* close =
        kit.TextButton("BtnClose", t, "COLLECT", kCentre, {0, -200}, {400, 140}, kPrimary);
    ScreenKit::OnClick(close, &MenuManager::HideItemRecievedPnl);
    panel->SetActive(false);
}
