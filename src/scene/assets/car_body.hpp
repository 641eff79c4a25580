// Builds the body of a car model from its shape: the lower body lofted through stations along
// its length, the cabin with inset windows, bumpers, lamps and extras.
#pragma once

#include "scene/assets/car_shapes.hpp"
#include "scene/assets/mesh_builder.hpp"

#include <array>

namespace Assets {

// A car's shape at its real size, in metres.
class CarFrame {
public:
    CarFrame(const CarShape& shape, Vector3 size);

    const CarShape& shape() const { return m_shape; }
    float halfWidth() const { return m_hw; }
    float halfLength() const { return m_hl; }
    float height() const { return m_h; }
    float wheelRadius() const { return m_wheelRadius; }
    float wheelWidth() const { return m_wheelWidth; }
    float bevel() const { return m_bevel; }
    // At z metres along the car: the body's top, its underside (arches cut in), half width.
    float Top(float z) const;
    float Bottom(float z) const;
    float HalfWidth(float z) const;
    float Z(float share) const { return share * m_hl; }
    std::array<Vector3, 4> WheelCentres() const; // FL, FR, RL, RR

private:
    CarShape m_shape;
    float m_hw, m_hl, m_h, m_wheelRadius, m_wheelWidth, m_bevel;
};

// Submesh slots follow CarBodySlot.
void BuildLowerBody(MeshBuilder& b, const CarFrame& f);
void BuildCabin(MeshBuilder& b, const CarFrame& f);
void BuildBodyDetails(MeshBuilder& b, const CarFrame& f);

// Where the lamps sit on the nose and the tail.
struct LampLayout {
    float frontY, frontHalfHeight, frontX, frontHalfWidth, frontZ;
    float rearY, rearHalfHeight, rearX, rearHalfWidth, rearZ;
};
LampLayout LampsOf(const CarFrame& f);
void BuildBrakeLights(MeshBuilder& b, const CarFrame& f);
// side -1 left, +1 right.
void BuildIndicators(MeshBuilder& b, const CarFrame& f, float side);

} // namespace Assets
