// The two choices between the garage and the road: the traffic mode, then the environment.
#include "menus/menu_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"
#include "presentation/pulse_cue.hpp"
#include "scene/assets/menu_icons.hpp"
#include "scene/assets/pixel_image.hpp"
#include "scene/screens/screen_builders.hpp"
#include "scene/screens/screen_kit.hpp"

#include <string>

namespace {
using namespace Kit;

// Environments in EnumEnvironment order, each with the colour its card is painted in.
struct EnvironmentCard {
    const char* name;
    Color sky, hills, ground;
};
// A card's position here is the number its button passes to EnvironmentSelection, so reordering
// the rows changes what each card selects.
constexpr EnvironmentCard kEnvironments[] = {
    {"CITY", {0.45f, 0.6f, 0.85f, 1}, {0.42f, 0.46f, 0.55f, 1}, {0.42f, 0.44f, 0.46f, 1}},
    {"DESERT", {0.55f, 0.75f, 0.95f, 1}, {0.85f, 0.62f, 0.38f, 1}, {0.93f, 0.78f, 0.52f, 1}},
    {"GREEN VILLAGE", {0.5f, 0.75f, 1.0f, 1}, {0.3f, 0.55f, 0.3f, 1}, {0.45f, 0.72f, 0.35f, 1}},
    {"JUNGLE", {0.55f, 0.8f, 0.75f, 1}, {0.1f, 0.35f, 0.2f, 1}, {0.2f, 0.5f, 0.25f, 1}},
    {"SNOWY", {0.7f, 0.8f, 0.92f, 1}, {0.85f, 0.9f, 0.96f, 1}, {0.95f, 0.97f, 1.0f, 1}},
};

// Both buttons come from one table, whose index is the value given to TrafficModeSelection: 0 for
// one way, 1 for two way.
void BuildTrafficSelection(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    GameObject* screen = kit.BackdropScreen("TrafficSelection", canvas);
    menu.m_MenuTrafficSelection = screen;
    Transform* t = screen->transform();
    kit.Header(t, "TRAFFIC", true);
    const struct {
        const char* name;
        const char* title;
        const char* detail;
        std::shared_ptr<Texture> icon;
        Color color;
    } modes[] = {
        {"BtnOneWay", "ONE WAY", "All four lanes run your way", kit.icons.road, kSecondary},
        {"BtnTwoWay", "TWO WAY", "Oncoming lanes pay extra cash", kit.icons.twoWay, kPrimary},
    };
    for (int i = 0; i < 2; ++i) {
        // Centres 330 either side of the middle and a width of 600 leave a gap of 60 between the
        // buttons.
        Button* b = kit.MakeButton(modes[i].name, t, kCentre, {i == 0 ? -330.0f : 330.0f, -40},
                                   {600, 560}, modes[i].color);
        kit.Icon(b->gameObject(), modes[i].icon, 0.4f, {0, 90});
        kit.Label("Title", b->transform(), modes[i].title, kHeadingSize + 10, kCentre, {0, -120},
                  {560, 90});
        kit.Label("Detail", b->transform(), modes[i].detail, kSmallSize - 4, kCentre, {0, -195},
                  {560, 50});
        // The index is captured by value, as the loop variable is gone by the time of a press. The
        // manager is looked up at that moment, and without one the press does nothing.
        b->onClick.AddListener([i] {
            if (MenuManager* m = MenuManager::Instance()) m->TrafficModeSelection(i);
        });
    }
    screen->SetActive(false);
}

// Children: the dim backdrop's header first (title, Back), then the row of environments as
// the third child, as the lock overlays are found there.
void BuildEnvironmentSelection(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    GameObject* screen = kit.BackdropScreen("EnvironmentSelection", canvas);
    menu.m_MenuEnvironmentSelection = screen;
    Transform* t = screen->transform();
    kit.Header(t, "ENVIRONMENT", true); // children 0 (Back) and 1 (title)
    constexpr float kCardW = 250, kCardH = 500, kGap = 18;
    GameObject* row = kit.Strip("Environments", t, kCentre, {0, -60}, {1400, kCardH});
    for (int i = 0; i < 5; ++i) {
        const EnvironmentCard& e = kEnvironments[i];
        // The card is the environment's picture; the overlay dims it while it is locked.
        Button* b = kit.MakeButton(
            std::string("BtnEnvironment") + e.name, row->transform(), kCentre, {0, 0},
            {kCardW, kCardH}, Color::white(),
            Assets::PixelImage::Later("Landscape", 160, 200, TextureWrapMode::Clamp, false, [e] {
                return Assets::MakeLandscapeTexture(e.sky, e.hills, e.ground);
            }));
        b->gameObject()->GetComponent<Image>()->cornerRadius = 30;
        // First child: the lock overlay, whose first child is its text.
        Image* lock = kit.Picture("Lock", b->transform(), kCentre, {0, 0}, {0, 0}, nullptr,
                                  Color(0.02f, 0.03f, 0.06f, 0.72f), 30);
        ScreenKit::Fill(lock->gameObject());
        // Both pulse in the price's gold when the locked card is pressed.
        kit.Label("TxtDistance", lock->transform(), "", 28, kBottomCentre, {0, 80},
                  {kCardW - 24, 120})
            ->gameObject()
            ->AddComponent<PulseCue>()
            ->m_Color = kGold;
        kit.Picture("Icon", lock->transform(), kCentre, {0, 10}, {100, 100}, kit.icons.lock,
                    kTextDim)
            ->gameObject()
            ->AddComponent<PulseCue>()
            ->m_Color = kGold;
        lock->gameObject()->SetActive(false);
        Image* band = kit.Picture("Name", b->transform(), kTopCentre, {0, -50}, {kCardW - 24, 76},
                                  nullptr, kGlass, 20);
        kit.Caption(band->gameObject(), e.name, e.name[0] == 'G' ? 28 : 34);
        b->onClick.AddListener([i] {
            if (MenuManager* m = MenuManager::Instance()) m->EnvironmentSelection(i);
        });
    }
    ScreenKit::LayOutRow(row, kGap);
    screen->SetActive(false);
}
} // namespace

// Each builder stores its screen in the menu and leaves it hidden, so neither shows until it is
// switched on.
void BuildChoiceScreens(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    BuildTrafficSelection(kit, canvas, menu);
    BuildEnvironmentSelection(kit, canvas, menu);
}
