// One builder per screen group, each filling the menu controller's references for its screens.
// Every screen is a full-screen child of the canvas, hidden until its menu shows it.
#pragma once

class CarManager;
class MenuManager;
class ScreenKit;
class Transform;

void BuildLoadingScreen(ScreenKit& kit, Transform* canvas, MenuManager& menu);
void BuildStartScreens(ScreenKit& kit, Transform* canvas, MenuManager& menu);
// The car strip holds `cars` buttons.
void BuildGarageScreens(ScreenKit& kit, Transform* canvas, MenuManager& menu, int cars);
void BuildCarSelectionScreen(ScreenKit& kit, Transform* canvas, MenuManager& menu, int cars);
void BuildCustomizeScreen(ScreenKit& kit, Transform* canvas, MenuManager& menu);
void BuildChoiceScreens(ScreenKit& kit, Transform* canvas, MenuManager& menu);
void BuildGameOverScreen(ScreenKit& kit, Transform* canvas, MenuManager& menu);
void BuildSettingsScreen(ScreenKit& kit, Transform* canvas, MenuManager& menu);
// The wallet (moved onto whichever screen shows it) and the reward panel.
void BuildWalletAndRewards(ScreenKit& kit, Transform* canvas, MenuManager& menu);
