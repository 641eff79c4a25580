// Turns the garage's pointer events into three flags: a one-finger drag over the stage (turns
// the camera), a two-finger pinch in picture mode (zooms it) and a press on the paint palette
// (paints the car).
#pragma once

#include "platform/scene.hpp"

class InputsManager : public ComponentOf<InputsManager> {
public:
    static InputsManager* Instance() { return FindInstance<InputsManager>(); }

    bool isDrag = false;
    bool isDragZoom = false;
    bool PickColor = false;

    // Runs on every event of the GUI pass.
    void OnGUI() override;

private:
    // The press that began this gesture landed on the palette: its drag paints, never orbits.
    bool m_PressOnPalette = false;
};
