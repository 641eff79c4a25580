// The keyboard (and the gamepad, which the input backend turns into keys) on the driving
// screen: keys hold the on-screen controls a finger would hold. Left/Right or A/D hold the
// steering buttons (in tilt mode those are hidden and the same keys tilt the emulated
// accelerometer instead), Up/W accelerate, Down/S or Space brake and H sounds the horn. Esc is
// Back on every screen, the driving screen included (MenuFocus).
#pragma once

#include "platform/input/key_code.hpp"
#include "platform/scene.hpp"

#include <string>
#include <vector>

class Button;

class DesktopControls : public ComponentOf<DesktopControls> {
public:
    DesktopControls();
    void Update() override;
    // Lets go of whatever the keys were holding.
    void OnDisable() override;

private:
    struct Hold {
        std::string button; // object name of the on-screen control
        std::vector<KeyCode> keys;
        ObjectRef<Button> pressed;
    };
    std::vector<Hold> m_holds;
};
