// Keyboard and gamepad on the menus: the arrows (or the d-pad) move a visible focus frame
// between the controls a finger could press now, Enter (or A) presses the focused one, Left
// and Right move a focused slider, and Esc (or B) is the screen's Back (No on the exit
// question). A press of the mouse or a finger hides the frame until a key is used again. While
// driving the keys belong to the car; only Esc stays Back.
#pragma once

#include "platform/math.hpp"
#include "platform/scene.hpp"

#include <vector>

class RectTransform;
class Selectable;

class MenuFocus : public ComponentOf<MenuFocus> {
public:
    static MenuFocus* Instance() { return FindInstance<MenuFocus>(); }

    void Update() override;

    // The control the frame is on; null while the frame is hidden.
    Selectable* focused() const;
    // Puts the frame on a control.
    void Focus(Selectable* control);
    // Every control a press could reach now, topmost only.
    std::vector<Selectable*> Reachable() const;

private:
    void Move(Vector2 direction);
    void Nudge(Selectable* slider, float direction);
    void ShowFrame(Selectable* target);
    void HideFrame();
    bool ServicesTakeTheKeys() const;
    void EnsureFrame();

    ObjectRef<Selectable> m_focused;
    bool m_visible = false;
    ObjectRef<GameObject> m_frame;
};
