/*
 * Holds the proportions of each body type as plain numbers. Each builder starts from the defaults
 * in CarShape and overwrites what differs, so changing a default also changes the types that don't
 * set that field. The top line has no default points, which is why every builder fills it, running
 * from z = -1 to z = 1 in rising order. ShapeFor picks the builder and returns a fresh copy that
 * the caller may alter.
 */
#include "scene/assets/car_shapes.hpp"

namespace Assets {

namespace {
// The defaults are this car's proportions; only the top line and one pillar are added. On a car
// 4.4 m long and 1.4 m high, the point (0.42, 0.6) lies 0.42 * 2.2 = 0.92 m ahead of the middle
// and 0.84 m up, right at the windscreen's foot.
CarShape Sedan() {
    CarShape s;
    s.top = {{-1, 0.5f},    {-0.96f, 0.56f}, {-0.86f, 0.59f}, {-0.6f, 0.6f},
             {0.42f, 0.6f}, {0.8f, 0.55f},   {0.97f, 0.49f},  {1, 0.43f}};
    s.pillars = {-0.08f};
    return s;
}

CarShape HatchBack() {
    CarShape s;
    s.clearance = 0.12f;
    s.wheelRadius = 0.215f;
    s.wheelFront = 0.66f;
    s.wheelRear = -0.68f;
    s.top = {{-1, 0.56f},   {-0.94f, 0.62f}, {0.46f, 0.62f},
             {0.8f, 0.57f}, {0.97f, 0.5f},   {1, 0.45f}};
    s.cabinFrontFoot = 0.46f;
    s.cabinFrontRoof = 0.16f;
    // The roof runs far back and drops to its foot within 0.15 of the half length, which makes a
    // steep tailgate.
    s.cabinRearRoof = -0.8f;
    s.cabinRearFoot = -0.95f;
    s.cabinRoofWidth = 0.78f;
    s.pillars = {-0.12f, -0.62f};
    s.tailTaper = 0.03f;
    return s;
}

CarShape Jeep() {
    CarShape s;
    s.clearance = 0.2f;
    s.wheelRadius = 0.22f;
    s.rimShare = 0.56f;
    s.knobbly = true;
    // The level stretch from -0.98 to 0.52 has to cover the cabin's feet at -0.97 and 0.52; move
    // one and the other must follow.
    s.top = {{-1, 0.58f}, {-0.98f, 0.62f}, {0.52f, 0.62f}, {0.95f, 0.59f}, {1, 0.53f}};
    s.noseTaper = 0.03f;
    s.tailTaper = 0.02f;
    s.cabinFrontFoot = 0.52f;
    s.cabinFrontRoof = 0.33f;
    s.cabinRearRoof = -0.95f;
    s.cabinRearFoot = -0.97f;
    s.roof = 0.95f;
    s.cabinFootWidth = 0.94f;
    s.cabinRoofWidth = 0.88f;
    s.pillars = {-0.05f, -0.6f};
    s.spareWheel = true;
    s.roofRack = true;
    s.fenderFlares = true;
    s.roundLamps = true;
    return s;
}

CarShape OffRoad() {
    CarShape s;
    s.clearance = 0.22f;
    s.wheelRadius = 0.23f;
    s.rimShare = 0.55f;
    s.knobbly = true;
    s.wheelFront = 0.66f;
    s.wheelRear = -0.62f;
    // The load bed's floor behind the cab, the cab and bonnet in front.
    s.top = {{-1, 0.44f},    {-0.2f, 0.44f}, {-0.19f, 0.58f},
             {0.55f, 0.58f}, {0.95f, 0.55f}, {1, 0.5f}};
    s.noseTaper = 0.03f;
    s.tailTaper = 0.01f;
    s.cabinFrontFoot = 0.5f;
    s.cabinFrontRoof = 0.24f;
    s.cabinRearRoof = -0.17f;
    s.cabinRearFoot = -0.18f;
    s.roof = 0.94f; // the light bar on top reaches the full height
    s.cabinFootWidth = 0.93f;
    s.cabinRoofWidth = 0.84f;
    s.pillars = {0.05f};
    s.pickupBed = true;
    s.fenderFlares = true;
    return s;
}

CarShape Sports() {
    CarShape s;
    s.clearance = 0.09f;
    // A share of the height, so a low car needs a larger one: 0.28 of 1.2 m is 0.34 m, about what
    // the sedan gets from 0.235 of 1.4 m.
    s.wheelRadius = 0.28f;
    s.rimShare = 0.7f;
    s.wheelFront = 0.62f;
    s.wheelRear = -0.63f;
    s.top = {{-1, 0.48f},   {-0.93f, 0.57f}, {-0.74f, 0.58f}, {0.38f, 0.58f},
             {0.7f, 0.47f}, {0.96f, 0.38f},  {1, 0.33f}};
    s.noseTaper = 0.1f;
    s.cabinFrontFoot = 0.36f;
    s.cabinFrontRoof = 0.06f;
    s.cabinRearRoof = -0.24f;
    s.cabinRearFoot = -0.74f;
    s.cabinFootWidth = 0.84f;
    s.cabinRoofWidth = 0.64f;
    s.spoiler = true;
    s.lampStrip = true;
    return s;
}

CarShape Van() {
    CarShape s;
    s.clearance = 0.1f;
    s.wheelRadius = 0.16f;
    s.wheelFront = 0.7f;
    s.wheelRear = -0.66f;
    s.top = {{-1, 0.5f}, {0.68f, 0.5f}, {0.9f, 0.46f}, {1, 0.41f}};
    s.noseTaper = 0.03f;
    s.tailTaper = 0.01f;
    s.cabinFrontFoot = 0.7f;
    s.cabinFrontRoof = 0.44f;
    s.cabinRearRoof = -0.995f;
    s.cabinRearFoot = -1.0f;
    s.cabinFootWidth = 0.97f;
    s.cabinRoofWidth = 0.93f;
    // Leaves glass only ahead of z = 0.2, so no pillars are listed.
    s.blankSides = {{-1.0f, 0.2f}};
    s.bevel = 0.06f;
    return s;
}

CarShape Bus() {
    CarShape s;
    s.clearance = 0.08f;
    s.wheelRadius = 0.155f;
    s.wheelFront = 0.74f;
    s.wheelRear = -0.52f;
    s.top = {{-1, 0.36f}, {1, 0.36f}};
    s.noseTaper = 0.01f;
    s.tailTaper = 0.01f;
    s.cabinFrontFoot = 1.0f;
    s.cabinFrontRoof = 0.985f;
    s.cabinRearRoof = -0.995f;
    s.cabinRearFoot = -1.0f;
    s.cabinFootWidth = 0.99f;
    s.cabinRoofWidth = 0.97f;
    // In metres, unlike the shares around it, so a longer bus gets more pillars instead of wider
    // windows.
    s.pillarSpacing = 1.3f;
    s.bevel = 0.05f;
    return s;
}
} // namespace

CarShape ShapeFor(EnumCarsType type) {
    switch (type) {
    case EnumCarsType::HATCH_BACK:
        return HatchBack();
    case EnumCarsType::JEEP:
        return Jeep();
    case EnumCarsType::OFF_ROAD:
        return OffRoad();
    case EnumCarsType::SPORTS:
        return Sports();
    case EnumCarsType::VAN:
        return Van();
    case EnumCarsType::BUS:
        return Bus();
    case EnumCarsType::SEDAN:
    case EnumCarsType::OTHER:
        break;
    }
    return Sedan();
}

} // namespace Assets
