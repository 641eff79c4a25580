// The roadside buildings of the five environments, generated in code. Every model stands on the
// ground (y = 0) with its near end at z = 0, reaching `Footprint` metres ahead along +z, centred
// on x = 0 across. A side model is built for one side of the road (`side` -1 left, +1 right) so
// that its front, doors and lit windows face the road; a middle model (side 0) spans the road
// itself, keeping the carriageway and its guard rails clear.
#pragma once

#include "scene/assets/world_models.hpp"

#include <string>
#include <vector>

namespace Assets {

// Every model name the content may use, side and middle ones.
const std::vector<std::string>& BuildingModelNames();
// Whether the name is a middle model (spans the road).
bool IsMiddleBuildingModel(const std::string& name);
// How far along the road the model reaches (metres).
float BuildingFootprint(const std::string& name);

// The model of that name for that side; meshes are made once per process and shared by every
// copy. An unknown name gives an empty piece.
ModelPiece MakeBuildingModel(const std::string& name, float side);

} // namespace Assets
