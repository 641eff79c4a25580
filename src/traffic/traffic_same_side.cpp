// Cars driving our way: each cruises at its own speed, brakes to a slower car ahead, changes
// lane with blinking indicators when stuck behind a car that is slower by nature, and is held
// back when it closes on the player's car from behind in its lane.
#include "game_flow/game_manager.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "player_car/car_manager.hpp"
#include "traffic/traffic_manager.hpp"

#include <cmath>
#include <optional>

namespace {

using Lane = EnumRoadLane;
using State = EnumTrafficMovementStates;

constexpr float kLeastBrakingTarget = 1.0f;
constexpr float kTurnSeconds = 1.5f;  // seconds per unit sideways with the indicator on
constexpr float kSlideSpeed = 1.0f;   // units per second back to the lane, no indicator
constexpr float kBlinkSeconds = 0.3f; // the shared indicator timer flips one lamp past this
constexpr float kCentreTolerance = 0.2f;
// The rear guard: a car this far behind the player and this close across is held back.
constexpr float kGuardBehind = 2.0f;
constexpr float kGuardAcross = 1.6f;

void FlipEmission(Material& m) {
    if (m.IsKeywordEnabled("_EMISSION"))
        m.DisableKeyword("_EMISSION");
    else
        m.EnableKeyword("_EMISSION");
}

void SetBrakeLight(Car& car, const Color& c) {
    if (car.m_BrakeLight) car.m_BrakeLight->SetColor("_EmissionColor", c);
}

float X(const Car& car) {
    return car.m_CarFull->transform()->position().x;
}

// One cone per side, cast at most once per step and only when a row asks.
class Sides {
public:
    Sides(const TrafficManager& traffic, const Car& car) : m_traffic(traffic), m_car(car) {}
    bool RightClear() {
        if (!m_right) m_right = !m_traffic.CheckRightCone(m_car);
        return *m_right;
    }
    bool LeftClear() {
        if (!m_left) m_left = !m_traffic.CheckLeftCone(m_car);
        return *m_left;
    }

private:
    const TrafficManager& m_traffic;
    const Car& m_car;
    std::optional<bool> m_right, m_left;
};

} // namespace

void TrafficManager::CarMovementSameSide() {
    GameManager* game = GameManager::Instance();
    const float gameSpeed = game ? game->m_GameSpeed : 0.0f;
    const float dt = Time::deltaTime();
    for (int i = 0; i < static_cast<int>(m_TrafficCarsListLeftGenerated.size());) {
        Car& car = *m_TrafficCarsListLeftGenerated[static_cast<size_t>(i)];
        switch (car.m_MovementState) {
        case State::MovingStraight:
            StepMovingStraight(car);
            break;
        case State::DecreaseSpeed:
            StepDecreaseSpeed(car);
            break;
        case State::LaneChanging:
            StepLaneChanging(car);
            break;
        }
        RearGuard(car, gameSpeed);
        // Slower than the game speed drifts back toward the player, faster pulls away.
        car.m_CarFull->transform()->Translate(
            Vector3(0, 0, -(gameSpeed - car.m_Controls.m_TurnSpeed) * dt));
        if (!TrafficDestroySameWay(i)) ++i;
    }
}

void TrafficManager::StartBraking(Car& car, const Car& ahead, EnumTrafficMovementStates from,
                                  bool lightBrakes) {
    car.m_Controls.m_CarMinSpeed = std::max(ahead.m_Controls.m_TurnSpeed, kLeastBrakingTarget);
    car.m_MovementPrevState = from;
    car.m_MovementState = State::DecreaseSpeed;
    if (lightBrakes) SetBrakeLight(car, Color::red());
}

void TrafficManager::StepMovingStraight(Car& car) {
    CarControls& c = car.m_Controls;
    const int index = CheckForwardCone(car);
    if (index == -1) {
        // The last step may overshoot the cruising speed a little.
        if (c.m_TurnSpeed < c.m_CarMaxSpeed) c.m_TurnSpeed += c.m_Accelaration * Time::deltaTime();
        return;
    }
    const Car& ahead = *m_TrafficCarsListLeftGenerated[static_cast<size_t>(index)];
    if (c.m_TurnSpeed > ahead.m_Controls.m_TurnSpeed) {
        StartBraking(car, ahead, State::MovingStraight, true);
        return;
    }
    // Stuck behind a car that is slower by nature: overtake once the last change is long past.
    if (c.m_CarMaxSpeed > ahead.m_Controls.m_CarMaxSpeed &&
        ahead.m_MovementState != State::LaneChanging &&
        Time::time() - car.m_LastTimeLaneChange > MinTimeBetweenLAneChange) {
        car.m_LastTimeLaneChange = Time::time();
        car.m_MovementState = State::LaneChanging;
        car.m_ApprocahingLane = SetApproachingLane(car);
    }
}

void TrafficManager::StepDecreaseSpeed(Car& car) {
    CarControls& c = car.m_Controls;
    if (c.m_TurnSpeed > c.m_CarMinSpeed) {
        c.m_TurnSpeed -= c.m_BreakDeccleration * Time::deltaTime();
        return;
    }
    c.m_TurnSpeed = c.m_CarMinSpeed;
    car.m_MovementState = car.m_MovementPrevState;
    SetBrakeLight(car, Color::black());
}

void TrafficManager::StepLaneChanging(Car& car) {
    const int index = CheckForwardCone(car);
    if (index != -1) {
        const Car& ahead = *m_TrafficCarsListLeftGenerated[static_cast<size_t>(index)];
        // Brake first; the change resumes when braking ends. The brake light stays as it is.
        if (car.m_Controls.m_TurnSpeed > ahead.m_Controls.m_TurnSpeed) {
            StartBraking(car, ahead, State::LaneChanging, false);
            return;
        }
    }
    LaneChangeRow(car);
}

void TrafficManager::Arrive(Car& car, EnumRoadLane lane, bool alsoHeading) {
    car.m_CurrentLane = lane;
    if (alsoHeading) car.m_ApprocahingLane = lane;
    car.m_MovementState = State::MovingStraight;
    SEtIndicatorsOff(car);
}

void TrafficManager::LaneChangeRow(Car& car) {
    Sides sides(*this, car);
    const float x = X(car);
    const Lane heading = car.m_ApprocahingLane;
    const auto slideRight = [&] {
        car.m_CarFull->transform()->Translate(Vector3(kSlideSpeed * Time::deltaTime(), 0, 0));
    };
    // A middle lane: on toward the heading, or else back to the lane's own centre.
    const auto middle = [&](Lane own, Lane right, Lane left) {
        if (heading == right && sides.RightClear()) {
            if (x < LaneX(right))
                Turn(car, enumTurn::Right);
            else
                Arrive(car, right, false);
            return;
        }
        if (heading == left && sides.LeftClear()) {
            if (x > LaneX(left))
                Turn(car, enumTurn::Left);
            else
                Arrive(car, left, true);
            return;
        }
        car.m_ApprocahingLane = own;
        if (std::fabs(x - LaneX(own)) <= kCentreTolerance)
            Arrive(car, own, true);
        else if (x > LaneX(own) && sides.LeftClear())
            Turn(car, enumTurn::Left);
        else if (x < LaneX(own) && sides.RightClear())
            slideRight(); // only from the left of the centre: never further away from it
    };

    switch (car.m_CurrentLane) {
    case Lane::First:
        if (heading == Lane::Second && sides.RightClear()) {
            if (x < LaneX(Lane::Second))
                Turn(car, enumTurn::Right);
            else
                Arrive(car, Lane::Second, false);
        } else if (!sides.LeftClear()) {
            car.m_ApprocahingLane = Lane::Second; // waits for the left side to clear
        } else {
            car.m_ApprocahingLane = Lane::First;
            if (x > LaneX(Lane::First))
                Turn(car, enumTurn::Left);
            else
                Arrive(car, Lane::First, true);
        }
        break;
    case Lane::Second:
        middle(Lane::Second, Lane::Third, Lane::First);
        break;
    case Lane::Third:
        middle(Lane::Third, Lane::Fourth, Lane::Second);
        break;
    case Lane::Fourth:
        if (heading == Lane::Third && sides.LeftClear()) {
            if (x > LaneX(Lane::Third))
                Turn(car, enumTurn::Left);
            else
                Arrive(car, Lane::Third, false);
        } else if (!sides.RightClear()) {
            car.m_ApprocahingLane = Lane::Third; // waits for the right side to clear
        } else {
            car.m_ApprocahingLane = Lane::Fourth;
            if (x < LaneX(Lane::Fourth))
                Turn(car, enumTurn::Right);
            else
                Arrive(car, Lane::Fourth, true);
        }
        break;
    }
}

void TrafficManager::Turn(Car& CurrCar, enumTurn EnumTurn) {
    const float dt = Time::deltaTime();
    // One timer for every turning car: whichever call pushes it past the blink time flips.
    TimerIndicator += dt;
    const bool flip = TimerIndicator > kBlinkSeconds;
    if (EnumTurn == enumTurn::Right) {
        CurrCar.m_CarFull->transform()->Translate(Vector3(dt / kTurnSeconds, 0, 0));
        if (flip && CurrCar.m_rightIndicator) FlipEmission(*CurrCar.m_rightIndicator);
    } else {
        CurrCar.m_CarFull->transform()->Translate(Vector3(-(dt / kTurnSeconds), 0, 0));
        if (flip && CurrCar.m_leftIndicator) {
            CurrCar.m_leftIndicator->SetColor("_EmissionColor", Color::yellow());
            FlipEmission(*CurrCar.m_leftIndicator);
        }
    }
    if (flip) TimerIndicator = 0;
}

void TrafficManager::SEtIndicatorsOff(Car& CurrCar) {
    for (const auto& indicator : {CurrCar.m_leftIndicator, CurrCar.m_rightIndicator})
        if (indicator) indicator->DisableKeyword("_EMISSION");
}

void TrafficManager::RearGuard(Car& car, float gameSpeed) const {
    CarManager* cars = CarManager::Instance();
    if (!cars || !cars->m_selectedCar || !cars->m_selectedCar->m_CarFull) return;
    const Vector3 player = cars->m_selectedCar->m_CarFull->transform()->position();
    const Vector3 own = car.m_CarFull->transform()->position();
    if (own.z < player.z - kGuardBehind && car.m_Controls.m_TurnSpeed > gameSpeed &&
        std::fabs(own.x - player.x) < kGuardAcross)
        car.m_Controls.m_TurnSpeed = gameSpeed - 1;
}
