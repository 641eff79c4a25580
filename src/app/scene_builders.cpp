/*
 * Makes the functions that fill a scene: each builds the game scene, then adds a "Desktop" object
 * carrying the desktop's own components. Choices are captured when the builder is made and applied
 * when it is called.
 */
#include "app/scene_builders.hpp"

#include "app/autopilot.hpp"
#include "app/desktop_controls.hpp"
#include "app/quick_run_starter.hpp"
#include "scene/game_scene.hpp"

#include <memory>

SceneBuilder DriveSceneBuilder(const GameContent& content, const std::string& steering,
                               std::optional<EnumTrafficMode> traffic, std::optional<int> density,
                               const std::string& environment, bool autopilot) {
    const QuickRunChoices choices{SteeringOption(steering), traffic, density,
                                  EnvironmentFromName(environment)};
    // The choices are copied into the lambda, but content is held by reference.
    return [&content, choices, autopilot](Scene& scene) {
        BuildGameScene(scene, content);
        GameObject* desktop = scene.CreateGameObject("Desktop");
        desktop->AddComponent<QuickRunStarter>(choices);
        if (autopilot) desktop->AddComponent<Autopilot>(1);
        desktop->AddComponent<DesktopControls>();
    };
}

SceneBuilder GameSceneBuilder(const GameContent& content, std::optional<EnumMenus> menu) {
    // The screen asked for opens once per launch: a replay reloads the scene, and the player
    // then expects the start menu.
    auto pending = std::make_shared<std::optional<EnumMenus>>(menu);
    // Copies of this lambda share one pending menu, so the first call uses it up for all of them.
    return [&content, pending](Scene& scene) {
        BuildGameScene(scene, content);
        if (*pending)
            if (MenuManager* m = MenuManager::Instance()) m->m_MenuAfterStartUp = **pending;
        // Empties the optional, not the shared pointer, so later calls can still test it.
        pending->reset();
        scene.CreateGameObject("Desktop")->AddComponent<DesktopControls>();
    };
}
