/*
 * Turns a pointer position over the palette into a colour and puts it on the selected car's
 * materials. InputsManager raises PickColor; while it stays up, Update samples and paints again
 * each frame, so the paint follows a drag. PreviewColor skips the sampling and goes straight to
 * Paint with a given colour. Nothing here stores the choice or charges for it.
 */
#include "presentation/color_picker.hpp"

#include "menus/menu_manager.hpp"
#include "platform/render.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/inputs_manager.hpp"

void ColorPicker::Update() {
    InputsManager* inputs = InputsManager::Instance();
    if (inputs && inputs->PickColor) GetColor();
}

bool ColorPicker::SampleAt(Vector2 pointer, Color& out) {
    MenuManager* menu = MenuManager::Instance();
    if (!menu || !menu->m_colorPalate) return false;
    Image* palette = menu->m_colorPalate;
    // The cast yields null when the sprite is not a Texture2D, and sampling then reports false.
    auto picture = std::dynamic_pointer_cast<Texture2D>(palette->sprite);
    RectTransform* rect = palette->rectTransform();
    if (!picture || !rect) return false;
    const Rect screen = rect->ScreenRect();
    const Rect local = rect->rect();
    // Both sizes serve as divisors below, so an empty rectangle has to be turned away first.
    if (local.width <= 0 || local.height <= 0 || screen.width <= 0 || screen.height <= 0)
        return false;
    // The pivot is the palette's position on the screen.
    const Vector2 pivot(screen.x + rect->pivot().x * screen.width,
                        screen.y + rect->pivot().y * screen.height);
    const Vector2 canvasPerPixel(local.width / screen.width, local.height / screen.height);
    // The offset from the pivot goes from pixels to canvas units, then to a fraction of the width.
    // With 200 pixels showing 100 units, a pointer 50 pixels right of the pivot gives 50 * 0.5 /
    // 100 = 0.25.
    const float u = (pointer.x - pivot.x) * canvasPerPixel.x / local.width;
    const float v = (pointer.y - pivot.y) * canvasPerPixel.y / local.height;
    out = picture->GetPixelBilinear(u, v);
    // Paint stays opaque even where the palette picture is translucent.
    out.a = 1;
    return true;
}

void ColorPicker::GetColor() {
    const Vector2 pointer = Scene::Active()->Service<EventSystem>().guiPointerPosition();
    Color c;
    if (SampleAt(pointer, c)) Paint(c);
}

void ColorPicker::Paint(const Color& c) {
    CarManager* cars = CarManager::Instance();
    if (!cars || !cars->m_selectedCar) return;
    Car& car = *cars->m_selectedCar;
    if (car.m_BodyColor) {
        car.m_BodyColor->SetColor("_Color", c);
        car.m_BodyColor->SetColor("_NewColor", c);
    }
    if (car.m_GarageBodyColor) car.m_GarageBodyColor->SetColor("_Color", c);
}

void ColorPicker::PreviewColor(const Color& c) {
    MenuManager* menu = MenuManager::Instance();
    if (!menu || menu->m_EnumCarSelectionMenu != EnumCarSelectionMenu::PaintCustom) return;
    menu->ShowPaintBuyButtons();
    Paint(c);
}
