// Measurements of the road the generated textures and meshes share: four lanes of 2.2 m with
// their centres at -3.3, -1.1, 1.1 and 3.3, shoulders, the guard rails and the verges.
#pragma once

#include "platform/math.hpp"

namespace Assets::RoadLayout {

inline constexpr float kLaneWidth = 2.2f;
inline constexpr float kLaneCentres[4] = {-3.3f, -1.1f, 1.1f, 3.3f};
// Outer edge of the outer lanes.
inline constexpr float kCarriageHalfWidth = 4.4f;
// Asphalt, shoulders included; the road texture spans exactly this across.
inline constexpr float kSurfaceHalfWidth = 5.4f;
// Centre of the solid edge lines and the width of the painted lines.
inline constexpr float kEdgeLineX = 4.32f;
inline constexpr float kEdgeLineWidth = 0.15f;
inline constexpr float kLaneLineWidth = 0.12f;
// Dashes between lanes: this long, once per texture repeat.
inline constexpr float kDashLength = 3.5f;
// The road texture repeats every this many metres along the road: the road's scroll factor.
inline constexpr float kTextureRepeat = 10.0f;
// The ground texture repeats every this many metres, both ways: the ground's scroll factor.
inline constexpr float kGroundRepeat = 8.0f;
// Guard rails: the face of the rail toward the road, and one piece's length (strip spacing).
inline constexpr float kFenceX = 5.55f;
inline constexpr float kFencePieceLength = 4.0f;

} // namespace Assets::RoadLayout
