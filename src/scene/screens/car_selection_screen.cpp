// The garage's car-selection screen. The car stands in the middle of the garage set; the
// controls keep to the edges around it.
#include "menus/menu_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui/selectable.hpp"
#include "scene/screens/screen_builders.hpp"
#include "scene/screens/screen_kit.hpp"

using namespace Kit;

void BuildCarSelectionScreen(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    GameObject* screen = kit.Screen("CarSelection", canvas);
    menu.m_MenuCarSelection = screen;
    Transform* t = screen->transform();
    kit.Header(t, "GARAGE", true);
    Button* customise = kit.TextButton("BtnCustomize", t, "CUSTOMISE", kBottomLeft,
                                       {kEdge + 220, kEdge + 80}, {440, 160}, kSecondary);
    ScreenKit::OnClick(customise, &MenuManager::OnBtnCustomizeClick);
    Button* select = kit.TextButton("BtnCarSelect", t, "DRIVE", kBottomRight,
                                    {-kEdge - 240, kEdge + 80}, {480, 160}, kPrimary, 72);
    ScreenKit::OnClick(select, &MenuManager::OnBtnCarSelectionSelect);
    screen->SetActive(false);
}
