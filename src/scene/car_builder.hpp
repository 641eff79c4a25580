// The player's cars: the content records read from content/cars.toml and the scene objects built
// from them with the generated car models (chassis with the body, brake lights, indicators and
// headlight beams; wheel group with four wheels and two skid marks; a collider tagged "Player").
#pragma once

#include "platform/math.hpp"
#include "player_car/car.hpp"
#include "scene/content_error.hpp"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class GameObject;
class Scene;
class Texture;
class Transform;
namespace Assets {
struct CarMaterials;
}

// One car as the content describes it. Field names follow the file's keys.
struct CarContent {
    std::string name;
    EnumCarsType type = EnumCarsType::SEDAN;
    int price = 500;
    bool locked = true;
    int tyres_price = 200;
    int tyre_styles = 8;            // how many tyre styles the car offers; style 0 is owned
    Color color{1, 1, 1, 1};        // paint the car comes in
    Vector3 size{1.8f, 1.4f, 4.4f}; // body width, height, length in metres

    // Driving parameters (speeds in m/s, rates in m/s², angles in degrees).
    float turn_speed = 0.2f;
    float min_speed = 8;
    float max_speed = 40;
    float acceleration = 6;
    float deceleration = 2;
    float brake_deceleration = 8;
    float max_roll_angle = 5;
    float max_pitch_angle = 2;
    float lerp_speed = 3;
    float turn_limit = 3;
    int total_gears = 4;

    // Upgrade caps: speed in m/s, brakes and handling as displayed ratings.
    float max_upgradable_speed = 50;
    float max_upgradable_brakes = 40;
    float max_upgradable_handling = 40;

    int line = 0; // where the record starts in its file
};

// Reads every [[car]] of a cars file. Throws ContentError for an unreadable file, bad TOML, an
// unknown key, a value of the wrong type or out of range, or a missing required key.
std::vector<CarContent> LoadCarsContent(const std::filesystem::path& file);
// The same from text; `sourceName` names the file in errors.
std::vector<CarContent> ParseCarsContent(std::string_view text, const std::string& sourceName);

// The tyres one body type mounts: hidden models under `models` (child i is tyre style i), built
// at one size; a car's wheel slots scale them to its own wheels.
struct TyreFamily {
    GameObject* models = nullptr;
    float radius = 0.33f;
    float width = 0.22f;
    bool knobbly = false;
};

// Every family, and the hidden skid-mark trail that mounting copies under the rear wheels.
struct TyreFamilies {
    TyreFamily sedan, hatchBack, jeep, offRoad;
    GameObject* skidMark = nullptr;
    // Null for the types that keep their own wheels (sports cars and the rest).
    const TyreFamily* For(EnumCarsType type) const;
};

// `styles` models per family under `parent` (hidden), with their own tyre and rim materials.
TyreFamilies BuildTyreFamilies(Scene& scene, Transform* parent, int styles);

// Builds one car under `parent` (inactive until the caller shows it) and returns its record with
// every Car and CarControls field the content gives; m_CarID is `carId`. The car shares the
// plain materials of `shared` (trim, glass, lamps, tyres, rims, beams, skid marks) and gets its
// own body paint, brake-light and indicator materials. `steeringWheel` is the on-screen wheel.
// With `tyres`, a car whose type mounts tyres gets wheel slots that fit that family's models,
// style 0 mounted; otherwise each slot holds the car's own wheel.
std::shared_ptr<Car> BuildPlayerCar(Scene& scene, const CarContent& content, int carId,
                                    Transform* parent, const Assets::CarMaterials& shared,
                                    std::shared_ptr<Texture> steeringWheel,
                                    const TyreFamilies* tyres = nullptr);
// Every car of the list, in order, with m_CarID equal to its index, sharing one set of plain
// materials.
std::vector<std::shared_ptr<Car>> BuildPlayerCars(Scene& scene, const std::vector<CarContent>& cars,
                                                  Transform* parent,
                                                  const TyreFamilies* tyres = nullptr);
