/*
 * Each maker fills a MeshBuilder and returns the built mesh with a list of materials whose order
 * must follow the builder's submesh indices. MakeWorldMaterials has to run first, because the
 * piece makers take their materials from its result; the pointers are shared, so a change to one
 * material shows on all pieces that use it. MakeRoadsideStrips sits on top: it calls the rail,
 * lamp, post, tree and bush makers and wraps each result in a strip with its place, spacing and
 * count. Nothing is kept between calls, and the random variation in trees and bushes is seeded
 * from the variant number.
 */
#include "scene/assets/world_models.hpp"
#include "scene/assets/environment_textures.hpp"

#include "scene/assets/mesh_builder.hpp"
#include "scene/assets/noise.hpp"
#include "scene/assets/pixel_image.hpp"
#include "scene/assets/road_layout.hpp"

#include <array>
#include <cmath>

namespace Assets {

namespace {
namespace L = RoadLayout;

std::shared_ptr<Material> NewMaterial(const std::string& name,
                                      const std::string& shader = "Standard") {
    auto m = std::make_shared<Material>(shader);
    m->setName(name);
    return m;
}

// Height of the ground at a distance across from the road's centre line.
float GroundHeight(float across, float reach) {
    // The ground stays flat up to 26 m on either side and climbs to 7 m at `reach`. Roadside
    // strips start at y = 0, so their pieces must stay within those 26 m or the hill would bury
    // them; the farthest trees stand at 24.
    return 7.0f * SmoothStep(26.0f, reach, std::fabs(across));
}

// One draw scales all three channels, so the brightness shifts while the hue holds. Each call
// advances the generator, so adding or moving a call changes the draws that follow it.
Color Vary(Rng& rng, Color c, float amount) {
    const float k = 1 + amount * rng.Bipolar();
    return Color(c.r * k, c.g * k, c.b * k, 1);
}
} // namespace

WorldMaterials MakeWorldMaterials() {
    WorldMaterials m;
    RoadTextures road = MakeRoadTextures();
    m.road = NewMaterial("Road");
    m.road->SetTexture("_MainTex", road.albedo);
    m.road->SetTexture("_BumpMap", road.normal);
    m.road->EnableKeyword("_NORMALMAP");
    m.road->SetFloat("_BumpScale", 0.8f);
    m.road->SetFloat("_Glossiness", 0.12f);

    m.ground = NewMaterial("Ground");
    m.ground->SetTexture("_MainTex", MakeGroundTexture("grass"));
    m.ground->SetFloat("_Glossiness", 0.02f);

    m.rail = NewMaterial("GuardRail");
    m.rail->SetTexture("_MainTex", MakeFenceTexture());
    m.rail->SetFloat("_Metallic", 0.7f);
    m.rail->SetFloat("_Glossiness", 0.5f);
    m.rail->SetFloat("_Cull", 0); // a single sheet, seen from the road and from behind

    m.painted = NewMaterial("Painted");
    m.painted->SetFloat("_Glossiness", 0.1f);

    m.glow = NewMaterial("Glow");
    m.glow->EnableKeyword("_EMISSION");
    m.glow->SetColor("_EmissionColor", Color(0.35f, 0.3f, 0.18f, 1));

    m.sky = NewMaterial("Sky", "Sky");
    m.sky->SetTexture("_MainTex", MakeSkyTexture());
    return m;
}

ModelPiece MakeRoadSurface(const WorldMaterials& m, float zMin, float zMax) {
    MeshBuilder b;
    const float hw = L::kSurfaceHalfWidth;
    // Sections keep the texture coordinates of each quad small.
    for (float z = zMin; z < zMax; z += 20.0f) {
        // The last section is cut to fit: -30 to 260 gives fourteen sections of 20 m and one of 10
        // m.
        const float z1 = std::min(z + 20.0f, zMax);
        // u comes from z itself, not from the section's start, so neighbouring sections agree on
        // the texture at their shared edge.
        const float u0 = z / L::kTextureRepeat, u1 = z1 / L::kTextureRepeat;
        b.Quad({Vector3(-hw, 0, z), Vector3(hw, 0, z), Vector3(hw, 0, z1), Vector3(-hw, 0, z1)},
               Vector3(0, 1, 0), {Vector2(u0, 0), Vector2(u0, 1), Vector2(u1, 1), Vector2(u1, 0)});
    }
    return {b.Build("RoadSurface"), {m.road}, false};
}

namespace {
ModelPiece GroundOf(const WorldMaterials& m, std::vector<float> sides, float zMin, float zMax,
                    float reach) {
    MeshBuilder b;
    // Tucked a little under the asphalt's edge so no crack shows between them.
    const float inner = L::kSurfaceHalfWidth - 0.1f;
    // The first break after the asphalt lies at 26, exactly where GroundHeight starts to climb, so
    // the flat part needs just one quad across. The distances must keep growing, which means
    // `reach` has to be more than 125.
    const std::array<float, 7> sections = {inner, 26, 42, 62, 90, 125, reach};
    auto point = [&](float across, float z) {
        // One centimetre below the road surface, so the strip tucked under the asphalt does not
        // flicker through it.
        return Vector3(across, GroundHeight(across, reach) - 0.01f, z);
    };
    // The slope is measured over 10 cm around the point. The height does not change along the
    // road, so the normal has no z part; on both sides it leans back toward the road where the
    // ground rises.
    auto normal = [&](float across) {
        const float slope =
            (GroundHeight(across + 0.05f, reach) - GroundHeight(across - 0.05f, reach)) / 0.1f;
        return glm::normalize(Vector3(-slope, 1, 0));
    };
    auto uv = [&](float across, float z) {
        return Vector2(z / L::kGroundRepeat, across / L::kGroundRepeat);
    };
    for (float side : sides) {
        for (size_t i = 0; i + 1 < sections.size(); ++i) {
            const float a0 = side * sections[i], a1 = side * sections[i + 1];
            for (float z = zMin; z < zMax; z += 40.0f) {
                const float z1 = std::min(z + 40.0f, zMax);
                b.SmoothQuad({point(a0, z), point(a1, z), point(a1, z1), point(a0, z1)},
                             {normal(a0), normal(a1), normal(a1), normal(a0)},
                             {uv(a0, z), uv(a1, z), uv(a1, z1), uv(a0, z1)});
            }
        }
    }
    return {b.Build(sides.size() == 1 ? (sides[0] < 0 ? "GroundLeft" : "GroundRight") : "Ground"),
            {m.ground},
            false};
}
} // namespace

ModelPiece MakeGround(const WorldMaterials& m, float zMin, float zMax, float reach) {
    return GroundOf(m, {-1.0f, 1.0f}, zMin, zMax, reach);
}

ModelPiece MakeGroundSide(const WorldMaterials& m, float side, float zMin, float zMax,
                          float reach) {
    return GroundOf(m, {side < 0 ? -1.0f : 1.0f}, zMin, zMax, reach);
}

// The x offset is built into the mesh, mirrored by `s`; a side of 0 counts as right.
ModelPiece MakeGuardRail(const WorldMaterials& m, float side) {
    const float s = side < 0 ? -1.0f : 1.0f;
    const float half = L::kFencePieceLength * 0.5f;
    // The W-beam seen end on: depth behind the rail's face, height.
    const std::array<Vector2, 9> profile = {
        Vector2(0.08f, 0.44f),  Vector2(0.02f, 0.47f), Vector2(0.0f, 0.5f),
        Vector2(0.015f, 0.55f), Vector2(0.045f, 0.6f), Vector2(0.015f, 0.65f),
        Vector2(0.0f, 0.7f),    Vector2(0.02f, 0.73f), Vector2(0.08f, 0.76f)};
    // Normals across the profile, toward the road.
    std::array<Vector3, profile.size()> normals;
    for (size_t i = 0; i < profile.size(); ++i) {
        // The direction along the profile is taken from the point below to the point above; the
        // two end points use themselves in place of the missing neighbour.
        const Vector2 t =
            profile[std::min(i + 1, profile.size() - 1)] - profile[i == 0 ? 0 : i - 1];
        // A quarter turn of the direction gives the normal. At the lowest point the direction is
        // (-0.06, 0.03), which turns to (0.03, 0.06) and is flipped to (-0.03, -0.06): toward the
        // road and down, as the lower lip should face.
        Vector2 n(t.y, -t.x);
        if (n.x > 0) n = -n; // depth grows away from the road
        normals[i] = glm::normalize(Vector3(s * n.x, n.y, 0));
    }
    MeshBuilder b;
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        auto at = [&](size_t k, float z) {
            return Vector3(s * (L::kFenceX + profile[k].x), profile[k].y, z);
        };
        // v advances by an equal eighth per band, whatever the band's real height. The texture's
        // bolts, at rows 9.5 and 22.5 of 32, therefore land near the two ridges closest to the
        // road; adding profile points would shift them. Along the piece u = 0.5 falls at z = 0,
        // where the post stands.
        const float v0 = static_cast<float>(i) / (profile.size() - 1);
        const float v1 = static_cast<float>(i + 1) / (profile.size() - 1);
        b.SmoothQuad({at(i, -half), at(i, half), at(i + 1, half), at(i + 1, -half)},
                     {normals[i], normals[i], normals[i + 1], normals[i + 1]},
                     {Vector2(0, v0), Vector2(1, v0), Vector2(1, v1), Vector2(0, v1)});
    }
    b.SetColor(Color(0.78f, 0.78f, 0.8f, 1));
    // The spacer fills the depth from 0.08, the beam's back edges, to 0.22, the front of the post.
    b.Box(Vector3(s * (L::kFenceX + 0.15f), 0.61f, 0), Vector3(0.14f, 0.12f, 0.1f)); // spacer
    b.Box(Vector3(s * (L::kFenceX + 0.27f), 0.4f, 0), Vector3(0.1f, 0.8f, 0.15f));   // post
    return {b.Build(s < 0 ? "GuardRailLeft" : "GuardRailRight"), {m.rail}, false};
}

ModelPiece MakeLampPost(const WorldMaterials& m, float side) {
    // The piece is placed at the lamp's own x, so `side` decides only which way the arm points.
    const float toward = side < 0 ? 1.0f : -1.0f; // the arm reaches over the road
    MeshBuilder b(2);
    b.SetColor(Color(0.6f, 0.6f, 0.58f, 1));
    b.Box(Vector3(0, 0.2f, 0), Vector3(0.38f, 0.4f, 0.38f));
    b.SetColor(Color(0.5f, 0.53f, 0.56f, 1));
    b.Cylinder(Vector3(0, 0.4f, 0), Vector3(0, 7.2f, 0), 0.085f, 8);
    // The second vector is the run from the base, not an end point: the arm ends at height 7.45 +
    // 0.32 = 7.77, inside the head centred at 7.78.
    b.Cylinder(Vector3(0, 7.45f, 0), Vector3(toward * 2.4f, 0.32f, 0), 0.05f, 6);
    const Vector3 head(toward * 2.55f, 7.78f, 0);
    b.SetColor(Color(0.38f, 0.4f, 0.42f, 1));
    b.Box(head, Vector3(0.78f, 0.14f, 0.34f));
    // Quads from here on go to submesh 1, which takes the glow material.
    b.UseSubMesh(1);
    b.SetColor(Color(0.95f, 0.92f, 0.82f, 1));
    const Vector3 lens = head - Vector3(0, 0.0705f, 0); // just below the head's underside
    b.Quad({lens + Vector3(-0.32f, 0, -0.12f), lens + Vector3(0.32f, 0, -0.12f),
            lens + Vector3(0.32f, 0, 0.12f), lens + Vector3(-0.32f, 0, 0.12f)},
           Vector3(0, -1, 0));
    return {b.Build("LampPost"), {m.painted, m.glow}, false};
}

ModelPiece MakeTree(const WorldMaterials& m, int variant) {
    // In C++ the remainder of a negative number is negative, so 3 is added before the second
    // remainder: -1 gives 2, the poplar. This keeps the index into kNames in range.
    variant = ((variant % 3) + 3) % 3;
    Rng rng(static_cast<std::uint32_t>(7919 * variant + 17));
    const Color bark(0.36f, 0.26f, 0.18f, 1);
    MeshBuilder b;
    if (variant == 0) {
        b.SetColor(bark);
        b.Frustum(Vector3(0, 0, 0), Vector3(0, 2.5f, 0), 0.2f, 0.13f, 6);
        // Centre and radii of each blob. The big one reaches down to 2.0, below the trunk's top at
        // 2.5, so the trunk ends hidden in the leaves.
        const std::array<std::pair<Vector3, Vector3>, 3> crowns = {{
            {Vector3(0, 3.5f, 0), Vector3(1.7f, 1.5f, 1.7f)},
            {Vector3(0.7f, 3.0f, 0.3f), Vector3(1.1f, 1.0f, 1.1f)},
            {Vector3(-0.5f, 4.1f, -0.2f), Vector3(1.2f, 1.1f, 1.2f)},
        }};
        std::uint32_t seed = 31;
        for (const auto& [c, r] : crowns) {
            b.SetColor(Vary(rng, Color(0.21f, 0.38f, 0.14f, 1), 0.15f));
            b.Blob(c, r, 4, 7, 0.16f, seed++);
        }
    } else if (variant == 1) {
        b.SetColor(bark);
        b.Frustum(Vector3(0, 0, 0), Vector3(0, 1.6f, 0), 0.16f, 0.08f, 6);
        // Each tier is base height, cone height and base radius, not a point. The cones overlap:
        // the first spans 1.0 to 3.8 and the second starts at 2.5.
        const std::array<Vector3, 3> tiers = {
            Vector3(1.0f, 2.8f, 1.55f), Vector3(2.5f, 2.4f, 1.15f), Vector3(3.9f, 2.1f, 0.8f)};
        for (const Vector3& t : tiers) {
            b.SetColor(Vary(rng, Color(0.12f, 0.29f, 0.15f, 1), 0.12f));
            b.Frustum(Vector3(0, t.x, 0), Vector3(0, t.y, 0), t.z, 0, 8);
        }
    } else {
        b.SetColor(bark);
        b.Frustum(Vector3(0, 0, 0), Vector3(0, 1.8f, 0), 0.15f, 0.1f, 6);
        b.SetColor(Vary(rng, Color(0.27f, 0.43f, 0.16f, 1), 0.1f));
        b.Blob(Vector3(0, 4.4f, 0), Vector3(0.95f, 3.2f, 0.95f), 6, 7, 0.1f, 77);
    }
    static const char* const kNames[] = {"TreeRound", "TreePine", "TreePoplar"};
    return {b.Build(kNames[variant]), {m.painted}};
}

ModelPiece MakeBush(const WorldMaterials& m, int variant) {
    Rng rng(static_cast<std::uint32_t>(104729 * (variant + 1)));
    MeshBuilder b;
    // Odd variants get three blobs, even ones two.
    const int parts = 2 + (variant & 1);
    for (int i = 0; i < parts; ++i) {
        b.SetColor(Vary(rng, Color(0.2f, 0.36f, 0.13f, 1), 0.15f));
        const Vector3 c(rng.Range(-0.5f, 0.5f), rng.Range(0.35f, 0.5f), rng.Range(-0.4f, 0.4f));
        const float r = rng.Range(0.5f, 0.8f);
        b.Blob(c, Vector3(r, r * 0.75f, r), 3, 6, 0.18f, rng.Next());
    }
    return {b.Build("Bush"), {m.painted}};
}

ModelPiece MakeMarkerPost(const WorldMaterials& m) {
    MeshBuilder b(2);
    b.SetColor(Color(0.92f, 0.92f, 0.9f, 1));
    b.Box(Vector3(0, 0.5f, 0), Vector3(0.12f, 1.0f, 0.12f));
    b.SetColor(Color(0.08f, 0.08f, 0.08f, 1));
    // The band is 6 mm wider than the post, so it stands 3 mm proud on each side and covers the
    // white.
    b.Box(Vector3(0, 0.82f, 0), Vector3(0.126f, 0.18f, 0.126f));
    b.UseSubMesh(1);
    b.SetColor(Color(1.0f, 0.6f, 0.1f, 1));
    // The band's face is at -0.063; the reflector sits 3 mm in front of it.
    const float z = -0.066f;
    b.Quad({Vector3(-0.03f, 0.77f, z), Vector3(0.03f, 0.77f, z), Vector3(0.03f, 0.87f, z),
            Vector3(-0.03f, 0.87f, z)},
           Vector3(0, 0, -1));
    return {b.Build("MarkerPost"), {m.painted, m.glow}};
}

ModelPiece MakeSkyDome(const WorldMaterials& m, float radius) {
    // Rings crowd near the horizon, where the painted sky changes fastest. At 90 degrees the ring
    // shrinks to a point, so the last row of quads tapers to the pole.
    const std::array<float, 14> rings = {
        kSkyLowestElevation, -2, 0, 2, 5, 9, 14, 20, 28, 38, 50, 60, 75, 90};
    constexpr int kSegments = 48;
    auto dir = [](float elevation, float around) {
        const float e = elevation * Mathf::Deg2Rad, a = around * 2 * Mathf::PI;
        return Vector3(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
    };
    MeshBuilder b;
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        // Using the texture's own elevation mapping keeps the painted horizon at elevation 0 on
        // the dome.
        const float v0 = SkyTextureV(rings[r]), v1 = SkyTextureV(rings[r + 1]);
        for (int s = 0; s < kSegments; ++s) {
            // The last segment ends at u = 1 rather than going back to 0, which would squeeze the
            // whole picture backwards into one segment.
            const float u0 = static_cast<float>(s) / kSegments,
                        u1 = static_cast<float>(s + 1) / kSegments;
            const std::array<Vector3, 4> d = {dir(rings[r], u0), dir(rings[r], u1),
                                              dir(rings[r + 1], u1), dir(rings[r + 1], u0)};
            b.SmoothQuad({d[0] * radius, d[1] * radius, d[2] * radius, d[3] * radius},
                         {-d[0], -d[1], -d[2], -d[3]},
                         {Vector2(u0, v0), Vector2(u1, v0), Vector2(u1, v1), Vector2(u0, v1)});
        }
    }
    return {b.Build("SkyDome"), {m.sky}, false};
}

std::vector<StripLayout> MakeRoadsideStrips(const WorldMaterials& m, float behind, float ahead) {
    std::vector<StripLayout> strips;
    // A row long enough that its front is still ahead when the piece behind has just wrapped.
    auto add = [&](std::string name, ModelPiece piece, float x, float spacing, float offset,
                   bool fence = false) {
        StripLayout s;
        s.name = std::move(name);
        s.piece = std::move(piece);
        // `offset` shifts a row along the road; the right-hand lamps use 16, half their spacing,
        // to alternate with the left.
        s.start = Vector3(x, 0, behind + offset);
        s.spacing = spacing;
        // With the default range of 204 m, lamps every 32 m give 7 + 1 = 8 copies. The first
        // stands at -14 and the last at 210, beyond `ahead`.
        s.count = static_cast<int>(std::ceil((ahead - behind) / spacing)) + 1;
        s.line = behind;
        s.fence = fence;
        strips.push_back(std::move(s));
    };
    // x is 0 because the rail mesh already holds its distance from the centre. Spacing equals the
    // piece's length, so the copies join end to end.
    add("GuardRailLeft", MakeGuardRail(m, -1), 0, L::kFencePieceLength, 0, true);
    add("GuardRailRight", MakeGuardRail(m, 1), 0, L::kFencePieceLength, 0, true);
    // The sign of x must match the side given to MakeLampPost, or the arm would reach away from
    // the road.
    add("LampsLeft", MakeLampPost(m, -1), -kLampX, 32, 0);
    add("LampsRight", MakeLampPost(m, 1), kLampX, 32, 16);
    add("MarkersLeft", MakeMarkerPost(m), -6.0f, 25, 7);
    add("MarkersRight", MakeMarkerPost(m), 6.0f, 25, 19);
    // Trees at spacings that share no small multiple, so the roadside never looks tiled.
    add("TreesLeftNear", MakeTree(m, 0), -11, 14, 0);
    add("TreesLeftMid", MakeTree(m, 1), -17.5f, 19, 5);
    add("TreesLeftFar", MakeTree(m, 0), -23, 23, 11);
    add("TreesRightNear", MakeTree(m, 2), 12, 17, 3);
    add("TreesRightMid", MakeTree(m, 0), 18.5f, 21, 9);
    add("TreesRightFar", MakeTree(m, 1), 24, 26, 14);
    add("BushesLeft", MakeBush(m, 1), -8, 11, 2);
    add("BushesRight", MakeBush(m, 2), 8.5f, 13, 6);
    return strips;
}

} // namespace Assets
