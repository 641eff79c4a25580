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

void SetLabel(Text* text, const std::string& value);
// The text on the first child of a button (its label) or of a panel.
void SetFirstChildLabel(GameObject* parent, const std::string& value);
void SetFirstChildActive(GameObject* parent, bool active);
void SetActive(GameObject* obj, bool active);

// A number with a fixed count of decimals, halves rounded away from zero ("0", "0.0").
std::string FormatFixed(float value, int decimals);

// The sideways speed limit: TurnLimit plus the squared speed (capped) over the divisor.
float SteerLimit(const CarControls& controls, float speed, float speedCap);

// Euler angles of a transform's local rotation, each in [0, 360).
Vector3 LocalEuler(const Transform* t);

} // namespace CarDriving
