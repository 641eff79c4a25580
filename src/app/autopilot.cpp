/*
 * Drives the car through the controls a player has: it presses the on-screen buttons, moves a
 * finger on the steering wheel or tilts the device, and does not move the car itself. Update
 * counts its timers down by the frame time, so it belongs in each frame; outside a drive it lets
 * go of everything. The held flags record what is pressed at the moment, so that a control is
 * pressed and released once rather than every frame. Random draws decide when to brake and which
 * lane to head for.
 */
#include "app/autopilot.hpp"

#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/input.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "player_car/car_manager.hpp"
#include "traffic/traffic_manager.hpp"

#include <array>
#include <cmath>

namespace {
// One fixed id, so that the touch going down, moving and lifting counts as the same finger.
constexpr int kWheelFinger = 7;
// How close to the lane centre counts as there, in metres.
constexpr float kOnTarget = 0.35f;

Button* ButtonAt(GameObject* obj) {
    return obj ? obj->GetComponent<Button>() : nullptr;
}

// A missing parent or child gives null, which Hold ignores, so callers pass the result straight
// on.
Button* ChildButton(GameObject* parent, const char* name) {
    if (!parent) return nullptr;
    Transform* t = parent->transform()->Find(name);
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
}

float CarX() {
    CarManager* cars = CarManager::Instance();
    if (!cars || !cars->m_selectedCar || !cars->m_selectedCar->m_CarFull) return 0.0f;
    return cars->m_selectedCar->m_CarFull->transform()->position().x;
}
} // namespace

// Acts only on a change. The flag takes what Press returns, so a press that was refused is tried
// again on the next call.
void Autopilot::Hold(Button* button, bool& held, bool down) {
    if (!button || held == down) return;
    if (down) {
        held = button->Press();
    } else {
        button->Release(true);
        held = false;
    }
}

void Autopilot::ReleaseAll() {
    MenuManager* menu = MenuManager::Instance();
    if (!menu) return;
    Hold(ChildButton(menu->m_ButtonsAcceleration, "BtnAccelerate"), m_throttleHeld, false);
    Hold(ButtonAt(menu->m_BtnBrake), m_brakeHeld, false);
    Hold(ChildButton(menu->m_ButtonsSteering, "BtnLeft"), m_leftHeld, false);
    Hold(ChildButton(menu->m_ButtonsSteering, "BtnRight"), m_rightHeld, false);
    if (m_wheelTouched) {
        InputFeed::TouchUp(kWheelFinger, m_fingerAt);
        m_wheelTouched = false;
    }
    if (m_tilting) {
        // The same reading SteerTilt gives for no tilt.
        InputFeed::SetAcceleration({0, 0, -1});
        m_tilting = false;
    }
}

void Autopilot::Update() {
    GameManager* game = GameManager::Instance();
    if (!game || game->m_GameState != EnumGameState::PLAYING) {
        ReleaseAll();
        return;
    }
    const float dt = Time::deltaTime();
    const bool manual = GlobalInfo::g_AccelerationControl == enumAccelerationControls::Manual;
    // Braking goes first so that the throttle sees this frame's brake state; the other way round,
    // the throttle could be pressed in the frame the brake goes down.
    Brake(dt);
    Throttle(manual && !m_brakeHeld);
    Steer(dt);
}

void Autopilot::Throttle(bool down) {
    MenuManager* menu = MenuManager::Instance();
    // The throttle may have been pressed in manual mode and the mode switched since.
    Hold(ChildButton(menu->m_ButtonsAcceleration, "BtnAccelerate"), m_throttleHeld, down);
}

// Two timers take turns: one runs while the brake is held, the other while it is free. The next
// wait is drawn on release, so 6 to 14 seconds pass between one braking and the next.
void Autopilot::Brake(float dt) {
    MenuManager* menu = MenuManager::Instance();
    if (m_brakeHeld) {
        m_brakeLeft -= dt;
        if (m_brakeLeft <= 0.0f) {
            Hold(ButtonAt(menu->m_BtnBrake), m_brakeHeld, false);
            m_untilBrake = Uniform(6.0f, 14.0f);
        }
        return;
    }
    m_untilBrake -= dt;
    if (m_untilBrake > 0.0f) return;
    // Release the throttle first, as a driver lifts off before braking.
    Throttle(false);
    Hold(ButtonAt(menu->m_BtnBrake), m_brakeHeld, true);
    m_brakeLeft = Uniform(0.4f, 1.5f);
}

void Autopilot::Steer(float dt) {
    m_untilLaneChange -= dt;
    if (m_untilLaneChange <= 0.0f) {
        std::array<float, 4> lanes{-3.3f, -1.1f, 1.1f, 3.3f};
        if (TrafficManager* traffic = TrafficManager::Instance())
            for (int i = 0; i < 4; ++i)
                lanes[i] = traffic->m_RoadLane[i].x;
        // The draw may pick the current lane again, in which case the car just stays there.
        m_targetX = lanes[std::uniform_int_distribution<int>(0, 3)(m_random)];
        m_untilLaneChange = Uniform(3.0f, 8.0f);
    }
    // Positive means the target lies to the right: from 1.1 to 3.3 the error is 2.2.
    const float error = m_targetX - CarX();
    switch (GlobalInfo::g_SteerControl) {
    case enumSteeringControls::ButtonControls:
        SteerButtons(error);
        break;
    case enumSteeringControls::TiltControls:
        SteerTilt(error);
        break;
    case enumSteeringControls::Steering:
        SteerWheel(error);
        break;
    case enumSteeringControls::None:
        break;
    }
}

void Autopilot::SteerButtons(float error) {
    MenuManager* menu = MenuManager::Instance();
    Button* left = ChildButton(menu->m_ButtonsSteering, "BtnLeft");
    Button* right = ChildButton(menu->m_ButtonsSteering, "BtnRight");
    // Button steering lags (the lean must build up first), so let go a little early.
    const float lead = 0.6f;
    // With both margins a button is held only beyond 0.95 m, and never both at once.
    Hold(left, m_leftHeld, error < -(kOnTarget + lead));
    Hold(right, m_rightHeld, error > kOnTarget + lead);
}

// The tilt grows by 0.12 per metre: 2.2 m gives 0.264, and the limit of 0.35 is reached at about
// 2.9 m.
void Autopilot::SteerTilt(float error) {
    // Level exactly when on target, so the squeal re-arms as it would for a player.
    float tilt = std::fabs(error) < kOnTarget ? 0.0f : std::clamp(error * 0.12f, -0.35f, 0.35f);
    InputFeed::SetAcceleration({tilt, 0, -1});
    m_tilting = true;
}

void Autopilot::SteerWheel(float error) {
    CarManager* cars = CarManager::Instance();
    if (!cars || !cars->m_selectedCar) return;
    const CarControls& c = cars->m_selectedCar->m_Controls;
    if (std::fabs(error) < kOnTarget) {
        if (m_wheelTouched) {
            InputFeed::TouchUp(kWheelFinger, m_fingerAt);
            m_wheelTouched = false;
        }
        return;
    }
    // Grab the rim at the top, then hold it turned: clockwise steers right.
    const float radius = c.wheelSize * 0.4f;
    if (!m_wheelTouched) {
        m_fingerAt = c.wheelCenter + Vector2(0, radius);
        InputFeed::TouchDown(kWheelFinger, m_fingerAt);
        m_wheelTouched = true;
        // Turning starts on the next call, from the point where the rim was grabbed.
        return;
    }
    // The wheel gives input wheelAngle / maximumAngle * -0.5; aim for about 0.05 per metre.
    float input = std::clamp(error * 0.05f, -0.2f, 0.2f);
    // Undoes the wheel's factor of one half: an error of 2.2 m asks for input 0.11, which is 0.22
    // of the maximum angle.
    float turn = input * 2.0f * c.maximumAngle * Mathf::Deg2Rad;
    // The angle is measured from the top of the wheel, hence sine for x and cosine for y.
    m_fingerAt = c.wheelCenter + Vector2(std::sin(turn), std::cos(turn)) * radius;
    InputFeed::TouchMove(kWheelFinger, m_fingerAt);
}
