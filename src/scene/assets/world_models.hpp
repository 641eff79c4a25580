// The world's meshes and their materials: the road surface, the ground beside it, guard-rail
// pieces, roadside pieces for the scenery strips (lamps, trees, bushes, marker posts) and the
// sky dome. Every piece stands on the ground (y = 0) at its own origin.
#pragma once

#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "scene/assets/world_textures.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Assets {

// A mesh with one material per submesh, in order: renderer->mesh = mesh;
// renderer->sharedMaterials = materials; renderer->castShadows = castShadows.
struct ModelPiece {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    // Off for flat and long pieces, whose blob shadow would lie on the road as a dark bar.
    bool castShadows = true;
};

// The world's materials, shared by every piece; building it paints the world textures.
struct WorldMaterials {
    std::shared_ptr<Material> road;    // asphalt with markings and normal map; scrolls
    std::shared_ptr<Material> ground;  // grass; scrolls
    std::shared_ptr<Material> rail;    // galvanised steel, seen from both sides
    std::shared_ptr<Material> painted; // plain, coloured by the meshes' vertex colours
    std::shared_ptr<Material> glow;    // lamp lenses and reflectors: a little light of their own
    std::shared_ptr<Material> sky;     // unlit, never fogged
};
WorldMaterials MakeWorldMaterials();

// The asphalt from zMin to zMax, RoadLayout::kSurfaceHalfWidth to each side; u runs along the
// road at one repeat per RoadLayout::kTextureRepeat metres.
ModelPiece MakeRoadSurface(const WorldMaterials& m, float zMin = -30, float zMax = 260);
// Grass from the asphalt's edges outward to `reach` on both sides, flat near the road and
// rising into low hills far away; u along the road, one repeat per RoadLayout::kGroundRepeat.
ModelPiece MakeGround(const WorldMaterials& m, float zMin = -30, float zMax = 260,
                      float reach = 160);
// One side of it only: -1 left, +1 right.
ModelPiece MakeGroundSide(const WorldMaterials& m, float side, float zMin = -30, float zMax = 260,
                          float reach = 160);

// One guard-rail piece, RoadLayout::kFencePieceLength long, centred on z = 0, with its post at
// the centre. `side` is -1 for the left edge, +1 for the right; place the piece at x = 0: the
// rail's face lies at side * RoadLayout::kFenceX, facing the road.
ModelPiece MakeGuardRail(const WorldMaterials& m, float side);
// A street lamp on the verge whose arm reaches over the road: `side` as for the rails; place
// it at x = side * kLampX.
inline constexpr float kLampX = 6.3f;
ModelPiece MakeLampPost(const WorldMaterials& m, float side);
// Trees: 0 round leafy, 1 pine, 2 tall poplar; bushes: any variant.
ModelPiece MakeTree(const WorldMaterials& m, int variant);
ModelPiece MakeBush(const WorldMaterials& m, int variant);
// A white marker post with a black band and a reflector facing the driver (-z).
ModelPiece MakeMarkerPost(const WorldMaterials& m);

// A dome around the origin, seen from inside; its horizon matches kSkyHorizonColor.
ModelPiece MakeSkyDome(const WorldMaterials& m, float radius = 480);

// One scenery strip of the roadside: `count` copies of `piece`, the first at `start`, the others
// every `spacing` metres ahead along z; a copy that falls behind `line` (world z) moves to the
// front. For SeamlessGenerationModels: m_objectToGenerate = a hidden object showing `piece`,
// m_ParentTransform at `start`, m_numberOfObjectToGenerate = count, m_SizeOfGeneratedObject =
// spacing, m_LastPosition = line, m_MoveAlongAxis = Z.
struct StripLayout {
    std::string name;
    ModelPiece piece;
    Vector3 start{0, 0, 0};
    float spacing = 1;
    int count = 1;
    float line = -1;
    bool fence = false; // guard rails: each copy wants a collider tagged "Fence"
};
// Guard rails, lamps, marker posts, trees and bushes on both sides, from `behind` (out of the
// camera's view) to `ahead` (lost in the fog). Nothing stands on the asphalt.
std::vector<StripLayout> MakeRoadsideStrips(const WorldMaterials& m, float behind = -14,
                                            float ahead = 190);

} // namespace Assets
