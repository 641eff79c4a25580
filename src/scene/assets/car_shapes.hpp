// The shape of each body type, in shares of the car's size, for the car model builder.
// Along the car z runs from -1 (tail) to 1 (nose) in halves of its length; heights are shares
// of its height; widths shares of its half width.
#pragma once

#include "player_car/car.hpp"

#include <utility>
#include <vector>

namespace Assets {

struct CarShape {
    float clearance = 0.13f;    // underside of the body
    float wheelRadius = 0.235f; // share of the height, clamped by the length
    float wheelFront = 0.64f, wheelRear = -0.62f;
    float rimShare = 0.62f; // rim radius over tyre radius
    bool knobbly = false;
    // Top line of the lower body from tail to nose: (z, height). Flat under the cabin.
    std::vector<std::pair<float, float>> top;
    float noseTaper = 0.06f, tailTaper = 0.04f; // width lost at the very ends
    float bevel = 0.085f;                       // metres rounded off the body's top edges
    // The cabin: its foot at the front and rear, the ends of its roof, the roof's height, and
    // its half width at the foot and at the roof.
    float cabinFrontFoot = 0.42f, cabinFrontRoof = 0.12f, cabinRearRoof = -0.3f,
          cabinRearFoot = -0.58f;
    float roof = 1.0f;
    float cabinFootWidth = 0.9f, cabinRoofWidth = 0.75f;
    // Pillars splitting the side windows (z), and stretches of cabin side without glass.
    std::vector<float> pillars;
    float pillarSpacing = 0; // metres between extra pillars along the whole side (buses)
    std::vector<std::pair<float, float>> blankSides;
    // Extras.
    bool spoiler = false;
    bool spareWheel = false;
    bool roofRack = false;
    bool pickupBed = false; // open load bed behind the cab, roll bar and light bar
    bool fenderFlares = false;
    bool roundLamps = false;
    bool lampStrip = false; // one brake-light bar across the tail
};

CarShape ShapeFor(EnumCarsType type);

} // namespace Assets
