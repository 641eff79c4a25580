// The interface of a run: the driving screen with its gauges, live panels and controls, the
// accident's broken glass, the pause menu and the insufficient-balance panel.
#pragma once

class CarManager;
class MenuManager;
class ScreenKit;
class Transform;

// Fills the interface fields of both controllers. Object paths start at the canvas:
// "Canvas/Gameplay/BtnPause", "Canvas/Pause/BtnResume", ...
void BuildDrivingScreens(ScreenKit& kit, Transform* canvas, MenuManager& menu, CarManager& cars);
// Built last of all, so it draws over every screen and takes presses first.
void BuildInsufficientBalancePanel(ScreenKit& kit, Transform* canvas, MenuManager& menu);
