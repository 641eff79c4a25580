// Paints the car on the stage with the palette colour under the pointer while the player
// presses the paint palette. Buying or cancelling the colour is the paint tab's.
#pragma once

#include "platform/math.hpp"
#include "platform/scene.hpp"

class ColorPicker : public ComponentOf<ColorPicker> {
public:
    void Update() override;
    void GetColor();

    // The palette colour at a screen point (pixels, origin bottom left); false when there is
    // no palette picture to sample.
    static bool SampleAt(Vector2 screenPoint, Color& out);
    // Puts a colour on the stage car's paint, as a press on the palette does.
    static void Paint(const Color& c);
    // A quick colour of the paint tab (keys and pads reach those): the same preview as a
    // press on the palette, with the buy and cancel buttons. Only while the paint tab is open.
    static void PreviewColor(const Color& c);
};
