// The whole interface: one canvas with every screen of the game, built on the screen kit, and
// the menu controller's scene references filled in. Object paths start at "Canvas":
// "Canvas/Start/BtnPlay", "Canvas/Gameplay/BtnPause", "Canvas/Settings/BtnSettingMusic", ...
#pragma once

#include <string>

class CarManager;
class GameObject;
class MenuManager;
class Scene;

// The pages the start menu links to.
struct MenuLinks {
    std::string privacyPolicy;
    std::string storePage;
};

GameObject* BuildInterface(Scene& scene, MenuManager& menu, CarManager& cars,
                           const MenuLinks& links = {});
