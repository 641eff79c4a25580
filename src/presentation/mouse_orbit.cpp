/*
 * Places the garage camera from yaw, pitch and distance, rebuilt each frame. Update first offers
 * the frame to the tyre view, which takes it over completely while that tab is open. Otherwise
 * drag, leftover momentum or the idle turn changes the angles, the pose is written, and the zoom
 * steps run last, so a new distance shows in the next frame's pose. The tyre view writes its pose
 * back into the orbit's fields, so orbiting resumes from there.
 */
#include "presentation/mouse_orbit.hpp"

#include "menus/menu_manager.hpp"
#include "platform/input.hpp"
#include "platform/time.hpp"
#include "presentation/inputs_manager.hpp"

#include <algorithm>
#include <cmath>

namespace {
// With the default xSpeed of 250, one unit of mouse axis turns 250 * 0.02 = 5 degrees, before the
// per-frame limit cuts it to 2.
constexpr float kDragScale = 0.02f;
constexpr float kMaxTurnPerFrame = 2.0f;
// Taken off per frame, not per second: a full 2-degree turn coasts for about 100 frames.
constexpr float kMomentumDecay = 0.02f;
constexpr float kIdleTurn = 0.1f;
constexpr float kPinchMin = 2.0f;
constexpr float kPinchMax = 4.0f;
constexpr float kTyreViewZoom = 2.4f;
constexpr float kTyreViewDistance = 2.1f;
constexpr float kGlideDone = 0.001f;

EnumCarSelectionMenu OpenSubPanel() {
    MenuManager* menu = MenuManager::Instance();
    // None without a menu manager, which keeps the tyre view and wheel zoom off while the orbit
    // still runs.
    return menu ? menu->m_EnumCarSelectionMenu : EnumCarSelectionMenu::None;
}

// One step toward zero that never passes it.
float Decay(float v) {
    if (v > 0) return std::max(0.0f, v - kMomentumDecay);
    return std::min(0.0f, v + kMomentumDecay);
}

// Pitch read back from a rotation lies in 0..360; the orbit's lives around 0.
float SignedAngle(float a) {
    // A pitch of 350 becomes -10. Left at 350, it would be clamped to the upper limit, 80 by
    // default.
    return a > 180.0f ? a - 360.0f : a;
}
} // namespace

void MouseOrbit::Start() {
    const Vector3 angles = transform()->localEulerAngles();
    x = angles.y;
    y = SignedAngle(angles.x);
    Time::setTimeScale(1);
}

Vector3 MouseOrbit::TargetPosition() const {
    if (!target) return {0, 0, 0};
    Transform* parent = transform()->parent();
    // The pose is written in local coordinates, so the target must be brought into the parent's
    // space too.
    return parent ? parent->InverseTransformPoint(target->position()) : target->position();
}

float MouseOrbit::ClampAngle(float angle, float min, float max) {
    // One turn is taken off at most: 370 becomes 10 before clamping. min must not exceed max.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void MouseOrbit::Update() {
    if (OnTyreSelection()) return;

    InputsManager* inputs = InputsManager::Instance();
    const bool dragging = inputs && inputs->isDrag;
    if (dragging) {
        MouseAxisX = std::clamp(Input::GetAxis("Mouse X") * xSpeed * kDragScale, -kMaxTurnPerFrame,
                                kMaxTurnPerFrame);
        MouseAxisY = std::clamp(Input::GetAxis("Mouse Y") * ySpeed * kDragScale, -kMaxTurnPerFrame,
                                kMaxTurnPerFrame);
        x += MouseAxisX;
        // Subtracted because a larger pitch raises the camera, so dragging up lowers it.
        y -= MouseAxisY;
    } else if (MouseAxisX != 0 || MouseAxisY != 0) {
        x += MouseAxisX;
        y -= MouseAxisY;
        MouseAxisX = Decay(MouseAxisX);
        MouseAxisY = Decay(MouseAxisY);
    } else {
        // Counted per frame, as a turntable step.
        x += xSpeed * kIdleTurn * kDragScale;
    }
    y = ClampAngle(y, yMinLimit, yMaxLimit);

    rotation = Quat::Euler(Vector3(y, x, 0));
    // Stepping back along the view direction from the target keeps the target centred at whatever
    // angle.
    position = rotation * Vector3(0, 0, -distance) + TargetPosition();
    transform()->setLocalRotation(rotation);
    transform()->setLocalPosition(position);

    WheelZoom();
    if (inputs && inputs->isDragZoom) {
        const int fingers = Input::fingersDown();
        // The pinch ends only when all fingers are up; with one left, the distance is not pinched
        // but the flag stays.
        if (fingers == 0) {
            inputs->isDragZoom = false;
            return;
        }
        if (fingers == 2) Zoom();
    }
    ZoomTo();
}

void MouseOrbit::Zoom() {
    std::vector<Touch> down;
    // Ended and cancelled touches may still be listed but no longer count as fingers.
    for (const Touch& t : Input::touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) down.push_back(t);
    if (down.size() != 2) return;
    const Vector2 p0 = down[0].position, p1 = down[1].position;
    const Vector2 before0 = p0 - down[0].deltaPosition, before1 = p1 - down[1].deltaPosition;
    // Positive when the fingers close in, which moves the camera away. A gap growing from 200 to
    // 300 gives -100, and at the default TouchZoomSpeed the distance drops by 0.1.
    const float change = glm::length(before0 - before1) - glm::length(p0 - p1);
    distance = std::clamp(distance + change * TouchZoomSpeed, kPinchMin, kPinchMax);
}

// The desktop's stand-in for the pinch: the wheel zooms within the pinch's range.
void MouseOrbit::WheelZoom() {
    if (OpenSubPanel() != EnumCarSelectionMenu::PicMode) return;
    const float notches = Input::mouseScrollDelta().y;
    if (notches == 0) return;
    m_ZoomToValue = -1; // the player's zoom wins over a glide under way
    distance = std::clamp(distance - notches * WheelZoomStep, kPinchMin, kPinchMax);
}

void MouseOrbit::ZoomTo() {
    if (m_ZoomToValue == -1) return;
    // Covers a share of the remaining gap, so the glide slows as it nears: from 4 toward 2.4 at
    // speed 1, a 0.02 s frame moves 0.032.
    distance += (m_ZoomToValue - distance) * m_ZoomSpeed * Time::deltaTime();
    // The approach never quite lands by itself, so a small remainder ends the glide.
    if (std::fabs(m_ZoomToValue - distance) < kGlideDone) m_ZoomToValue = -1;
}

bool MouseOrbit::OnTyreSelection() {
    if (OpenSubPanel() != EnumCarSelectionMenu::TyresSelection) return false;
    // The limit of 1 keeps a long frame from overshooting the wheel view.
    const float f = std::clamp(Time::deltaTime() * TyreSelCameraSpeed, 0.0f, 1.0f);
    Transform* t = transform();
    const Vector3 p = t->localPosition() + (TyreSelPos - t->localPosition()) * f;
    Vector3 e = t->localEulerAngles();
    // The pitch blends from its signed value, so a camera looking slightly up does not swing
    // over the top on its way to the wheel.
    e.x = SignedAngle(e.x);
    e += (TyreSelRot - e) * f;
    t->setLocalPosition(p);
    t->setLocalEulerAngles(e);
    position = p;
    // Handing the angles to the orbit avoids a jump when the tab closes.
    y = e.x;
    x = e.y;
    // On leaving the tab the orbit starts at 2.1 and glides out to 2.4.
    m_ZoomToValue = kTyreViewZoom;
    distance = kTyreViewDistance;
    return true;
}
