#include "scene/screens/house_ad_overlay.hpp"

#include "platform/format.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "player_car/car_manager.hpp"
#include "scene/screens/screen_kit.hpp"
#include "world/environment_manager.hpp"

#include <cctype>
#include <cmath>

namespace {
using namespace Kit;
using AdFormat = HouseAdBoard::Format;

// "GREEN_VILLAGE" -> "Green Village".
std::string Pretty(const std::string& key) {
    std::string out;
    bool start = true;
    for (char c : key) {
        if (c == '_') {
            out += ' ';
            start = true;
            continue;
        }
        out += start ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        start = false;
    }
    return out;
}

HouseAdOverlay::Strip BuildStrip(ScreenKit& kit, Transform* parent, const std::string& name,
                                 Vector2 anchor, Vector2 position, Vector2 size, bool tall) {
    HouseAdOverlay::Strip strip;
    Image* frame = kit.Card(name, parent, anchor, position, size, kCard, tall ? 28 : 18);
    frame->raycastTarget = true; // a press on the advert is not a press on the menu beneath
    strip.root = frame->gameObject();
    Transform* t = strip.root->transform();
    const float swatch = tall ? size.x - 40 : size.y - 20;
    strip.swatch = kit.Picture("Swatch", t, tall ? kTopCentre : kLeftMiddle,
                               tall ? Vector2{0, -20 - swatch * 0.3f} : Vector2{10 + swatch / 2, 0},
                               tall ? Vector2{swatch, swatch * 0.6f} : Vector2{swatch, swatch},
                               kit.icons.shade, kPrimary, 14);
    const float textX = tall ? 0 : swatch + 24;
    const float textW = tall ? size.x - 40 : size.x - textX - 70;
    strip.headline = kit.Label(
        "Headline", t, "", tall ? kHeadingSize : kBodySize, tall ? kBottomCentre : kLeftMiddle,
        tall ? Vector2{0, 120} : Vector2{textX + textW / 2, 14}, {textW, tall ? 80.0f : 50.0f},
        tall ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft);
    strip.line = kit.Label("Line", t, "", kSmallSize - 4, tall ? kBottomCentre : kLeftMiddle,
                           tall ? Vector2{0, 60} : Vector2{textX + textW / 2, -22}, {textW, 40},
                           tall ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft, kTextDim);
    kit.Label("AdTag", t, "AD", 22, kTopRight, {-30, -20}, {50, 30}, TextAnchor::MiddleCenter,
              kGold);
    strip.root->SetActive(false);
    return strip;
}
} // namespace

HouseAdOverlay::Announcement HouseAdOverlay::Announce(int creative) {
    std::vector<Announcement> all;
    if (CarManager* cars = CarManager::Instance())
        for (const auto& car : cars->m_CarsList) {
            if (!car || !car->m_CarFull) continue;
            all.push_back({"NEW IN THE GARAGE", "The " + car->m_CarFull->name(),
                           "Buy it, paint it, upgrade it. Then weave through traffic.",
                           car->m_Color.a > 0 ? car->m_Color : kPrimary});
        }
    if (EnvironmentManager* env = EnvironmentManager::Instance())
        for (const auto& e : env->m_Environments) {
            const std::string place = Pretty(EnvironmentName(e.environmentType));
            all.push_back(
                {"NOW OPEN", "Drive the " + place,
                 e.m_DistanceToUnlock > 0
                     ? "Unlocks after " + Format::F1(e.m_DistanceToUnlock) + " km on the road."
                     : "Open to every driver from day one.",
                 kSecondary});
        }
    if (all.empty()) return {"LANE RUSH", "Lane Rush", "The endless traffic racer.", kPrimary};
    return all[static_cast<size_t>(creative) % all.size()];
}

void HouseAdOverlay::ShowStrip(Strip& strip, const HouseAdBoard::Advert* advert) {
    if (!strip.root) return;
    strip.root->SetActive(advert != nullptr);
    if (!advert) return;
    const Announcement a = Announce(advert->creative);
    strip.swatch->color = a.color;
    strip.headline->text = a.headline;
    strip.line->text = a.line;
}

void HouseAdOverlay::ShowFullScreen(const HouseAdBoard::Advert* advert) {
    if (!m_FullScreen) return;
    m_FullScreen->SetActive(advert != nullptr);
    if (!advert) return;
    const Announcement a = Announce(advert->creative);
    m_Swatch->color = a.color;
    m_Kicker->text = advert->format == AdFormat::AppOpen ? "WELCOME BACK" : a.kicker;
    m_Headline->text = a.headline;
    m_Line->text = a.line;
    const int seconds = static_cast<int>(std::ceil(advert->secondsLeft));
    if (advert->format == AdFormat::Rewarded)
        m_Countdown->text =
            advert->rewardEarned ? "Reward earned" : "Reward in " + std::to_string(seconds);
    else
        m_Countdown->text = advert->closable ? "" : "Close in " + std::to_string(seconds);
    m_BtnClose->gameObject()->SetActive(advert->closable);
}

void HouseAdOverlay::Update() {
    const HouseAdBoard& board = HouseAdBoard::Get();
    const HouseAdBoard::Advert* top = nullptr;
    const HouseAdBoard::Advert* quit = nullptr;
    for (const auto& b : board.banners)
        (b.format == AdFormat::Banner ? top : quit) = &b;
    ShowStrip(m_Banner, top);
    ShowStrip(m_BannerQuit, quit);
    ShowFullScreen(board.fullScreen ? &*board.fullScreen : nullptr);
}

HouseAdOverlay* BuildHouseAdOverlay(ScreenKit& kit, Transform* canvas) {
    GameObject* root = CreateUIObject(kit.scene, "HouseAds", canvas);
    ScreenKit::Fill(root);
    auto* overlay = root->AddComponent<HouseAdOverlay>();
    Transform* t = root->transform();
    overlay->m_Banner = BuildStrip(kit, t, "Banner", kTopCentre, {0, -60}, {900, 110}, false);
    overlay->m_BannerQuit =
        BuildStrip(kit, t, "BannerQuit", kTopRight, {-20 - 225, -20 - 190}, {450, 380}, true);

    const Color shade{0, 0, 0, 0.86f};
    GameObject* full = kit.Screen("FullScreen", t, &shade);
    overlay->m_FullScreen = full;
    Transform* f = full->transform();
    kit.Card("Card", f, kCentre, {0, 0}, {1500, 820}, kCard, 40);
    overlay->m_Swatch =
        kit.Picture("Swatch", f, kCentre, {-380, 0}, {640, 640}, kit.icons.shade, kPrimary, 30);
    kit.Picture("Play", f, kCentre, {-380, 0}, {180, 180}, kit.icons.play, Color(1, 1, 1, 0.8f));
    overlay->m_Kicker = kit.Label("Kicker", f, "", kBodySize, kCentre, {330, 180}, {700, 60},
                                  TextAnchor::MiddleLeft, kGold);
    overlay->m_Headline = kit.Label("Headline", f, "", kTitleSize - 12, kCentre, {330, 80},
                                    {700, 110}, TextAnchor::MiddleLeft);
    overlay->m_Line = kit.Label("Line", f, "", kBodySize - 6, kCentre, {330, -40}, {700, 120},
                                TextAnchor::MiddleLeft, kTextDim);
    overlay->m_Countdown = kit.Label("Countdown", f, "", kBodySize, kCentre, {330, -250}, {700, 60},
                                     TextAnchor::MiddleLeft, kTextDim);
    kit.Label("AdTag", f, "AD", kSmallSize, kTopLeft, {80, -60}, {100, 50},
              TextAnchor::MiddleCenter, kGold);
    overlay->m_BtnClose =
        kit.TextButton("BtnClose", f, "CLOSE", kCentre, {560, -250}, {280, 120}, kNeutral);
    ScreenKit::OnClick(overlay->m_BtnClose, [] { HouseAdBoard::Get().PressClose(); });
    full->SetActive(false);
    return overlay;
}
