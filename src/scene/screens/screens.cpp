/*
 * Creates the single canvas, gives the menu controller that canvas and the two page addresses,
 * then runs each group's builder in drawing order with one shared kit. The builders fill in the
 * controller's references as they go. The kit is a local that dies on return, so a handler that
 * outlives the build must capture values or scene objects, not the kit.
 */
#include "scene/screens/screens.hpp"

#include "menus/menu_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "scene/screens/driving_screen.hpp"
#include "scene/screens/game_services_screens.hpp"
#include "scene/screens/house_ad_overlay.hpp"
#include "scene/screens/screen_builders.hpp"
#include "scene/screens/screen_kit.hpp"

GameObject* BuildInterface(Scene& scene, MenuManager& menu, CarManager& cars,
                           const LinkContent& links, int carButtons) {
    ScreenKit kit(scene);
    GameObject* canvas = CreateCanvas(scene, "Canvas");
    Transform* root = canvas->transform();
    menu.m_Canvas = canvas;
    menu.m_PrivacyPolicyUrl = links.privacyPolicy;
    menu.m_StorePageUrl = links.storePage;

    // Back to front: later screens draw over earlier ones and take presses first.
    BuildDrivingScreens(kit, root, menu, cars);
    BuildStartScreens(kit, root, menu);
    BuildGarageScreens(kit, root, menu, carButtons);
    BuildChoiceScreens(kit, root, menu);
    BuildGameOverScreen(kit, root, menu);
    BuildSettingsScreen(kit, root, menu);
    BuildWalletAndRewards(kit, root, menu);
    // Opaque and built after the menus, settings and wallet, so it covers them while it shows.
    BuildLoadingScreen(kit, root, menu);
    BuildInsufficientBalancePanel(kit, root, menu);
    BuildGameServicesScreens(kit, root);
    BuildHouseAdOverlay(kit, root);
    return canvas;
}
