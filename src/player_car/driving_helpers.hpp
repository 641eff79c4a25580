// Small steps shared by the car controller's units.
#pragma once

#include "platform/math.hpp"

#include <string>

class Car;
class CarControls;
class GameObject;
class Text;
class Transform;

namespace CarDriving {

// Forward speed in m/s (the game speed); 0 without a run controller.
float GameSpeed();

// The engine loop on the main source (kept running when it already plays).
void StartEngineLoop(const Car& car);
void SetBrakeLight(const Car& car, const Color& emission);

// The sideways speed limit: TurnLimit plus the squared speed (capped) over the divisor.
float SteerLimit(const CarControls& controls, float speed, float speedCap);

// Euler angles of a transform's local rotation, each in [0, 360).
Vector3 LocalEuler(const Transform* t);

} // namespace CarDriving
