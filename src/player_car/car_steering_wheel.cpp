// The on-screen steering wheel: one finger turns it, a released wheel springs back to centre,
// and its angle drives the tilt routine. Drawn in the GUI pass.
#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "platform/gui.hpp"
#include "platform/input.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "player_car/car.hpp"
#include "player_car/car_manager.hpp"

namespace {

constexpr float kWheelScreenShare = 15.0f; // percent of the screen width
constexpr float kWheelBottomMargin = 75.0f;
constexpr float kDeadRadius = 20.0f;

} // namespace

void CarControls::InitSteeringWheelControl() {
    const float screenHeight = static_cast<float>(Screen::height());
    wheelSize = static_cast<float>(Screen::width()) / 100.0f * kWheelScreenShare;
    wheelBeingHeld = false;
    wheelPosition =
        Rect(wheelSize / 1.5f, screenHeight - wheelSize - kWheelBottomMargin, wheelSize, wheelSize);
    // The square is in interface coordinates (y down); touches come with y up.
    wheelCenter = Vector2(wheelPosition.x + wheelPosition.width * 0.5f,
                          screenHeight - wheelPosition.y - wheelPosition.height * 0.5f);
    wheelAngle = 0;
}

void CarControls::StearingWheelControl() {
    // Angle of a touch about the wheel's centre, measured from straight up, 0 to 180.
    auto angleOf = [this](Vector2 p) { return Vec2::Angle(Vector2(0, 1), p - wheelCenter); };

    if (wheelBeingHeld) {
        Vector2 p(0, 0);
        for (const Touch& touch : Input::touches()) {
            if (touch.fingerId != touchId) continue;
            p = touch.position;
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
                wheelBeingHeld = false;
            break;
        }
        float d = angleOf(p);
        if (Vec3::Distance(Vector3(p, 0), Vector3(wheelCenter, 0)) > kDeadRadius) {
            if (p.x > wheelCenter.x)
                wheelAngle -= d - wheelTempAngle;
            else
                wheelAngle += d - wheelTempAngle;
        }
        wheelAngle = Mathf::Clamp(wheelAngle, -maximumAngle, maximumAngle);
        wheelTempAngle = d;
    } else {
        const float screenHeight = static_cast<float>(Screen::height());
        for (const Touch& touch : Input::touches()) {
            if (touch.phase != TouchPhase::Began) continue;
            Vector2 ui(touch.position.x, screenHeight - touch.position.y);
            if (wheelPosition.Contains(ui)) {
                wheelBeingHeld = true;
                wheelTempAngle = angleOf(touch.position);
                touchId = touch.fingerId;
            }
        }
        if (!Mathf::Approximately(wheelAngle, 0)) {
            float s = wheelFreeSpeed * Time::deltaTime();
            if (std::fabs(s) > std::fabs(wheelAngle)) {
                wheelAngle = 0; // snapped to centre: no steering this frame
                return;
            }
            wheelAngle = Mathf::MoveTowards(wheelAngle, 0, s);
        }
    }

    OnTiltSteeringControls(wheelAngle / maximumAngle * -0.5f, true);
}

void CarManager::OnGUI() {
    GameManager* game = GameManager::Instance();
    if (!m_selectedCar || !game) return;
    if (GlobalInfo::g_SteerControl != enumSteeringControls::Steering ||
        game->m_GameState != EnumGameState::PLAYING)
        return;
    const CarControls& c = m_selectedCar->m_Controls;
    if (!c.wheelTexture) return;
    Matrix4x4 saved = GUI::matrix();
    GUIUtility::RotateAroundPivot(-c.wheelAngle, c.wheelPosition.center() + c.deltaPivot);
    GUI::DrawTexture(c.wheelPosition, c.wheelTexture);
    GUI::setMatrix(saved);
}
