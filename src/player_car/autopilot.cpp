#include "player_car/autopilot.hpp"

#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/input.hpp"
#include "platform/physics.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "player_car/car_manager.hpp"
#include "traffic/traffic_manager.hpp"

#include <array>
#include <cmath>

namespace {
constexpr int kWheelFinger = 7;
// How close to the lane centre counts as there, in metres.
constexpr float kOnTarget = 0.12f;

Button* ButtonAt(GameObject* obj) {
    return obj ? obj->GetComponent<Button>() : nullptr;
}

Button* ChildButton(GameObject* parent, const char* name) {
    if (!parent) return nullptr;
    Transform* t = parent->transform()->Find(name);
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
}

GameObject* OwnCar() {
    CarManager* cars = CarManager::Instance();
    return cars && cars->m_selectedCar ? cars->m_selectedCar->m_CarFull : nullptr;
}

float CarX() {
    GameObject* car = OwnCar();
    return car ? car->transform()->position().x : 0.0f;
}

std::array<float, 4> LaneCentres() {
    std::array<float, 4> lanes{-3.3f, -1.1f, 1.1f, 3.3f};
    if (TrafficManager* traffic = TrafficManager::Instance())
        for (int i = 0; i < 4; ++i)
            lanes[static_cast<size_t>(i)] = traffic->m_RoadLane[static_cast<size_t>(i)].x;
    return lanes;
}

int NearestLane(float x) {
    const std::array<float, 4> lanes = LaneCentres();
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(lanes[static_cast<size_t>(i)] - x) <
            std::fabs(lanes[static_cast<size_t>(best)] - x))
            best = i;
    return best;
}

// How far the driver looks: behind for cars alongside, ahead to where traffic appears.
constexpr float kLookBehind = 14.0f;
constexpr float kLookAhead = 90.0f;
constexpr float kNothingAhead = 1000.0f;
// A lane is worth being in with this much room ahead, or this long before reaching the car.
constexpr float kSafeGap = 10.0f;
constexpr float kSafeSeconds = 2.6f;
constexpr float kHornReach = 18.0f;
// The own path is this much wider than the car on each side: a car that reaches into it is
// coming over.
constexpr float kPathMargin = 0.2f;
// Cars are at most this long: a tail farther behind the own car's is not alongside.
constexpr float kLongestCar = 7.6f;
// Brakes planned at this share of what they can do, to stop this far short of the car ahead.
constexpr float kBrakeShare = 0.6f;
constexpr float kStopMargin = 3.0f;
// A close pass runs this far off the lane centre, toward the car passed: its side then comes
// within the reach of that car's close-call zone.
constexpr float kClosePassLean = 0.24f;
// Alongside, the side gap is measured: the lean gives way to keep at least this much.
constexpr float kClosePassGap = 0.08f;

bool IsCar(const GameObject* g) {
    return g && (g->CompareTag("Traffic") || g->CompareTag("OppositeTraffic"));
}
} // namespace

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
    Hold(ButtonAt(menu->m_BtnHorn), m_hornHeld, false);
    Hold(ChildButton(menu->m_ButtonsSteering, "BtnLeft"), m_leftHeld, false);
    Hold(ChildButton(menu->m_ButtonsSteering, "BtnRight"), m_rightHeld, false);
    if (m_wheelTouched) {
        InputFeed::TouchUp(kWheelFinger, m_fingerAt);
        m_wheelTouched = false;
    }
    if (m_tilting) {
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
    if (Lapse(dt)) {
        // The hands keep the lane; the feet stay off the brake.
        Hold(ButtonAt(MenuManager::Instance()->m_BtnBrake), m_brakeHeld, false);
        Throttle(manual);
        Steer(dt);
        return;
    }
    LookAtRoad(dt);
    LookAlongPath(dt);
    m_untilLook -= dt;
    m_untilLaneChange -= dt;
    if (GiveWay()) {
        m_untilLook = std::max(m_untilLook, 0.3f);
    } else if (m_untilLook <= 0.0f) {
        ChooseLane();
        m_untilLook = Uniform(0.12f, 0.3f);
    }
    Brake(dt);
    Throttle(manual && !m_brakeHeld);
    Horn(dt);
    Steer(dt);
}

bool Autopilot::Lapse(float dt) {
    if (m_lapseLeft > 0.0f) {
        m_lapseLeft -= dt;
        if (m_lapseLeft <= 0.0f) m_untilLapse = NextLapse();
        return m_lapseLeft > 0.0f;
    }
    m_untilLapse -= dt;
    if (m_untilLapse > 0.0f) return false;
    const float tired = kLapseGrowth * static_cast<float>(m_lapses++);
    m_lapseLeft = Uniform(kLapseFor[0], kLapseFor[1]) + tired;
    return true;
}

void Autopilot::LookAtRoad(float dt) {
    GameObject* car = OwnCar();
    if (!car || dt <= 0.0f) return;
    const Vector3 at = car->transform()->position();
    const auto* box = car->GetComponent<BoxCollider>();
    const float front = at.z + (box ? box->size.z * 0.5f : 2.3f);
    const std::array<float, 4> lanes = LaneCentres();
    for (size_t i = 0; i < 4; ++i) {
        const Vector3 from(lanes[i], 0.5f, at.z - kLookBehind);
        float gap = kNothingAhead;
        bool beside = false;
        for (const RaycastHit& hit :
             Physics::RaycastAll(from, Vector3(0, 0, 1), kLookBehind + kLookAhead)) {
            if (hit.gameObject == car || !IsCar(hit.gameObject)) continue;
            const float tail = hit.point.z;
            if (tail < at.z) {
                beside = true;
                continue;
            }
            gap = std::min(gap, tail - front);
        }
        Follow(m_gap[i], m_closing[i], gap, dt);
        m_besideFree[i] = !beside;
    }
}

void Autopilot::LookAlongPath(float dt) {
    GameObject* car = OwnCar();
    if (!car || dt <= 0.0f) return;
    const Vector3 at = car->transform()->position();
    const auto* box = car->GetComponent<BoxCollider>();
    const float halfLength = box ? box->size.z * 0.5f : 2.3f;
    const float half = (box ? box->size.x * 0.5f : 0.9f) + kPathMargin;
    const float front = at.z + halfLength;
    float gap = kNothingAhead;
    m_cutInFrom = 0;
    for (int side : {-1, 0, 1}) {
        // On a close pass the path on that side is the lane's, not the leaning car's.
        const float reach = side == m_leanSide ? half - kClosePassLean : half;
        const Vector3 from(at.x + static_cast<float>(side) * reach, 0.5f, at.z - kLookBehind);
        for (const RaycastHit& hit :
             Physics::RaycastAll(from, Vector3(0, 0, 1), kLookBehind + kLookAhead)) {
            if (hit.gameObject == car || !IsCar(hit.gameObject)) continue;
            const float tail = hit.point.z;
            if (tail >= front) {
                gap = std::min(gap, tail - front);
            } else if (side != 0 && tail > at.z - halfLength - kLongestCar &&
                       (m_cutInFrom == 0 || tail - at.z > m_cutInAhead)) {
                // Alongside and reaching into the path: it is coming over.
                m_cutInFrom = side;
                m_cutInAhead = tail - at.z;
            }
        }
    }
    Follow(m_pathGap, m_pathClosing, gap, dt);
}

namespace {
float SecondsTo(float gap, float closing) {
    return closing > 0.1f ? gap / closing : 1e6f;
}

bool TwoWay() {
    GameManager* game = GameManager::Instance();
    return game && game->m_TrafficMode == EnumTrafficMode::TWO_WAY;
}

// How much room the own car needs to match the speed of a car ahead that it closes on.
float StoppingRoom(float closing) {
    CarManager* cars = CarManager::Instance();
    const float brakes = cars && cars->m_selectedCar
                             ? cars->m_selectedCar->m_Controls.m_BreakDeccleration * kBrakeShare
                             : 4.0f;
    return closing > 0.0f ? closing * closing / (2.0f * std::max(brakes, 1.0f)) + kStopMargin
                          : kStopMargin;
}
} // namespace

void Autopilot::Follow(float& gap, float& closing, float seen, float dt) {
    // The same car a frame later: how fast its gap closes, smoothed as an eye would.
    if (seen < kNothingAhead && gap < kNothingAhead && std::fabs(gap - seen) < 4.0f)
        closing += ((gap - seen) / dt - closing) * std::min(1.0f, dt * 8.0f);
    else if (seen >= kNothingAhead)
        closing = 0.0f;
    gap = seen;
}

bool Autopilot::GiveWay() {
    if (m_cutInFrom == 0) return false;
    // Over to the other side if there is room there; else back to the middle of the own lane
    // and, if the other car is ahead, let it in (BoxedIn brakes).
    const int own = NearestLane(CarX());
    const int away = own - m_cutInFrom;
    const bool awayOk = away >= 0 && away <= 3 && (!TwoWay() || away < 2) &&
                        m_besideFree[static_cast<size_t>(away)] &&
                        m_gap[static_cast<size_t>(away)] >
                            StoppingRoom(m_closing[static_cast<size_t>(away)]) + kSafeGap * 0.5f;
    m_targetLane = awayOk ? away : own;
    return true;
}

void Autopilot::ChooseLane() {
    const int own = NearestLane(CarX());
    if (m_targetLane < 0) m_targetLane = own;
    const bool twoWay = TwoWay();
    auto roomy = [&](int lane, float margin) {
        const size_t i = static_cast<size_t>(lane);
        return m_gap[i] > kSafeGap * margin &&
               SecondsTo(m_gap[i], m_closing[i]) > kSafeSeconds * margin;
    };
    auto score = [&](int lane) {
        const size_t i = static_cast<size_t>(lane);
        float s = std::min(SecondsTo(m_gap[i], m_closing[i]), 20.0f) + m_gap[i] * 0.01f;
        // Oncoming lanes pay, but a decent driver keeps to them only while they are empty.
        if (twoWay && lane >= 2) s -= 4.0f;
        return s;
    };
    // Oncoming cars appear 50 to 70 m ahead and close at twice the speed, too fast to see them
    // coming: in two-way traffic a decent driver keeps out of their lanes.
    auto allowed = [&](int lane) { return !twoWay || lane < 2; };
    // Now and then a driver moves over for the fun of it, or to set up a close pass.
    const bool restless = m_untilLaneChange <= 0.0f;
    const bool stayingPut = m_targetLane == own;
    const bool onWrongSide = twoWay && own >= 2;
    if (stayingPut && roomy(own, 1.0f) && !restless && !onWrongSide) {
        ClosePass(own, allowed);
        return;
    }
    m_leanSide = 0;

    // On to a neighbouring lane that is free beside the car and has room ahead.
    int best = -1;
    float bestScore = stayingPut && !restless && !onWrongSide ? score(own) + 0.5f : -1e9f;
    for (int lane : {own - 1, own + 1}) {
        // Out of the oncoming lanes at the first gap beside, room ahead or not.
        if (lane < 0 || lane > 3 || !m_besideFree[static_cast<size_t>(lane)] || !allowed(lane) ||
            (!roomy(lane, 1.2f) && !(onWrongSide && lane < own)))
            continue;
        const float s = score(lane) + Uniform(-1.0f, 1.0f);
        if (s > bestScore) {
            best = lane;
            bestScore = s;
        }
    }
    if (best != -1) {
        m_targetLane = best;
        m_untilLaneChange = Uniform(3.0f, 8.0f);
    } else if (restless) {
        m_untilLaneChange = Uniform(1.0f, 3.0f);
    } else if (!stayingPut &&
               (!roomy(m_targetLane, 0.8f) || !m_besideFree[static_cast<size_t>(m_targetLane)]) &&
               roomy(own, 0.8f)) {
        m_targetLane = own; // the gap closed: stay where it is safe
    }
}

template <class Allowed> void Autopilot::ClosePass(int own, const Allowed& allowed) {
    if (m_leanSide != 0 || !m_closePasses) return;
    // Now and then, overtaking a car in the next lane, shave past it for the cash.
    for (int side : {-1, 1}) {
        const int lane = own + side;
        if (lane < 0 || lane > 3 || !allowed(lane)) continue;
        const size_t i = static_cast<size_t>(lane);
        if (m_gap[i] > 0.0f && m_gap[i] < 10.0f && m_closing[i] > 3.0f && Uniform(0, 1) < 0.35f) {
            m_leanSide = side;
            m_leanLeft = 2.0f * m_gap[i] / m_closing[i] + 1.5f;
            return;
        }
    }
}

bool Autopilot::BoxedIn() const {
    // Too close to stop behind what is in the own path or the lane it heads for, or a car
    // coming over just ahead that needs letting in.
    if (m_pathGap < StoppingRoom(m_pathClosing)) return true;
    if (m_cutInFrom != 0 && m_cutInAhead > 0.0f) return true;
    if (m_targetLane < 0) return false;
    const size_t lane = static_cast<size_t>(m_targetLane);
    return m_gap[lane] < StoppingRoom(m_closing[lane]);
}

void Autopilot::Horn(float dt) {
    MenuManager* menu = MenuManager::Instance();
    Button* horn = ButtonAt(menu ? menu->m_BtnHorn : nullptr);
    if (m_hornHeld) {
        m_hornLeft -= dt;
        if (m_hornLeft <= 0.0f) Hold(horn, m_hornHeld, false);
        return;
    }
    m_untilHorn -= dt;
    const size_t own = static_cast<size_t>(NearestLane(CarX()));
    GameManager* game = GameManager::Instance();
    const float speed = game ? game->m_GameSpeed : 0.0f;
    // A car ahead that drives our way (the gap closes slower than we drive) and is in reach.
    if (m_untilHorn > 0.0f || m_gap[own] > kHornReach || m_closing[own] >= speed) return;
    Hold(horn, m_hornHeld, true);
    m_hornLeft = Uniform(0.2f, 0.5f);
    m_untilHorn = Uniform(2.5f, 6.0f);
}

void Autopilot::Throttle(bool down) {
    MenuManager* menu = MenuManager::Instance();
    // The throttle may have been pressed in manual mode and the mode switched since.
    Hold(ChildButton(menu->m_ButtonsAcceleration, "BtnAccelerate"), m_throttleHeld, down);
}

void Autopilot::Brake(float dt) {
    MenuManager* menu = MenuManager::Instance();
    if (BoxedIn()) {
        // No way round: hold the brake until the gap stops closing.
        Throttle(false);
        Hold(ButtonAt(menu->m_BtnBrake), m_brakeHeld, true);
        m_brakeLeft = std::max(m_brakeLeft, 0.2f);
        return;
    }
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

bool Autopilot::SideGap(int side, float& gap) const {
    GameObject* car = OwnCar();
    if (!car) return false;
    const Vector3 at = car->transform()->position();
    const auto* box = car->GetComponent<BoxCollider>();
    const float halfLength = box ? box->size.z * 0.5f : 2.3f;
    const float half = box ? box->size.x * 0.5f : 0.9f;
    const Vector3 from(at.x, 0.5f, at.z + halfLength - 0.5f);
    for (const RaycastHit& hit :
         Physics::RaycastAll(from, Vector3(static_cast<float>(side), 0, 0), half + 1.0f)) {
        if (hit.gameObject == car || !IsCar(hit.gameObject)) continue;
        gap = hit.distance - half;
        return true;
    }
    return false;
}

void Autopilot::Steer(float dt) {
    if (m_leanSide != 0) {
        m_leanLeft -= dt;
        if (m_leanLeft <= 0.0f || m_cutInFrom != 0) m_leanSide = 0;
    }
    if (m_targetLane >= 0) {
        const float centre = LaneCentres()[static_cast<size_t>(m_targetLane)];
        float lean = kClosePassLean;
        float gap = 0;
        if (m_leanSide != 0 && SideGap(m_leanSide, gap))
            lean = std::clamp(lean - (kClosePassGap - gap), 0.0f, kClosePassLean);
        m_targetX = centre + static_cast<float>(m_leanSide) * lean;
    }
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
    const float lead = std::min(0.6f, 0.3f * std::fabs(error));
    Hold(left, m_leftHeld, error < -(kOnTarget + lead));
    Hold(right, m_rightHeld, error > kOnTarget + lead);
}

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
        return;
    }
    // The wheel gives input wheelAngle / maximumAngle * -0.5; aim for about 0.05 per metre.
    float input = std::clamp(error * 0.05f, -0.2f, 0.2f);
    float turn = input * 2.0f * c.maximumAngle * Mathf::Deg2Rad;
    m_fingerAt = c.wheelCenter + Vector2(std::sin(turn), std::cos(turn)) * radius;
    InputFeed::TouchMove(kWheelFinger, m_fingerAt);
}
