#include "presentation/desktop_controls.hpp"

#include "platform/input.hpp"
#include "platform/ui/selectable.hpp"

namespace {
// The active, interactable button of that name, or null.
Button* FindButton(const std::string& name) {
    Scene* scene = Scene::Active();
    GameObject* go = scene ? scene->Find(name) : nullptr;
    Button* b = go ? go->GetComponent<Button>() : nullptr;
    return b && b->isActiveAndEnabled() && b->IsInteractable() ? b : nullptr;
}
} // namespace

DesktopControls::DesktopControls() {
    m_holds = {
        {"BtnLeft", {KeyCode::LeftArrow, KeyCode::A}, {}},
        {"BtnRight", {KeyCode::RightArrow, KeyCode::D}, {}},
        {"BtnAccelerate", {KeyCode::UpArrow, KeyCode::W}, {}},
        {"BtnBrake", {KeyCode::DownArrow, KeyCode::S, KeyCode::Space}, {}},
        {"BtnHorn", {KeyCode::H}, {}},
    };
}

void DesktopControls::Update() {
    for (Hold& h : m_holds) {
        bool held = false;
        for (KeyCode k : h.keys)
            held = held || Input::GetKey(k);
        if (held && !h.pressed) {
            // Pressed once per hold: a control that appears while the key is down waits for
            // the next press, as it would for a finger.
            bool fresh = false;
            for (KeyCode k : h.keys)
                fresh = fresh || Input::GetKeyDown(k);
            if (Button* b = fresh ? FindButton(h.button) : nullptr; b && b->Press()) h.pressed = b;
        } else if (!held && h.pressed) {
            h.pressed->Release(true);
            h.pressed = nullptr;
        }
    }
}

void DesktopControls::OnDisable() {
    for (Hold& h : m_holds) {
        if (h.pressed) h.pressed->Release(true);
        h.pressed = nullptr;
    }
}
