// Car models built in code, one shape per body type, sized to the car's width, height and
// length: a body with cabin and windows, bumpers, lamps, wheels with tyres and rims, brake
// lights and indicators on meshes of their own, headlight beams and a skid-mark strip.
//
// Frames: the body, lights and beams are for the chassis, whose origin is the centre of the
// car's footprint on the ground (+z forward, +y up); the wheels and skid marks for the wheel
// group, which has the same origin.
#pragma once

#include "platform/math.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "player_car/car.hpp"

#include <array>
#include <memory>

namespace Assets {

// Material slots of the body mesh.
enum CarBodySlot : int {
    kBodyPaint = 0, // the body colour: put the car's body material here
    kBodyTrim = 1,  // bumpers, grille, plates, window surrounds (vertex coloured)
    kBodyGlass = 2,
    kBodyLamps = 3, // headlamp lenses
    kBodySlotCount = 4,
};
// Material slots of the wheel mesh.
enum CarWheelSlot : int { kWheelTyre = 0, kWheelRim = 1, kWheelSlotCount = 2 };

struct CarModelParts {
    EnumCarsType type = EnumCarsType::SEDAN;
    Vector3 size{1.8f, 1.4f, 4.4f}; // width, height, length, as asked

    std::shared_ptr<Mesh> body;           // kBodySlotCount submeshes
    std::shared_ptr<Mesh> brakeLights;    // one submesh; its material glows when braking
    std::shared_ptr<Mesh> indicatorLeft;  // front and rear lenses on the left (-x) side
    std::shared_ptr<Mesh> indicatorRight; // and on the right

    // Centred on its axle, which runs along x; the rim faces -x. Turn the right-hand wheels
    // 180 degrees about y so their rims face out.
    std::shared_ptr<Mesh> wheel;
    float wheelRadius = 0.34f;
    float wheelWidth = 0.24f;
    // Front left, front right, rear left, rear right (y is the wheel radius).
    std::array<Vector3, 4> wheelPositions{};

    // A translucent cone from its origin forward along +z, placed at each headlamp.
    std::shared_ptr<Mesh> headlightBeam;
    std::array<Vector3, 2> headlightPositions{}; // left, right

    // MakeSkidMarkMesh for this car's tyres, for marks whose objects sit kSkidMarkHeight up.
    std::shared_ptr<Mesh> skidMark;
};

// Where the driving code keeps a skid mark's object above the ground.
inline constexpr float kSkidMarkHeight = 0.1f;

// Any body type; OTHER is built as a sedan. Sizes are clamped to sensible minimums.
CarModelParts MakeCarModel(EnumCarsType type, Vector3 size);
// The same, made once per body type and size for the whole process: every car of a kind
// (the garage's and each traffic template) draws the same meshes. Nothing changes a car mesh
// once made; a car that needs a mesh of its own makes it with MakeCarModel.
CarModelParts SharedCarModel(EnumCarsType type, Vector3 size);

// A wheel on its own: `style` (0..7, wrapping) picks the spoke pattern; knobbly tyres have
// tread blocks.
std::shared_ptr<Mesh> MakeWheelMesh(float radius, float width, int style = 0, bool knobbly = false);

// A translucent cone of light from its origin forward along +z, fading out, dipping to the road
// from a lamp `lampHeight` above it.
std::shared_ptr<Mesh> MakeHeadlightBeam(float lampHeight);

// The skid mark: a strip 1 m long behind its origin (its length is the object's z scale), as
// wide as `width`, lying just above the ground when its object sits `heightAboveGround` up.
std::shared_ptr<Mesh> MakeSkidMarkMesh(float width, float heightAboveGround);

// Materials. Each call makes new instances; share the plain ones between cars as you like,
// but every car needs its own brake-light (and indicator) material.
struct CarMaterials {
    std::shared_ptr<Material> paint;
    std::shared_ptr<Material> trim;
    std::shared_ptr<Material> glass;
    std::shared_ptr<Material> lamps;
    std::shared_ptr<Material> brakeLight; // "_EMISSION" on, "_EmissionColor" black until braking
    std::shared_ptr<Material> indicator;  // "_EMISSION" on, "_EmissionColor" black until blinking
    std::shared_ptr<Material> tyre;
    std::shared_ptr<Material> rim;
    std::shared_ptr<Material> beam;     // additive, both sides
    std::shared_ptr<Material> skidMark; // transparent, textured
};
CarMaterials MakeCarMaterials(const Color& paint, int rimStyle = 0);
// A plain material of that colour and gloss (0 matte to 1 mirror) on a shader kind.
std::shared_ptr<Material> NewMaterial(const std::string& name, const Color& c, float gloss,
                                      const std::string& shader = "Standard");
// Glossy paint of that colour, named `name`.
std::shared_ptr<Material> MakeCarPaint(const std::string& name, const Color& paint);
// Rim finish for a tyre style (0..7, wrapping).
std::shared_ptr<Material> MakeRimMaterial(int style);
// The emission that lights a brake light or an indicator.
inline constexpr Color kBrakeLightOn{1.0f, 0.08f, 0.05f, 1.0f};
inline constexpr Color kIndicatorOn{1.0f, 0.55f, 0.05f, 1.0f};

} // namespace Assets
