// The garage's two screens, each in its own unit.
#include "scene/screens/screen_builders.hpp"

void BuildGarageScreens(ScreenKit& kit, Transform* canvas, MenuManager& menu, int cars) {
    BuildCarSelectionScreen(kit, canvas, menu, cars);
    BuildCustomizeScreen(kit, canvas, menu);
}
