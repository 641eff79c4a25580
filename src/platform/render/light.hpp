// A light in the scene; the GPU backend reads these when it draws.
#pragma once

#include "platform/math.hpp"
#include "platform/scene/component.hpp"

#include <cstdint>

enum class LightType { Directional = 0, Point = 1, Spot = 2 };

class Light : public ComponentOf<Light> {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    // Reach of point and spot lights, world units.
    float range = 10.0f;
    // Full cone angle of a spot light, degrees.
    float spotAngle = 30.0f;
    bool shadows = false;
    // Layers it lights, one bit per layer.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
};
