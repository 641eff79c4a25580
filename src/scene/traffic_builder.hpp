// Traffic: the templates read from content/traffic.toml and the car objects built from them with
// the generated car models. The layout is what the traffic code relies on: on the root a
// collider tagged "Traffic" reaching below the ground (rays are cast at ground level); child 0
// the body, 1 the wheels, 2 the brake lights, 3 the headlight beams, 4 and 5 the left and right
// indicators, 6 the close-call zone tagged "CloseCall".
#pragma once

#include "platform/math.hpp"
#include "player_car/car.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Scene;
class Transform;
class TrafficManager;

// One traffic vehicle as the content describes it. Field names follow the file's keys.
struct TrafficCarContent {
    std::string name;
    EnumCarsType type = EnumCarsType::SEDAN;
    Vector3 size{1.8f, 1.45f, 4.4f}; // width, height, length in metres
    std::vector<Color> colors;       // body colours a copy may get
    float start_speed = 15;          // m/s, the speed a copy enters with
    float cruise_speed = 20;         // m/s, oncoming cars only; ours draw theirs at random
    float acceleration = 2;          // m/s²
    float brake_deceleration = 6;    // m/s²
    Color right_indicator_color{1.0f, 0.55f, 0.05f, 1.0f};
    bool headlights = false; // beams lit (oncoming cars drive with them on)
    int line = 0;
};

struct TrafficContent {
    std::vector<TrafficCarContent> same_way;
    std::vector<TrafficCarContent> oncoming;
};

// The close-call zone: a slab just off the car's end that passes the player last, this far
// from the bumper, this deep along the road, reaching this far beyond each side of the body. A
// close call is a pass with the two cars' sides less than the reach apart. Lanes are 2.2 m
// apart and bodies 1.7 to 2.1 m wide, so two cars centred in neighbouring lanes pass 0.13 to
// 0.49 m apart: every pass of a car in the next lane counts, one two lanes away (2.3 m or more)
// never does.
inline constexpr float kCloseCallGap = 0.05f;
inline constexpr float kCloseCallDepth = 1.0f;
inline constexpr float kCloseCallSideReach = 0.55f;

// Reads [[same_way]] and [[oncoming]] tables; throws ContentError naming file, line and key.
TrafficContent LoadTrafficContent(const std::filesystem::path& file);
TrafficContent ParseTrafficContent(std::string_view text, const std::string& sourceName);

// Builds one hidden template under `parent` and returns its record. `oncoming` puts the
// close-call zone on the nose, which passes the player last as the car comes toward it.
std::shared_ptr<Car> BuildTrafficTemplate(Scene& scene, const TrafficCarContent& content,
                                          bool oncoming, Transform* parent);
// Every template of the content into the manager's two template lists.
void BuildTraffic(Scene& scene, const TrafficContent& content, TrafficManager& traffic);
