// The ground and road pictures of the five environments, painted in code and made once per
// process: every scene and every environment record shares them.
#pragma once

#include "platform/render/texture.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Assets {

// "grass", "pavement", "sand", "jungle_floor", "snow": tiling both ways at one repeat per
// RoadLayout::kGroundRepeat metres.
const std::vector<std::string>& GroundTextureNames();
std::shared_ptr<Texture2D> MakeGroundTexture(const std::string& name);
// Its normal map: slab joints, sand ripples, snow drifts; null for a ground without one.
std::shared_ptr<Texture2D> MakeGroundNormalMap(const std::string& name);

// "asphalt" (fresh, dark), "dusty" (sand blown onto the shoulders), "worn" (faded and patched),
// "wet" (dark with muddy verges), "snowy" (snow packed along the shoulders). Laid out as
// MakeRoadTextures' albedo; they share its normal map.
const std::vector<std::string>& RoadTextureNames();
std::shared_ptr<Texture2D> MakeRoadTexture(const std::string& name);
std::shared_ptr<Texture2D> RoadNormalMap();

} // namespace Assets
