// The garage's two screens, each in its own unit.
#include "scene/screens/screen_builders.hpp"

void BuildGarageScreens(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    BuildCarSelectionScreen(kit, canvas, menu);
    BuildCustomizeScreen(kit, canvas, menu);
}
