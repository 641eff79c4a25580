// The interface of a run: the driving screen with its gauges, live panels and controls, the
// pause menu, the insufficient-balance panel and the two control-mode settings buttons. Shared
// by the game scene and the test scene, so tests press the same buttons a player does.
#pragma once

class CarManager;
class GameObject;
class MenuManager;
class Scene;

// Builds the canvas and fills the interface fields of both controllers. Object paths start at
// "Canvas": "Canvas/Gameplay/BtnPause", "Canvas/Pause/BtnResume", ...
GameObject* BuildDrivingScreen(Scene& scene, MenuManager& menu, CarManager& cars);
