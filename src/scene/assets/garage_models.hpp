// The garage showroom, built in code: a floor with a pool of light, the turntable the car
// stands on, a curved backdrop wall with light strips, and the paint palette picture.
#pragma once

#include "platform/render/texture.hpp"
#include "scene/assets/world_models.hpp"

#include <memory>

namespace Assets {

// Sizes of the stage, metres, around its centre on the ground.
inline constexpr float kShowroomFloorRadius = 13.0f;
inline constexpr float kTurntableRadius = 3.1f;
inline constexpr float kTurntableHeight = 0.06f;
inline constexpr float kShowroomWallHeight = 9.0f;

// Polished dark floor, lighter under the car; receives the car's shadow.
ModelPiece MakeShowroomFloor();
// The low disc the car stands on, with a glowing rim.
ModelPiece MakeTurntable();
// The curved wall around the stage, seen from inside, drawn unlit from its own gradient.
ModelPiece MakeShowroomWall();

// Hues from left to right; pale toward the top, deep toward the bottom. Readable for
// sampling; clamped at the edges.
std::shared_ptr<Texture2D> MakePaintPaletteTexture(int width = 256, int height = 128);

} // namespace Assets
