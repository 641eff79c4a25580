// The loading screen, the start menu over its 3D set, the exit question and the daily-reward
// panel. The start menu keeps its middle clear: the car stands there.
#include "game_flow/daily_reward.hpp"
#include "menus/menu_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "scene/screens/screen_builders.hpp"
#include "scene/screens/screen_kit.hpp"
#include "scene/text_shadow.hpp"
#include "services/my_ads_manager.hpp"
#include "services/play_services_manager.hpp"

#include <string>

namespace {
using namespace Kit;

constexpr Color kNight{0.05f, 0.07f, 0.12f, 1.0f};

// The game's name in two lines of weight, for the loading screen and the start menu; `width`
// is the room the words take, so the wallet beside it stays clear on a narrow screen.
void Logo(ScreenKit& kit, Transform* parent, Vector2 anchor, Vector2 position, float scale,
          float width, TextAnchor alignment) {
    Text* name = kit.Label("TxtLogo", parent, "LANE RUSH", static_cast<int>(120 * scale), anchor,
                           position, {width * scale, 150 * scale}, alignment, kPrimary);
    AddTextShadows(kit.scene, name, 1, 6 * scale);
    Text* tagline = kit.Label(
        "TxtTagline", parent, "ENDLESS TRAFFIC RACER", static_cast<int>(36 * scale), anchor,
        position + Vector2(0, -105 * scale), {width * scale, 50 * scale}, alignment, kText);
    AddTextShadows(kit.scene, tagline, 1, 3 * scale);
}
} // namespace

void BuildLoadingScreen(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    GameObject* loading = kit.Screen("Loading", canvas, &kNight);
    menu.m_PnlLoading = loading;
    Transform* t = loading->transform();
    Logo(kit, t, kCentre, {0, 90}, 1.2f, 1000, TextAnchor::MiddleCenter);

    constexpr float kBar = 900;
    kit.Picture("ProgressTrack", t, kBottomCentre, {0, 180}, {kBar, 28}, nullptr,
                Color(1, 1, 1, 0.12f), 14);
    Image* fill =
        kit.Picture("ProgressFill", t, kBottomCentre, {0, 180}, {kBar, 28}, nullptr, kPrimary, 14);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->setFillAmount(0);
    menu.m_ImgLoadingProgress = fill;
    kit.Label("TxtLoading", t, "Preparing the garage", kBodySize, kBottomCentre,
              {-kBar / 2 + 300, 240}, {600, 60}, TextAnchor::MiddleLeft, kTextDim);
    menu.m_TxtLoadingProgress =
        kit.Label("TxtProgress", t, "0%", kBodySize, kBottomCentre, {kBar / 2 - 100, 240},
                  {200, 60}, TextAnchor::MiddleRight);
    loading->SetActive(false);
}

namespace {
void BuildStartMenu(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    GameObject* start = kit.Screen("Start", canvas);
    menu.m_MenuStart = start;
    Transform* t = start->transform();
    constexpr float kLogoScale = 0.7f, kLogoWidth = 790;
    Logo(kit, t, kTopLeft, {kEdge + 10 + kLogoWidth * kLogoScale / 2, -kEdge - 70}, kLogoScale,
         kLogoWidth, TextAnchor::MiddleLeft);

    Button* play = kit.MakeButton("BtnPlay", t, kBottomRight, {-kEdge - 280, kEdge + 95},
                                  {560, 190}, kPrimary);
    kit.Icon(play->gameObject(), kit.icons.play, 0.42f, {-170, 0});
    kit.Label("Label", play->transform(), "PLAY", 96, kCentre, {50, 0}, {360, 150});
    ScreenKit::OnClick(play, &MenuManager::OnBtnPlayClick);

    // Above Play: cash for watching an advert.
    Button* cash = kit.MakeButton("BtnRewardedCash", t, kBottomRight, {-kEdge - 280, kEdge + 275},
                                  {560, kTouch}, kSecondary);
    kit.Icon(cash->gameObject(), kit.icons.play, 0.45f, {-200, 0});
    kit.Label("Label", cash->transform(),
              "WATCH AD  +" + std::to_string(MyAdsManager::kCashReward) + "$", kBodySize, kCentre,
              {40, 0}, {440, 100});
    ScreenKit::OnClick(cash, [] {
        if (MyAdsManager* ads = MyAdsManager::Instance()) ads->ShowRewardedAdCash();
    });
    cash->setInteractable(false); // until its advert has loaded
    ScreenKit::DimWhileDisabled(cash);
    menu.m_BtnRewardedCash = cash->gameObject();

    // A column of round buttons on the left: daily reward, settings, exit.
    const struct {
        const char* name;
        std::shared_ptr<Texture> icon;
        const char* caption;
        void (MenuManager::*op)();
        Color color;
    } column[] = {
        {"BtnDailyReward", kit.icons.gift, "REWARD", &MenuManager::OnBtnDailyReward, kGo},
        {"BtnSettings", kit.icons.gear, "SETTINGS", &MenuManager::OnBtnSettings, kSecondary},
        {"BtnExit", kit.icons.power, "EXIT", &MenuManager::OnBtnExit, kDanger},
    };
    float y = kEdge + 110;
    for (int i = 2; i >= 0; --i) {
        Button* b = kit.IconButton(column[i].name, t, column[i].icon, kBottomLeft, {kEdge + 80, y},
                                   150, column[i].color);
        // Shadowed: the caption stands on the road, light or dark.
        Text* caption = kit.Label("Caption", b->transform(), column[i].caption, kSmallSize,
                                  kBottomCentre, {0, -22}, {220, 40});
        AddTextShadows(kit.scene, caption, 1, 3);
        ScreenKit::OnClick(b, column[i].op);
        y += 210;
    }

    // The quieter buttons stand in a column above the advert, right of the car on any screen
    // shape, each with its icon on the left and its words beside it.
    constexpr float kLinkW = 330, kLinkGap = 14;
    auto link = [&](const char* name, const char* caption, std::shared_ptr<Texture> icon, int row) {
        const float y =
            kEdge + 275 + kTouch / 2 + kLinkGap + kTouch / 2 + row * (kTouch + kLinkGap);
        Button* b = kit.MakeButton(name, t, kBottomRight, {-kEdge - kLinkW / 2, y},
                                   {kLinkW, kTouch}, kGlass);
        kit.Icon(b->gameObject(), std::move(icon), 0.4f, {-kLinkW / 2 + 50, 0})->color = kGold;
        kit.Label("Label", b->transform(), caption, kSmallSize + 2, kLeftMiddle,
                  {100 + (kLinkW - 120) / 2, 0}, {kLinkW - 120, kTouch}, TextAnchor::MiddleLeft);
        return b;
    };
    // The best runs; signed out, the first press signs in.
    ScreenKit::OnClick(link("BtnLeaderBoard", "Best Runs", kit.icons.coin, 2), [] {
        if (PlayServicesManager* services = PlayServicesManager::Instance())
            services->ShowLeaderBoard();
    });
    ScreenKit::OnClick(link("BtnRateUs", "Rate Us", kit.icons.star, 1), &MenuManager::OnBtnRateUs);
    ScreenKit::OnClick(link("BtnPrivacyPolicy", "Privacy", kit.icons.lock, 0),
                       &MenuManager::OnBtnPrivacyPolicy);
    start->SetActive(false);
}

void BuildExit(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    GameObject* exit = kit.BackdropScreen("Exit", canvas);
    menu.m_PnlExit = exit;
    Transform* t = exit->transform();
    kit.Card("Card", t, kCentre, {0, 0}, {960, 560});
    kit.Picture("Icon", t, kCentre, {0, 170}, {120, 120}, kit.icons.power, kDanger);
    kit.Label("TxtQuestion", t, "Leave the road?", kHeadingSize + 10, kCentre, {0, 50}, {900, 100});
    kit.Label("TxtDetail", t, "Your cash and cars are saved.", kBodySize, kCentre, {0, -40},
              {900, 60}, TextAnchor::MiddleCenter, kTextDim);
    Button* no = kit.TextButton("BtnNo", t, "STAY", kCentre, {-210, -160}, {380, 140}, kGo);
    ScreenKit::OnClick(no, &MenuManager::BtnExitNo);
    Button* yes = kit.TextButton("BtnYes", t, "EXIT", kCentre, {210, -160}, {380, 140}, kDanger);
    ScreenKit::OnClick(yes, &MenuManager::BtnExitYes);
    exit->SetActive(false);
}

// Tiles 0 to 6 are the panel's first children, each with its text first; the title and the
// Back button come after them.
void BuildDailyReward(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    GameObject* panel = kit.Screen("PnlDailyReward", canvas, &kScrim);
    menu.m_PnlDailyReward = panel;
    Transform* t = panel->transform();
    // Two rows, four days over three, so the week fits a 4:3 screen at a readable size.
    constexpr float kTileW = 310, kTileH = 260, kGap = 20;
    for (int i = 0; i < DailyReward::kTiles; ++i) {
        const int row = i < 4 ? 0 : 1;
        const int inRow = row == 0 ? 4 : 3;
        const int col = row == 0 ? i : i - 4;
        const float x = (static_cast<float>(col) - (inRow - 1) * 0.5f) * (kTileW + kGap);
        const float y = row == 0 ? 90.0f : -200.0f;
        const bool last = i == DailyReward::kTiles - 1;
        Button* tile = kit.MakeButton("Day" + std::to_string(i), t, kCentre, {x, y},
                                      {kTileW, kTileH}, last ? kPrimary : kCardRaised);
        // The reward's state. The ready text grows to 1.7 times this size about its middle,
        // so its box is what still fits under the amount once grown.
        constexpr float kGrown = DailyReward::kReadyScale;
        kit.Label("Text", tile->transform(), "", 20, kBottomCentre, {0, 54},
                  {(kTileW - 24) / kGrown, 100 / kGrown});
        kit.Label("Day", tile->transform(), "DAY " + std::to_string(i + 1), kSmallSize, kTopCentre,
                  {0, -32}, {kTileW, 50}, TextAnchor::MiddleCenter, last ? kText : kTextDim);
        kit.Picture("Coin", tile->transform(), kCentre, {-95, 10}, {76, 76}, kit.icons.coin, kGold);
        kit.Label("Amount", tile->transform(), std::to_string(i * 100 + 100) + "$", 48, kCentre,
                  {35, 10}, {170, 70}, TextAnchor::MiddleCenter, last ? kText : kCash);
        tile->onClick.AddListener([i] {
            if (MenuManager* m = MenuManager::Instance()) m->OnBtnGetYourDailyRewardClick(i);
        });
    }
    kit.Header(t, "DAILY REWARD", true);
    // Under the title: the foot of the screen is the start menu's, where its records board
    // shows through the scrim.
    kit.Label("TxtHint", t, "Come back every day: the reward grows for seven days in a row.",
              kBodySize - 6, kCentre, {0, 270}, {1400, 60}, TextAnchor::MiddleCenter, kTextDim);
    panel->SetActive(false);
}
} // namespace

void BuildStartScreens(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    BuildStartMenu(kit, canvas, menu);
    BuildExit(kit, canvas, menu);
    BuildDailyReward(kit, canvas, menu);
}
