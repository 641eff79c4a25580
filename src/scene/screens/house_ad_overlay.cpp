/*
 * Draws the adverts HouseAdBoard holds: a flat banner, a taller one and a full-screen card. Update
 * reads the board, sorts its banners by format and hands each view its advert, or null to hide it.
 * Announce turns an advert's creative number into a car or a road of the game, and the picture is
 * borrowed from the garage or environment screen. The close button only tells the board, and the
 * card goes once the board has dropped the advert.
 */
#include "scene/screens/house_ad_overlay.hpp"

#include "menus/menu_manager.hpp"
#include "platform/format.hpp"
#include "platform/ui/child_lookup.hpp"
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

// Adverts stand over the game: nothing of the screen beneath may show through them.
constexpr Color kAdCard{kCard.r, kCard.g, kCard.b, 1};

// Builds either shape hidden and empty, for ShowStrip to fill. Only the tall shape gets a photo,
// which is why ShowStrip tests strip.photo before using it.
HouseAdOverlay::Strip BuildStrip(ScreenKit& kit, Transform* parent, const std::string& name,
                                 Vector2 anchor, Vector2 position, Vector2 size, bool tall) {
    HouseAdOverlay::Strip strip;
    Image* frame = kit.Card(name, parent, anchor, position, size, kAdCard, tall ? 28 : 16);
    frame->raycastTarget = true; // a press on the advert is not a press on the menu beneath
    strip.root = frame->gameObject();
    Transform* t = strip.root->transform();
    if (tall) {
        // A picture on top, the headline and a line under it.
        strip.swatch = kit.Picture("Swatch", t, kTopCentre, {0, -115}, {size.x - 40, 190},
                                   kit.icons.shade, kPrimary, 18);
        // The picture keeps its own shape inside the swatch's frame of colour.
        GameObject* photo = CreateUIObject(kit.scene, "Photo", strip.swatch->transform());
        ScreenKit::Place(photo, kCentre, {0, 0}, {280, 175});
        strip.photo = photo->AddComponent<RawImage>();
        strip.photo->raycastTarget = false;
        photo->SetActive(false);
        strip.headline =
            kit.Label("Headline", t, "", 44, kBottomCentre, {0, 120}, {size.x - 40, 64});
        strip.line = kit.Label("Line", t, "", 22, kBottomCentre, {0, 46}, {size.x - 40, 82},
                               TextAnchor::MiddleCenter, kTextDim);
    } else {
        // A square picture on the left, two short lines beside it.
        const float side = size.y - 16;
        strip.swatch = kit.Picture("Swatch", t, kLeftMiddle, {8 + side / 2, 0}, {side, side},
                                   kit.icons.shade, kPrimary, 10);
        // For the 460 x 84 banner, side is 68, x is 90 and w is 460 - 90 - 50 = 320. The 50 on the
        // right keeps the text clear of the AD tag, which is 44 wide and centred 26 from the edge.
        const float x = side + 22, w = size.x - x - 50;
        strip.headline = kit.Label("Headline", t, "", 32, kLeftMiddle, {x + w / 2, 14}, {w, 40},
                                   TextAnchor::MiddleLeft);
        strip.line = kit.Label("Line", t, "", 22, kLeftMiddle, {x + w / 2, -20}, {w, 30},
                               TextAnchor::MiddleLeft, kGold);
    }
    kit.Label("AdTag", t, "AD", 20, kTopRight, {-26, -18}, {44, 28}, TextAnchor::MiddleCenter,
              kTextDim);
    strip.root->SetActive(false);
    return strip;
}
} // namespace

// Lists the cars, then the roads, and lets the number wrap round: with 3 cars and 2 roads,
// creative 3 is the first road and creative 7 gives 7 % 5 = 2, the third car. The list is rebuilt
// at each call, so a number can change its subject when cars or roads are added. A manager that
// does not exist yet adds nothing.
HouseAdOverlay::Announcement HouseAdOverlay::Announce(int creative) {
    std::vector<Announcement> all;
    if (CarManager* cars = CarManager::Instance())
        for (size_t i = 0; i < cars->m_CarsList.size(); ++i) {
            const auto& car = cars->m_CarsList[i];
            // Skipped entries still count in i, because the announcement must carry the place in
            // m_CarsList, by which CarPhotograph finds the button, and not the place in this
            // shorter list.
            if (!car || !car->m_CarFull) continue;
            all.push_back({"NEW IN THE GARAGE", "The " + car->m_CarFull->name(),
                           "Buy it, paint it, upgrade it, then weave through the traffic.",
                           car->m_Color.a > 0 ? car->m_Color : kPrimary, static_cast<int>(i)});
        }
    if (EnvironmentManager* env = EnvironmentManager::Instance())
        for (size_t i = 0; i < env->m_Environments.size(); ++i) {
            const environment& e = env->m_Environments[i];
            const std::string place = Format::Title(EnvironmentName(e.environmentType));
            const std::string opens =
                e.m_DistanceToUnlock > 0
                    ? "Opens after " + Format::F1(e.m_DistanceToUnlock) + " km on the road."
                    : "Open to every driver from the first run.";
            // The car of -1 sends PictureOf to the road's picture and leaves the full-screen card
            // without a photograph.
            all.push_back({"A NEW ROAD", place, opens, kSecondary, -1, static_cast<int>(i)});
        }
    // Besides giving a general advert, this return keeps the modulo below from dividing by zero.
    if (all.empty()) return {"LANE RUSH", "Lane Rush", "The endless traffic racer.", kPrimary};
    return all[static_cast<size_t>(creative) % all.size()];
}

// Speaks of the selected car, or falls back to the first announcement when there is none. Its
// m_CarID is later used as the garage button's index, where Announce passes the list position, so
// the two numberings have to agree.
HouseAdOverlay::Announcement HouseAdOverlay::WelcomeBack() {
    CarManager* cars = CarManager::Instance();
    const Car* car = cars ? cars->m_selectedCar.get() : nullptr;
    if (!car || !car->m_CarFull) return Announce(0);
    return {"WELCOME BACK", "Your " + car->m_CarFull->name(),
            "Waiting in the garage, fuelled up for the next run.",
            car->m_Color.a > 0 ? car->m_Color : kPrimary, car->m_CarID};
}

namespace {
// Car `index`'s photograph on its garage button, taken at start-up; none before that.
std::shared_ptr<Texture> CarPhotograph(int index) {
    // A missing menu, a negative index, or a button without a picture ends in a null texture,
    // which the callers take as the sign to hide the photo.
    MenuManager* menu = MenuManager::Instance();
    if (!menu || index < 0) return nullptr;
    GameObject* button = Ui::ChildAt(menu->m_CarsButtonsParent, {index});
    auto* picture = button ? button->GetComponent<RawImage>() : nullptr;
    return picture ? picture->texture : nullptr;
}

// Environment record `index`'s picture, as its card on the environment screen shows it.
std::shared_ptr<Texture> PlacePicture(int index) {
    MenuManager* menu = MenuManager::Instance();
    if (!menu || index < 0) return nullptr;
    // The path is child 2, then the card, so it depends on the order of the children on the
    // environment screen: reordering them there changes what is found here.
    GameObject* card = Ui::ChildAt(menu->m_MenuEnvironmentSelection, {2, index});
    auto* picture = card ? card->GetComponent<Image>() : nullptr;
    return picture ? picture->sprite : nullptr;
}

std::shared_ptr<Texture> PictureOf(const HouseAdOverlay::Announcement& a) {
    return a.car >= 0 ? CarPhotograph(a.car) : PlacePicture(a.place);
}
} // namespace

// Called with null when the board has no such banner, which hides the strip and leaves its old
// text in place. Otherwise the words and picture are looked up afresh, so a photograph that
// becomes available later still appears.
void HouseAdOverlay::ShowStrip(Strip& strip, const HouseAdBoard::Advert* advert) {
    if (!strip.root) return;
    strip.root->SetActive(advert != nullptr);
    if (!advert) return;
    const Announcement a = Announce(advert->creative);
    strip.swatch->color = a.color;
    strip.headline->text = a.headline;
    // A banner strip has room for a word of what it is; the tall one for the whole line.
    strip.line->text = advert->format == AdFormat::Banner ? a.kicker : a.line;
    if (strip.photo) {
        strip.photo->texture = PictureOf(a);
        // Without a texture the photo is hidden and the swatch's plain colour stands alone.
        strip.photo->gameObject()->SetActive(strip.photo->texture != nullptr);
        // A place's card is taller than it is wide; a car's photograph is wide.
        const Vector2 size = a.car >= 0 ? Vector2(280, 175) : Vector2(140, 175);
        static_cast<RectTransform*>(strip.photo->transform())->setSizeDelta(size);
    }
}

// An AppOpen advert greets the player with the selected car; the other formats go by their
// creative number.
void HouseAdOverlay::ShowFullScreen(const HouseAdBoard::Advert* advert) {
    if (!m_FullScreen) return;
    m_FullScreen->SetActive(advert != nullptr);
    if (!advert) return;
    const Announcement a =
        advert->format == AdFormat::AppOpen ? WelcomeBack() : Announce(advert->creative);
    m_Swatch->color = a.color;
    if (m_Photo) {
        // For a road a.car is -1, so no texture comes back and the play sign is shown in the
        // photograph's place.
        m_Photo->texture = CarPhotograph(a.car);
        m_Photo->gameObject()->SetActive(m_Photo->texture != nullptr);
        if (m_Play) m_Play->gameObject()->SetActive(m_Photo->texture == nullptr);
    }
    m_Kicker->text = a.kicker;
    m_Headline->text = a.headline;
    m_Line->text = a.line;
    // Rounded up, so 4.2 seconds left reads 5, and 1 stays up until the time has run out.
    const int seconds = static_cast<int>(std::ceil(advert->secondsLeft));
    // A rewarded advert counts down to its reward, the others to the moment they may be closed.
    // The button follows closable alone, whatever the reward text says.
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
    // The format chooses which pointer is set: whatever is not a Banner goes to the quit strip,
    // and of two banners for one strip the later wins. The pointers reach into board.banners, so
    // they must not be kept beyond this call.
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
    // The top strip fits between the game's name and the wallet.
    overlay->m_Banner = BuildStrip(kit, t, "Banner", kTopCentre, {-25, -50}, {460, 84}, false);
    // Half the size plus a margin of 20 puts the centre 245 in from the right edge and 210 down
    // from the top.
    overlay->m_BannerQuit =
        BuildStrip(kit, t, "BannerQuit", kTopRight, {-20 - 225, -20 - 190}, {450, 380}, true);

    const Color shade{0, 0, 0, 0.86f};
    // Created after both strips, so it draws over them.
    GameObject* full = kit.Screen("FullScreen", t, &shade);
    overlay->m_FullScreen = full;
    Transform* f = full->transform();
    kit.Card("Card", f, kCentre, {0, 0}, {1380, 820}, kAdCard, 40);
    overlay->m_Swatch =
        kit.Picture("Swatch", f, kCentre, {-350, 0}, {600, 600}, kit.icons.shade, kPrimary, 30);
    // The photograph is the garage's (256 x 160), framed by the swatch's colour.
    GameObject* photo = CreateUIObject(kit.scene, "Photo", f);
    // 560 x 350 has the photograph's own ratio, 256 / 160 = 1.6, so the picture is not stretched.
    ScreenKit::Place(photo, kCentre, {-350, 0}, {560, 350});
    overlay->m_Photo = photo->AddComponent<RawImage>();
    overlay->m_Photo->raycastTarget = false;
    photo->SetActive(false);
    overlay->m_Play = kit.Picture("Play", f, kCentre, {-350, 0}, {180, 180}, kit.icons.play,
                                  Color(1, 1, 1, 0.8f));
    overlay->m_Kicker = kit.Label("Kicker", f, "", kBodySize, kCentre, {330, 200}, {660, 60},
                                  TextAnchor::MiddleLeft, kGold);
    overlay->m_Headline = kit.Label("Headline", f, "", kTitleSize - 12, kCentre, {330, 110},
                                    {660, 100}, TextAnchor::MiddleLeft);
    overlay->m_Line = kit.Label("Line", f, "", kBodySize - 6, kCentre, {330, -30}, {660, 130},
                                TextAnchor::UpperLeft, kTextDim);
    overlay->m_Countdown = kit.Label("Countdown", f, "", kBodySize, kCentre, {330, -250}, {660, 60},
                                     TextAnchor::MiddleLeft, kTextDim);
    kit.Label("AdTag", f, "AD", kSmallSize - 6, kCentre, {630, 370}, {80, 40},
              TextAnchor::MiddleCenter, kTextDim);
    // Spans 380 to 660 and so ends level with the text column. It shares its row with the
    // countdown, whose words start at the left, at 0.
    overlay->m_BtnClose =
        kit.TextButton("BtnClose", f, "CLOSE", kCentre, {520, -250}, {280, 120}, kNeutral);
    // Hides nothing itself: the next Update that finds no full-screen advert on the board does
    // that.
    ScreenKit::OnClick(overlay->m_BtnClose, [] { HouseAdBoard::Get().PressClose(); });
    full->SetActive(false);
    return overlay;
}
