/*
 * Scales the turn by frame time, keeping the spin independent of frame rate.
 */
#include "presentation/rotate_ui.hpp"

#include "platform/time.hpp"

void RotateUi::Update() {
    transform()->Rotate(Vector3(0, 0, Time::deltaTime() * m_RotateSpeed), Space::Self);
}
