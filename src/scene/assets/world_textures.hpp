// Textures of the world, painted in code: the road with its markings and normal map, the
// ground, the guard rail, the sky and the skid marks.
#pragma once

#include "platform/math.hpp"
#include "platform/render/texture.hpp"

#include <memory>

namespace Assets {

// The road texture runs along the road on u (one repeat per RoadLayout::kTextureRepeat metres)
// and across it on v (v = 0 at the left asphalt edge, 1 at the right one).
struct RoadTextures {
    std::shared_ptr<Texture2D> albedo; // asphalt, shoulders, dashed and solid lines
    std::shared_ptr<Texture2D> normal; // grain and the slightly raised paint
};
RoadTextures MakeRoadTextures();

// Grass with dry patches, tiling both ways (one repeat per RoadLayout::kGroundRepeat metres).
std::shared_ptr<Texture2D> MakeGrassTexture();
// Galvanised steel for the rails: u along the rail (one piece), v across its profile.
std::shared_ptr<Texture2D> MakeFenceTexture();

// The sky: u is the direction around (0 to 360 degrees from +z toward +x), v the height
// above the horizon from kSkyLowestElevation to kSkyHighestElevation degrees.
inline constexpr float kSkyLowestElevation = -8.0f;
inline constexpr float kSkyHighestElevation = 60.0f;
// The sky at the horizon: use it as the fog colour so the far road melts into the sky.
inline constexpr Color kSkyHorizonColor{0.78f, 0.85f, 0.92f, 1.0f};
std::shared_ptr<Texture2D> MakeSkyTexture();
// A sky of other colours: the zenith, the horizon (which the fog should match) and how much of
// it is cloud, 0 (clear) to 1 (overcast).
struct SkyLook {
    Color zenith{0.27f, 0.5f, 0.86f, 1};
    Color horizon = kSkyHorizonColor;
    float clouds = 0.5f;
};
std::shared_ptr<Texture2D> MakeSkyTexture(const SkyLook& look);
// The v that shows an elevation (degrees) of the sky texture, kept inside the texel centres.
float SkyTextureV(float elevationDegrees);

// A tyre's mark: dark tread ribs across v, soft at the sides; u along the mark.
std::shared_ptr<Texture2D> MakeSkidMarkTexture();

} // namespace Assets
