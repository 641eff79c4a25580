// The whole interface: one canvas with every screen of the game, built on the screen kit, and
// the menu controller's scene references filled in. Object paths start at "Canvas":
// "Canvas/Start/BtnPlay", "Canvas/Gameplay/BtnPause", "Canvas/Settings/BtnSettingMusic", ...
#pragma once

#include "scene/links_content.hpp"

class CarManager;
class GameObject;
class MenuManager;
class Scene;

// `links` are the pages the start menu opens; the garage's car strip gets `carButtons` buttons,
// one per car of the content.
GameObject* BuildInterface(Scene& scene, MenuManager& menu, CarManager& cars,
                           const LinkContent& links = {}, int carButtons = 0);
