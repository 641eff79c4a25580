// The two choices between the garage and the road: the traffic mode, then the environment.
#include "menus/menu_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"
#include "scene/screens/screen_builders.hpp"
#include "scene/screens/screen_kit.hpp"

#include <string>

namespace {
using namespace Kit;

// Environments in EnumEnvironment order, each with the colour its card is painted in.
struct EnvironmentCard {
    const char* name;
    Color color;
};
constexpr EnvironmentCard kEnvironments[] = {
    {"CITY", {0.30f, 0.42f, 0.62f, 1}},          {"DESERT", {0.86f, 0.60f, 0.30f, 1}},
    {"GREEN VILLAGE", {0.33f, 0.64f, 0.32f, 1}}, {"JUNGLE", {0.16f, 0.46f, 0.30f, 1}},
    {"SNOWY", {0.62f, 0.74f, 0.86f, 1}},
};

void BuildTrafficSelection(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    GameObject* screen = kit.Screen("TrafficSelection", canvas, &kScrim);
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
        Button* b = kit.MakeButton(modes[i].name, t, kCentre, {i == 0 ? -330.0f : 330.0f, -40},
                                   {600, 560}, modes[i].color);
        kit.Icon(b->gameObject(), modes[i].icon, 0.4f, {0, 90});
        kit.Label("Title", b->transform(), modes[i].title, kHeadingSize + 10, kCentre, {0, -120},
                  {560, 90});
        kit.Label("Detail", b->transform(), modes[i].detail, kSmallSize, kCentre, {0, -195},
                  {560, 50});
        b->onClick.AddListener([i] {
            if (MenuManager* m = MenuManager::Instance()) m->TrafficModeSelection(i);
        });
    }
    screen->SetActive(false);
}

// Children: the dim backdrop's header first (title, Back), then the row of environments as
// the third child, as the lock overlays are found there.
void BuildEnvironmentSelection(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    GameObject* screen = kit.Screen("EnvironmentSelection", canvas, &kScrim);
    menu.m_MenuEnvironmentSelection = screen;
    Transform* t = screen->transform();
    kit.Header(t, "ENVIRONMENT", true); // children 0 (Back) and 1 (title)
    constexpr float kCardW = 250, kCardH = 420, kGap = 18;
    GameObject* row = kit.Strip("Environments", t, kCentre, {0, -60}, {1400, kCardH});
    for (int i = 0; i < 5; ++i) {
        Button* b =
            kit.MakeButton(std::string("BtnEnvironment") + kEnvironments[i].name, row->transform(),
                           kCentre, {0, 0}, {kCardW, kCardH}, kEnvironments[i].color);
        // First child: the lock overlay, whose first child is its text.
        Image* lock = kit.Picture("Lock", b->transform(), kCentre, {0, 0}, {0, 0}, nullptr,
                                  Color(0.02f, 0.03f, 0.06f, 0.78f), kCardH * 0.1f);
        ScreenKit::Fill(lock->gameObject());
        lock->raycastTarget = false;
        kit.Label("TxtDistance", lock->transform(), "", 26, kBottomCentre, {0, 70},
                  {kCardW - 20, 100});
        kit.Picture("Icon", lock->transform(), kCentre, {0, 40}, {110, 110}, kit.icons.lock,
                    kTextDim);
        lock->gameObject()->SetActive(false);
        kit.Label("Name", b->transform(), kEnvironments[i].name, 34, kTopCentre, {0, -50},
                  {kCardW - 10, 60});
        b->onClick.AddListener([i] {
            if (MenuManager* m = MenuManager::Instance()) m->EnvironmentSelection(i);
        });
    }
    ScreenKit::LayOutRow(row, kGap);
    screen->SetActive(false);
}
} // namespace

void BuildChoiceScreens(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    BuildTrafficSelection(kit, canvas, menu);
    BuildEnvironmentSelection(kit, canvas, menu);
}
