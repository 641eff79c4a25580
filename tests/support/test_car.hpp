// Player cars built by the real car builder, with round parameters so that expected values in
// tests can be worked out by hand.
#pragma once

#include "player_car/car.hpp"
#include "scene/car_builder.hpp"

#include <memory>
#include <vector>

class Scene;
class Transform;

// A SEDAN: min 10 and max 50 m/s in 4 gears (bands of 12.5), acceleration 10, coasting 2,
// brakes 8 (rating 24), roll 6, pitch 2, blend rate 3, turn speed 0.2, turn limit 3 (rating 30),
// caps 60 m/s, brakes 40, handling 40; priced 500 with tyres at 200 in 8 styles; unlocked.
CarContent TestCarContent();
// The sedan above, then a locked SPORTS car priced 5000 with 6 gears.
std::vector<CarContent> TestCarsContent();
// The cars of TestCarsContent under `parent`, each with m_CarID equal to its index.
std::vector<std::shared_ptr<Car>> BuildTestCars(Scene& scene, Transform* parent = nullptr);
