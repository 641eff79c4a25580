// The garage's customisation screen: the car on the garage set with its tabs around it.
#include "menus/menu_manager.hpp"
#include "platform/scene.hpp"
#include "scene/screens/screen_builders.hpp"
#include "scene/screens/screen_kit.hpp"

void BuildCustomizeScreen(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    GameObject* screen = kit.Screen("Customize", canvas);
    menu.m_PnlCustomize = screen;
    Transform* t = screen->transform();
    kit.Header(t, "CUSTOMISE", true);
    // The wallet's place on this screen.
    GameObject* options = kit.Screen("PnlCarCustomizationOptions", t);
    menu.m_PnlCarCustomizationOptions = options;
    screen->SetActive(false);
}
