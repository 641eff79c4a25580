/*
 * Reads GUI pointer events and keeps the flags that ColorPicker and MouseOrbit poll in their own
 * updates. The palette is tested first, and a gesture that paints does not go on to the camera.
 * isDragZoom is only raised here; MouseOrbit lowers it once no finger is down.
 */
#include "presentation/inputs_manager.hpp"

#include "menus/menu_manager.hpp"
#include "platform/gui.hpp"
#include "platform/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {
bool Contains(const GameObject* obj, Vector2 screenPoint) {
    if (!obj || !obj->activeInHierarchy()) return false;
    const auto* rect = obj->GetComponent<RectTransform>();
    return rect && rect->ContainsScreenPoint(screenPoint);
}
} // namespace

void InputsManager::OnGUI() {
    const Event& e = Event::current();
    // Repaints and layouts are no pointer events: they leave the gesture as it is.
    if (e.type == EventType::Repaint || e.type == EventType::Layout || e.type == EventType::Used ||
        e.type == EventType::Ignore)
        return;
    const bool press = e.type == EventType::MouseDown;
    const bool drag = e.type == EventType::MouseDrag;
    // Other events, such as a release, end the drag and the painting.
    if (!press && !drag) {
        PickColor = false;
        isDrag = false;
        m_PressOnPalette = false;
        return;
    }
    MenuManager* menu = MenuManager::Instance();
    if (!menu) return;
    // GUI events count y from the top, screen rectangles from the bottom: on a 1080-pixel screen,
    // y 100 becomes 980.
    const Vector2 screen(e.mousePosition.x, Canvas::ScreenSize().y - e.mousePosition.y);

    GameObject* palette = menu->m_colorPalate ? menu->m_colorPalate->gameObject() : nullptr;
    if (menu->m_EnumCarSelectionMenu == EnumCarSelectionMenu::PaintCustom &&
        Contains(palette, screen)) {
        PickColor = true;
        menu->ShowPaintBuyButtons();
    } else {
        PickColor = false;
    }
    // Set on the press alone, so a drag that slides off the palette still does not turn the
    // camera.
    if (press) m_PressOnPalette = PickColor;

    if (!drag || PickColor || m_PressOnPalette) return;
    if (!Contains(menu->m_TouchAreaForCarSelection, screen)) return;
    const int fingers = Input::fingersDown();
    if (fingers > 1) {
        isDrag = false;
        if (fingers == 2 && menu->m_EnumCarSelectionMenu == EnumCarSelectionMenu::PicMode)
            isDragZoom = true;
    } else if (!isDragZoom) {
        isDrag = true;
    }
}
