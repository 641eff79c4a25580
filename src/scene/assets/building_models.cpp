/*
 * Builds roadside and over-the-road scenery as meshes from a table of named recipes.
 * MakeBuildingModel looks up a name, runs its recipe on a fresh Draw, pairs the resulting mesh
 * with two shared materials and caches the piece by name and side. The recipes work in common
 * axes: y is height above the ground at 0, x runs across the road, and z runs along it from the
 * end nearest the driver. Random variation comes from constant seeds written in the recipes, so a
 * model does not change from one run to the next.
 */
#include "scene/assets/building_models.hpp"

#include "scene/assets/mesh_builder.hpp"
#include "scene/assets/noise.hpp"
#include "scene/assets/road_layout.hpp"

#include <cmath>
#include <functional>
#include <map>

namespace Assets {

namespace {
// Plain surfaces coloured by the vertex colours, and windows and lamps that glow.
struct BuildingMaterials {
    std::shared_ptr<Material> painted;
    std::shared_ptr<Material> lit;
};

// Both materials are created on the first call and shared by all the models, so a change to either
// shows on every building.
const BuildingMaterials& Materials() {
    static const BuildingMaterials kMaterials = [] {
        BuildingMaterials m;
        m.painted = std::make_shared<Material>("Standard");
        m.painted->setName("Building");
        m.painted->SetFloat("_Glossiness", 0.08f);
        m.lit = std::make_shared<Material>("Standard");
        m.lit->setName("LitWindow");
        m.lit->EnableKeyword("_EMISSION");
        m.lit->SetColor("_EmissionColor", Color(0.55f, 0.45f, 0.25f, 1));
        return m;
    }();
    return kMaterials;
}

Color Shade(Rng& rng, Color c, float amount) {
    const float k = 1 + amount * rng.Bipolar();
    return Color(std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), 1);
}

// Drawing helpers on one builder: submesh 0 painted, 1 lit.
struct Draw {
    // The two submeshes line up with the two materials in MakeBuildingModel, painted first and lit
    // second.
    MeshBuilder b{2};
    float side = 1; // +1: the road lies toward -x

    // Selects the painted submesh along with the colour, since a window or lamp may have left the
    // builder on the lit one. Both settings hold for the shapes that follow until something
    // changes them.
    void Paint(Color c) {
        b.UseSubMesh(0);
        b.SetColor(c);
    }
    // The size is the full extent, so a box of height h centred at h / 2 stands on the ground.
    void Box(Color c, Vector3 centre, Vector3 size) {
        Paint(c);
        b.Box(centre, size);
    }
    // A grid of windows on the face of a box toward the road (x = face) from z0 to z1 and y0
    // to y1; `litShare` of them glow, the rest are dark glass.
    void RoadWindows(float face, float z0, float z1, float y0, float y1, float w, float hgt,
                     float litShare, std::uint32_t seed,
                     Color dark = Color(0.12f, 0.15f, 0.2f, 1)) {
        const float toward = -side;
        // The panes sit 0.03 off the wall, because quads in the same plane as the wall would
        // flicker against it.
        const float x = face + toward * 0.03f;
        // A window takes 1.8 times its width along the wall. On the tower, 16 / (1.6 * 1.8) is
        // 5.6, which gives 5 columns.
        const int cols = std::max(1, static_cast<int>((z1 - z0) / (w * 1.8f)));
        // The minimum matters for low strips: the shop fronts offer a height of 2.6 for windows
        // that take 2.5 * 1.7 = 4.25, which rounds down to 0 and is raised to one row.
        const int rows = std::max(1, static_cast<int>((y1 - y0) / (hgt * 1.7f)));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // Windows are centred in equal cells, so what is left over widens the gaps evenly.
                // The tower's cells are 3.2 long and its first column is centred at z = 2.6.
                const float zc = z0 + (c + 0.5f) * (z1 - z0) / cols;
                const float yc = y0 + (r + 0.5f) * (y1 - y0) / rows;
                // The choice depends only on column, row and seed, so it draws nothing from a
                // recipe's generator and two calls with the same grid and seed light the same
                // panes.
                const bool lit = Hash01(static_cast<std::uint32_t>(c),
                                        static_cast<std::uint32_t>(r), seed) < litShare;
                // The builder is left on whichever submesh the last pane used. Raw builder calls
                // made after this need Paint or UseSubMesh first.
                b.UseSubMesh(lit ? 1 : 0);
                b.SetColor(lit ? Color(1.0f, 0.86f, 0.55f, 1) : dark);
                b.Quad({Vector3(x, yc - hgt / 2, zc - w / 2), Vector3(x, yc - hgt / 2, zc + w / 2),
                        Vector3(x, yc + hgt / 2, zc + w / 2), Vector3(x, yc + hgt / 2, zc - w / 2)},
                       Vector3(toward, 0, 0));
            }
    }
    // The same on the face toward the driver (z = face), across x0..x1.
    void NearWindows(float face, float x0, float x1, float y0, float y1, float w, float hgt,
                     float litShare, std::uint32_t seed,
                     Color dark = Color(0.12f, 0.15f, 0.2f, 1)) {
        // The driver looks along +z, so this face is moved toward -z whichever side of the road
        // the building is on.
        const float z = face - 0.03f;
        const int cols = std::max(1, static_cast<int>((x1 - x0) / (w * 1.8f)));
        const int rows = std::max(1, static_cast<int>((y1 - y0) / (hgt * 1.7f)));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const float xc = x0 + (c + 0.5f) * (x1 - x0) / cols;
                const float yc = y0 + (r + 0.5f) * (y1 - y0) / rows;
                // The column is shifted by 50 in the hash so that a seed shared with RoadWindows
                // would not repeat that face's pattern.
                const bool lit = Hash01(static_cast<std::uint32_t>(c) + 50,
                                        static_cast<std::uint32_t>(r), seed) < litShare;
                b.UseSubMesh(lit ? 1 : 0);
                b.SetColor(lit ? Color(1.0f, 0.86f, 0.55f, 1) : dark);
                b.Quad({Vector3(xc - w / 2, yc - hgt / 2, z), Vector3(xc + w / 2, yc - hgt / 2, z),
                        Vector3(xc + w / 2, yc + hgt / 2, z), Vector3(xc - w / 2, yc + hgt / 2, z)},
                       Vector3(0, 0, -1));
            }
    }
    // A pitched roof along z over a box of half width hw from z0 to z1, eaves at y, ridge rise.
    void Roof(Color c, float hw, float z0, float z1, float y, float rise, float overhang = 0.4f) {
        // The ridge always lies on x = 0, so the box below has to be centred there too.
        Paint(c);
        const float w = hw + overhang;
        const Vector3 a(-w, y, z0 - overhang), bb(w, y, z0 - overhang),
            r0(0, y + rise, z0 - overhang);
        const Vector3 a1(-w, y, z1 + overhang), b1(w, y, z1 + overhang),
            r1(0, y + rise, z1 + overhang);
        // The direction is perpendicular to the slope. On the cottage the slope runs (4.4, 3) from
        // eave to ridge, and (-3, 4.4) has a zero dot product with it.
        b.Quad({a, a1, r1, r0}, Vector3(-rise, w, 0));
        b.Quad({bb, b1, r1, r0}, Vector3(rise, w, 0));
        // These two triangles close the gable ends.
        b.Triangle(a, bb, r0, Vector3(0, 0, -1));
        b.Triangle(a1, b1, r1, Vector3(0, 0, 1));
    }
    void Pine(Vector3 at, float height, Color needles, bool snowy) {
        Paint(Color(0.3f, 0.22f, 0.15f, 1));
        b.Frustum(at, Vector3(0, height * 0.25f, 0), height * 0.05f, height * 0.03f, 5);
        // Three cones start at 0.2, 0.44 and 0.68 of the height, with radii of 0.3, 0.23 and 0.16
        // of it. Each is 0.34 tall, so it reaches 0.1 into the next and no trunk shows between
        // them. The trunk ends at 0.25, inside the lowest cone.
        for (int t = 0; t < 3; ++t) {
            const float y = height * (0.2f + t * 0.24f);
            const float r = height * (0.3f - t * 0.07f);
            // The colour is set again for each tier because the snow cap of the tier before has
            // changed it.
            Paint(needles);
            b.Frustum(at + Vector3(0, y, 0), Vector3(0, height * 0.34f, 0), r, 0, 7);
            if (snowy) {
                Paint(Color(0.93f, 0.95f, 0.98f, 1));
                // The cap starts 0.2 up the tier and is 0.14 tall, so the two tips meet at 0.34.
                // At that height the cone has narrowed to about 0.41 of its radius, and 0.42 keeps
                // the snow just outside the needles.
                b.Frustum(at + Vector3(0, y + height * 0.2f, 0), Vector3(0, height * 0.14f, 0),
                          r * 0.42f, 0, 7);
            }
        }
    }
    void Palm(Vector3 at, float height, std::uint32_t seed) {
        // The palm has a generator of its own, so its shape depends on the seed alone and not on
        // what the caller has drawn.
        Rng rng(seed);
        // The lean is a share of the height: 0.15 on a palm 10 tall moves the crown 1.5 sideways.
        const float lean = rng.Range(-0.15f, 0.15f);
        Paint(Color(0.45f, 0.35f, 0.22f, 1));
        b.Frustum(at, Vector3(lean * height, height, 0), 0.28f, 0.18f, 6);
        // This is the far end of the trunk's axis, so the fronds start where the trunk stops.
        const Vector3 top = at + Vector3(lean * height, height, 0);
        for (int f = 0; f < 7; ++f) {
            // The fronds are about 0.9 radians apart and each turns by at most 0.4, so they keep
            // their order and stay at least about 0.5 apart.
            const float a = f / 7.0f * 2 * Mathf::PI + rng.Range(0, 0.4f);
            const Vector3 dir(std::cos(a), 0, std::sin(a));
            const Vector3 tip = top + dir * 3.6f + Vector3(0, -1.4f, 0);
            // The cross product with the up direction is horizontal and at right angles to the
            // frond. It gives the frond a half width of 0.7.
            const Vector3 sideways = glm::cross(dir, Vector3(0, 1, 0)) * 0.7f;
            Paint(Shade(rng, Color(0.16f, 0.42f, 0.14f, 1), 0.15f));
            // The two triangles of a frond share the edge from top to tip. Their outer corners lie
            // halfway out and 0.3 above the crown, while the tip hangs 1.4 below it.
            b.Triangle(top, top + dir * 1.8f + sideways + Vector3(0, 0.3f, 0), tip,
                       Vector3(0, 1, 0));
            b.Triangle(top, top + dir * 1.8f - sideways + Vector3(0, 0.3f, 0), tip,
                       Vector3(0, 1, 0));
        }
    }
    void Cactus(Vector3 at, float height) {
        const Color green(0.28f, 0.45f, 0.22f, 1);
        Paint(green);
        b.Cylinder(at, Vector3(0, height, 0), 0.32f, 7);
        for (float s : {-1.0f, 1.0f}) {
            // The arms leave the trunk at different heights so the plant is not symmetrical. With
            // their upright parts they end at 0.75 and 0.9 of the height, below the top of the
            // trunk.
            const float y = height * (s < 0 ? 0.45f : 0.6f);
            b.Cylinder(at + Vector3(0, y, 0), Vector3(s * 0.9f, 0, 0), 0.22f, 6);
            // The upright part starts exactly where the horizontal one ends, 0.9 from the trunk's
            // axis.
            b.Cylinder(at + Vector3(s * 0.9f, y, 0), Vector3(0, height * 0.3f, 0), 0.22f, 6);
        }
    }
};

using Builder = std::function<void(Draw&)>;

// The footprint is the length along z that BuildingFootprint reports. The mesh is not scaled to
// it, so the two have to be kept in step by hand when a recipe changes.
struct Recipe {
    float footprint;
    bool middle;
    Builder build;
};

// Side models: x = 0 is the building's centre line; the road lies toward -side * x.
const std::map<std::string, Recipe>& Recipes() {
    // The map sorts by name, so the grouping by landscape here does not carry over to
    // BuildingModelNames.
    static const std::map<std::string, Recipe> kRecipes = {
        // CITY
        {"tower",
         {18, false,
          [](Draw& d) {
              // The face is the x of the wall nearest the road: -8 when side is 1 and +8 when it
              // is -1. The other recipes with a face derive it the same way.
              const float h = 46, hw = 8, face = -d.side * hw;
              d.Box(Color(0.42f, 0.5f, 0.6f, 1), Vector3(0, h / 2, 9), Vector3(hw * 2, h, 18));
              // With its centre 1.5 above the roof and a height of 3, the block rests on the roof
              // at 46 and ends at 49.
              d.Box(Color(0.3f, 0.33f, 0.38f, 1), Vector3(0, h + 1.5f, 9), Vector3(8, 3, 8));
              d.RoadWindows(face, 1, 17, 3, h - 1, 1.6f, 2.0f, 0.35f, 11,
                            Color(0.2f, 0.28f, 0.38f, 1));
              d.NearWindows(0, -hw + 0.5f, hw - 0.5f, 3, h - 1, 1.6f, 2.0f, 0.35f, 12,
                            Color(0.2f, 0.28f, 0.38f, 1));
          }}},
        {"office",
         {22, false,
          [](Draw& d) {
              const float h = 26, hw = 9, face = -d.side * hw;
              d.Box(Color(0.78f, 0.72f, 0.62f, 1), Vector3(0, h / 2, 11), Vector3(hw * 2, h, 22));
              // The slab is 0.6 larger than the walls both ways, so it projects 0.3 all round.
              d.Box(Color(0.55f, 0.5f, 0.45f, 1), Vector3(0, h + 0.4f, 11),
                    Vector3(hw * 2 + 0.6f, 0.8f, 22.6f));
              d.RoadWindows(face, 1, 21, 4, h - 1, 1.3f, 1.8f, 0.45f, 21);
              d.NearWindows(0, -hw + 0.5f, hw - 0.5f, 4, h - 1, 1.3f, 1.8f, 0.45f, 22);
              // The band is centred on the wall plane, so half of its 0.3 thickness stands out. It
              // ends at 3.2, below the windows that begin at 4.
              d.Box(Color(0.2f, 0.2f, 0.22f, 1), Vector3(face, 1.6f, 11), Vector3(0.3f, 3.2f, 20));
          }}},
        {"shops",
         {16, false,
          [](Draw& d) {
              const float h = 9, hw = 6, face = -d.side * hw;
              d.Box(Color(0.62f, 0.36f, 0.3f, 1), Vector3(0, h / 2, 8), Vector3(hw * 2, h, 15));
              // Shop windows lit along the pavement, under bright awnings.
              d.RoadWindows(face, 0.5f, 15, 0.6f, 3.2f, 3.4f, 2.5f, 1.0f, 31);
              // The upper windows start at 4.5, clear of the awnings, whose tops are at about 3.7.
              d.RoadWindows(face, 0.5f, 15, 4.5f, h - 0.5f, 1.2f, 1.5f, 0.4f, 32);
              const Color awnings[] = {Color(0.85f, 0.2f, 0.2f, 1), Color(0.15f, 0.5f, 0.8f, 1),
                                       Color(0.95f, 0.75f, 0.15f, 1)};
              // The awnings are centred at z = 2.7, 7.5 and 12.3. Being 4.2 long at a spacing of
              // 4.8, they leave gaps of 0.6.
              for (int i = 0; i < 3; ++i)
                  d.Box(awnings[i], Vector3(face - d.side * 0.8f, 3.6f, 2.7f + i * 4.8f),
                        Vector3(1.6f, 0.25f, 4.2f));
              // A street lamp in front.
              d.Box(Color(0.25f, 0.25f, 0.27f, 1), Vector3(face - d.side * 2.5f, 2.5f, 1),
                    Vector3(0.18f, 5, 0.18f));
              // The lamp head goes through the builder directly, since Draw's own Box would switch
              // back to the painted submesh.
              d.b.UseSubMesh(1);
              d.b.SetColor(Color(1, 0.9f, 0.6f, 1));
              d.b.Box(Vector3(face - d.side * 2.5f, 5.2f, 1), Vector3(0.5f, 0.4f, 0.5f));
          }}},
        // DESERT
        {"mesa",
         {34, false,
          [](Draw& d) {
              Rng rng(41);
              const Color rock(0.66f, 0.36f, 0.22f, 1);
              for (int i = 0; i < 4; ++i) {
                  // The layers are 5 tall, with base radii of 14, 10.8, 7.6 and 4.4. Each narrows
                  // only to 0.86 of its base, so the first ends at about 12 and leaves a ledge
                  // around the second.
                  const float r = 14 - i * 3.2f, y = i * 5.0f;
                  d.Paint(Shade(rng, rock, 0.08f));
                  d.b.Frustum(Vector3(d.side * 4, y, 17), Vector3(0, 5, 0), r, r * 0.86f, 9);
              }
              d.Paint(Color(0.78f, 0.5f, 0.3f, 1));
              // The boulder takes -d.side and so lies toward the road, while the rock itself is
              // moved 4 away from it.
              d.b.Blob(Vector3(-d.side * 6, 1, 4), Vector3(3, 2, 2.5f), 3, 6, 0.2f, 7);
          }}},
        {"adobe",
         {16, false,
          [](Draw& d) {
              const Color wall(0.82f, 0.64f, 0.45f, 1);
              const float hw = 5, face = -d.side * hw;
              d.Box(wall, Vector3(0, 2.6f, 7), Vector3(hw * 2, 5.2f, 12));
              // The upper storey is set back from the road and starts at 5.1, just inside the
              // lower block that ends at 5.2, so no gap shows.
              d.Box(Color(0.78f, 0.6f, 0.42f, 1), Vector3(d.side * 1.5f, 6.4f, 8),
                    Vector3(6, 2.6f, 7));
              // Roof beams poking out and small deep windows.
              for (int i = 0; i < 5; ++i)
                  d.Box(Color(0.42f, 0.28f, 0.16f, 1),
                        Vector3(face - d.side * 0.3f, 4.7f, 2 + i * 2.5f),
                        Vector3(0.7f, 0.22f, 0.22f));
              d.RoadWindows(face, 2, 12, 1.2f, 3.8f, 1.0f, 1.1f, 0.2f, 51,
                            Color(0.22f, 0.14f, 0.1f, 1));
              // The door stands 0.1 out of the wall, ahead of the window panes at 0.03.
              d.Box(Color(0.36f, 0.22f, 0.12f, 1), Vector3(face, 1.1f, 7),
                    Vector3(0.2f, 2.2f, 1.3f));
              d.Cactus(Vector3(face - d.side * 2.5f, 0, 13), 3.2f);
          }}},
        {"cacti",
         {14, false,
          [](Draw& d) {
              Rng rng(61);
              // Only x and height are random. The fixed step of 3.3 in z keeps the plants spread
              // along the whole plot.
              for (int i = 0; i < 4; ++i)
                  d.Cactus(Vector3(rng.Range(-5, 5), 0, 1 + i * 3.3f), rng.Range(2.6f, 5.2f));
              d.Paint(Color(0.6f, 0.45f, 0.33f, 1));
              d.b.Blob(Vector3(rng.Range(-3, 3), 0.4f, 7), Vector3(1.4f, 0.9f, 1.2f), 3, 6, 0.25f,
                       9);
          }}},
        // GREEN_VILLAGE
        {"cottage",
         {14, false,
          [](Draw& d) {
              const float hw = 4, face = -d.side * hw;
              d.Box(Color(0.93f, 0.9f, 0.82f, 1), Vector3(0, 2.2f, 6), Vector3(hw * 2, 4.4f, 9));
              // The roof takes the z range and top of the walls: a depth of 9 centred at 6 runs
              // from 1.5 to 10.5, and the walls end at 4.4.
              d.Roof(Color(0.62f, 0.25f, 0.18f, 1), hw, 1.5f, 10.5f, 4.4f, 3.0f);
              // The chimney ends at 8.2, above the ridge at 7.4, on the slope away from the road.
              d.Box(Color(0.55f, 0.45f, 0.4f, 1), Vector3(d.side * 2, 7, 8),
                    Vector3(0.8f, 2.4f, 0.8f));
              d.RoadWindows(face, 2.5f, 9.5f, 1.0f, 3.6f, 1.1f, 1.1f, 0.5f, 71);
              d.Box(Color(0.3f, 0.45f, 0.22f, 1), Vector3(face - d.side * 1.8f, 0.5f, 6),
                    Vector3(0.9f, 1.0f, 11));
          }}},
        {"barn",
         {18, false,
          [](Draw& d) {
              const float hw = 5.5f, face = -d.side * hw;
              d.Box(Color(0.62f, 0.14f, 0.12f, 1), Vector3(0, 3, 8), Vector3(hw * 2, 6, 14));
              d.Roof(Color(0.32f, 0.3f, 0.3f, 1), hw, 1, 15, 6, 3.4f, 0.3f);
              d.Box(Color(0.95f, 0.95f, 0.9f, 1), Vector3(face, 2.2f, 8),
                    Vector3(0.2f, 4.4f, 4.2f));
              // The red door is smaller than the white panel behind it and 0.02 nearer the road,
              // so a white border shows around it.
              d.Box(Color(0.5f, 0.1f, 0.08f, 1), Vector3(face - d.side * 0.02f, 2.1f, 8),
                    Vector3(0.2f, 4.0f, 3.8f));
              d.Paint(Color(0.85f, 0.72f, 0.35f, 1));
              d.b.Cylinder(Vector3(-d.side * 1, 0, 16.5f), Vector3(0, 1.4f, 0), 0.9f, 8);
          }}},
        {"field",
         {20, false,
          [](Draw& d) {
              // Ploughed rows or ripe crop between hedges, a haystack and a fence by the road.
              d.Box(Color(0.72f, 0.62f, 0.28f, 1), Vector3(0, 0.05f, 10), Vector3(14, 0.1f, 18));
              // Six strips at a spacing of 2.4 run from x = -6 to 6, inside the ground slab that
              // reaches 7 either way.
              for (int i = 0; i < 6; ++i)
                  d.Box(Color(0.6f, 0.5f, 0.2f, 1), Vector3(-6 + i * 2.4f, 0.2f, 10),
                        Vector3(0.7f, 0.3f, 17));
              d.Box(Color(0.2f, 0.38f, 0.15f, 1), Vector3(0, 0.8f, 0.5f), Vector3(15, 1.6f, 1));
              d.Box(Color(0.2f, 0.38f, 0.15f, 1), Vector3(d.side * 7.5f, 0.8f, 10),
                    Vector3(1, 1.6f, 19));
              d.Paint(Color(0.86f, 0.74f, 0.38f, 1));
              d.b.Blob(Vector3(d.side * 2, 1.1f, 12), Vector3(1.6f, 1.3f, 1.6f), 3, 7, 0.1f, 3);
              // The posts stand at z = 1 to 19. The rail after them runs from 0.5 to 19.5, so it
              // passes both end posts.
              for (int i = 0; i < 5; ++i)
                  d.Box(Color(0.55f, 0.42f, 0.3f, 1), Vector3(-d.side * 7.2f, 0.6f, 1 + i * 4.5f),
                        Vector3(0.15f, 1.2f, 0.15f));
              d.Box(Color(0.55f, 0.42f, 0.3f, 1), Vector3(-d.side * 7.2f, 1.0f, 10),
                    Vector3(0.08f, 0.1f, 19));
          }}},
        // JUNGLE
        {"palms",
         {14, false,
          [](Draw& d) {
              Rng rng(81);
              for (int i = 0; i < 5; ++i)
                  d.Palm(Vector3(rng.Range(-5, 5), 0, 1 + i * 2.7f), rng.Range(6, 10), rng.Next());
              // Undergrowth shares the generator with the palms, so changing the number of palms
              // also changes every bush.
              for (int i = 0; i < 6; ++i) {
                  d.Paint(Shade(rng, Color(0.1f, 0.3f, 0.1f, 1), 0.2f));
                  d.b.Blob(
                      Vector3(rng.Range(-6, 6), 0.8f, rng.Range(0, 14)),
                      Vector3(rng.Range(1.2f, 2.2f), rng.Range(0.8f, 1.4f), rng.Range(1.2f, 2.2f)),
                      3, 6, 0.3f, rng.Next());
              }
          }}},
        {"stilt_hut",
         {14, false,
          [](Draw& d) {
              const float hw = 3.5f, face = -d.side * hw;
              // The posts end at 2.6, just inside the floor that starts at 2.55. The walls
              // likewise start at 2.8, inside the floor's top at 2.85.
              for (float x : {-hw + 0.3f, hw - 0.3f})
                  for (float z : {2.0f, 10.0f})
                      d.Box(Color(0.35f, 0.25f, 0.15f, 1), Vector3(x, 1.3f, z),
                            Vector3(0.3f, 2.6f, 0.3f));
              d.Box(Color(0.5f, 0.36f, 0.2f, 1), Vector3(0, 2.7f, 6),
                    Vector3(hw * 2 + 1, 0.3f, 10));
              d.Box(Color(0.6f, 0.45f, 0.28f, 1), Vector3(0, 4.1f, 6), Vector3(hw * 2, 2.6f, 8));
              // The overhang of 1 is wider than the default, so the eaves reach past the floor,
              // which extends only 0.5 beyond the walls.
              d.Roof(Color(0.62f, 0.52f, 0.28f, 1), hw, 2, 10, 5.4f, 2.6f, 1.0f);
              d.RoadWindows(face, 3.5f, 8.5f, 3.5f, 4.9f, 1.0f, 1.0f, 0.6f, 91,
                            Color(0.15f, 0.1f, 0.06f, 1));
              d.Palm(Vector3(d.side * 4, 0, 12.5f), 8, 5);
          }}},
        {"canopy",
         {18, false,
          [](Draw& d) {
              // Broad dark trees whose crowns close overhead.
              Rng rng(101);
              // The trunks stand at z = 3, 9 and 15. Their crowns are centred at 11, above the
              // trunk tops at 9.
              for (int i = 0; i < 3; ++i) {
                  const Vector3 at(rng.Range(-3, 3), 0, 3 + i * 6.0f);
                  d.Paint(Color(0.3f, 0.24f, 0.17f, 1));
                  d.b.Frustum(at, Vector3(0, 9, 0), 0.7f, 0.4f, 6);
                  d.Paint(Shade(rng, Color(0.07f, 0.24f, 0.09f, 1), 0.2f));
                  d.b.Blob(at + Vector3(0, 11, 0), Vector3(6, 3.5f, 5), 4, 7, 0.22f, rng.Next());
              }
              for (int i = 0; i < 5; ++i) {
                  d.Paint(Shade(rng, Color(0.14f, 0.38f, 0.12f, 1), 0.2f));
                  d.b.Blob(Vector3(rng.Range(-5, 5), 0.6f, rng.Range(0, 18)),
                           Vector3(1.8f, 1.1f, 1.8f), 3, 6, 0.3f, rng.Next());
              }
          }}},
        // SNOWY
        {"pines",
         {14, false,
          [](Draw& d) {
              Rng rng(121);
              for (int i = 0; i < 6; ++i)
                  d.Pine(Vector3(rng.Range(-5, 5), 0, 1 + i * 2.3f), rng.Range(7, 13),
                         Shade(rng, Color(0.1f, 0.24f, 0.17f, 1), 0.15f), true);
              d.Paint(Color(0.95f, 0.97f, 1, 1));
              // The drift is centred at ground level, so only its upper part shows as a low mound
              // around the trunks.
              d.b.Blob(Vector3(0, 0, 7), Vector3(6, 0.8f, 7), 3, 7, 0.15f, 4);
          }}},
        {"cabin",
         {14, false,
          [](Draw& d) {
              const float hw = 4, face = -d.side * hw;
              const Color logs(0.45f, 0.3f, 0.18f, 1);
              // Seven logs of alternating colour are stacked with no gap, as step and height are
              // both 0.55. The top one ends at about 3.88, just under the eaves at 3.9.
              for (int i = 0; i < 7; ++i)
                  d.Box(i % 2 ? logs : Color(0.4f, 0.26f, 0.15f, 1),
                        Vector3(0, 0.3f + i * 0.55f, 6), Vector3(hw * 2, 0.55f, 9));
              d.Roof(Color(0.94f, 0.96f, 1, 1), hw, 1.5f, 10.5f, 3.9f, 2.8f, 0.6f);
              d.Box(Color(0.35f, 0.33f, 0.32f, 1), Vector3(d.side * 2, 6.5f, 9),
                    Vector3(0.9f, 2.4f, 0.9f));
              d.RoadWindows(face, 3, 9, 1.2f, 3.0f, 1.2f, 1.1f, 0.9f, 131);
              d.Pine(Vector3(-d.side * 1, 0, 13), 9, Color(0.1f, 0.24f, 0.17f, 1), true);
          }}},
        {"snow_rocks",
         {16, false,
          [](Draw& d) {
              Rng rng(141);
              for (int i = 0; i < 4; ++i) {
                  const Vector3 at(rng.Range(-4, 4), 0.5f, 2 + i * 4.0f);
                  // The rock's size is kept in a variable because the snow cap takes both its
                  // height and its spread from it.
                  const Vector3 r(rng.Range(1.5f, 3.2f), rng.Range(1.2f, 2.6f), rng.Range(1.5f, 3));
                  d.Paint(Color(0.45f, 0.48f, 0.52f, 1));
                  d.b.Blob(at, r, 3, 6, 0.25f, rng.Next());
                  d.Paint(Color(0.95f, 0.97f, 1, 1));
                  // The cap is raised by 0.55 of the rock's height value and has 0.45 of it, which
                  // add up to 1, so the tops nearly agree. At 0.85 of the width it leaves the
                  // rock's flanks bare.
                  d.b.Blob(at + Vector3(0, r.y * 0.55f, 0), r * Vector3(0.85f, 0.45f, 0.85f), 3, 6,
                           0.2f, rng.Next());
              }
              d.Pine(Vector3(rng.Range(-3, 3), 0, 9), 8, Color(0.1f, 0.24f, 0.17f, 1), true);
          }}},

        // Single plants for the roadside strips.
        {"palm", {3, false, [](Draw& d) { d.Palm(Vector3(0, 0, 0), 7.5f, 17); }}},
        {"cactus", {2, false, [](Draw& d) { d.Cactus(Vector3(0, 0, 0), 3.4f); }}},
        {"snowy_pine",
         {3, false,
          [](Draw& d) { d.Pine(Vector3(0, 0, 0), 8, Color(0.1f, 0.25f, 0.17f, 1), true); }}},

        // Middle models: x = 0 is the road's centre line.
        {"overpass",
         {30, true,
          [](Draw& d) {
              // A concrete bridge across the road, with towers standing either side.
              const Color concrete(0.66f, 0.66f, 0.64f, 1);
              // The deck spans y from 6.9 to 8.3 and z from 2 to 10. The parapet that follows
              // stands on its near edge.
              d.Box(concrete, Vector3(0, 7.6f, 6), Vector3(60, 1.4f, 8));
              d.Box(Color(0.3f, 0.55f, 0.75f, 1), Vector3(0, 8.8f, 2.1f), Vector3(60, 1.0f, 0.2f));
              for (float s : {-1.0f, 1.0f}) {
                  // The pillars reach 7, a little into the deck, so no light shows between them.
                  d.Box(concrete, Vector3(s * 7.5f, 3.5f, 6), Vector3(1.4f, 7, 1.4f));
                  d.side = -s;
                  d.Box(Color(0.36f, 0.42f, 0.5f, 1), Vector3(s * 22, 20, 14), Vector3(16, 40, 24));
                  d.RoadWindows(s * 14, 3, 25, 3, 39, 1.6f, 2.0f, 0.4f, s > 0 ? 201 : 202,
                                Color(0.2f, 0.28f, 0.38f, 1));
                  d.NearWindows(2, s * 15, s * 29, 3, 39, 1.6f, 2.0f, 0.4f, s > 0 ? 203 : 204,
                                Color(0.2f, 0.28f, 0.38f, 1));
              }
              // Lamps under the deck.
              d.b.UseSubMesh(1);
              d.b.SetColor(Color(1, 0.95f, 0.8f, 1));
              // The lamps are 0.1 thick around 6.85, so their tops meet the underside of the deck
              // at 6.9.
              for (float x : {-3.3f, 0.0f, 3.3f})
                  d.b.Box(Vector3(x, 6.85f, 6), Vector3(0.8f, 0.1f, 0.5f));
          }}},
        {"gateway",
         {24, true,
          [](Draw& d) {
              // A sandstone gate over the road, walls and palms running off to both sides.
              const Color stone(0.8f, 0.62f, 0.42f, 1);
              for (float s : {-1.0f, 1.0f}) {
                  // The gate towers leave 6.25 free on each side of the centre line. The lintel
                  // below is 13 wide and so runs 0.25 into each of them.
                  d.Box(stone, Vector3(s * 8, 6, 4), Vector3(3.5f, 12, 4));
                  d.Box(Color(0.72f, 0.55f, 0.36f, 1), Vector3(s * 8, 12.8f, 4),
                        Vector3(4.2f, 1.6f, 4.6f));
                  d.Box(stone, Vector3(s * 22, 3, 4), Vector3(24, 6, 2));
                  // The seed depends on the side, so the palms left and right of the road do not
                  // look like copies.
                  d.Palm(Vector3(s * 14, 0, 10), 9, s > 0 ? 7 : 8);
                  d.Palm(Vector3(s * 20, 0, 16), 8, s > 0 ? 9 : 10);
              }
              d.Box(stone, Vector3(0, 11, 4), Vector3(13, 3, 3.6f));
              d.Box(Color(0.6f, 0.2f, 0.15f, 1), Vector3(0, 11, 1.85f), Vector3(6, 1.6f, 0.2f));
          }}},
        {"covered_bridge",
         {26, true,
          [](Draw& d) {
              // A timber footbridge with a little roof, cottages at its ends.
              const Color wood(0.5f, 0.33f, 0.2f, 1);
              d.Box(wood, Vector3(0, 6.4f, 6), Vector3(26, 0.6f, 3.6f));
              for (float s : {-1.0f, 1.0f}) {
                  // The piers run from slightly below the ground up to 6.2, just inside the deck
                  // whose underside is at 6.1.
                  d.Box(Color(0.55f, 0.52f, 0.48f, 1), Vector3(s * 8, 3, 6),
                        Vector3(2, 6.4f, 3.8f));
                  d.Box(Color(0.93f, 0.9f, 0.82f, 1), Vector3(s * 17, 2.4f, 8),
                        Vector3(8, 4.8f, 10));
                  d.side = -s;
                  d.RoadWindows(s * 13, 4, 12, 1, 4, 1.1f, 1.1f, 0.5f, s > 0 ? 301 : 302);
              }
              // The posts stand every 4 from x = -12 to 12 along the near edge, starting at the
              // deck's top of 6.7.
              for (int i = 0; i < 7; ++i)
                  d.Box(wood, Vector3(-12 + i * 4, 7.6f, 4.4f), Vector3(0.2f, 1.8f, 0.2f));
              d.Box(Color(0.62f, 0.25f, 0.18f, 1), Vector3(0, 8.9f, 6), Vector3(27, 0.4f, 4.4f));
          }}},
        {"vine_arch",
         {20, true,
          [](Draw& d) {
              // Giant trees either side whose crowns meet over the road.
              Rng rng(401);
              for (float s : {-1.0f, 1.0f})
                  for (int i = 0; i < 3; ++i) {
                      const Vector3 at(s * (8 + i * 4), 0, 3 + i * 6.0f);
                      d.Paint(Color(0.32f, 0.24f, 0.16f, 1));
                      // The trunks lean 3 toward the road as they rise 12. The innermost goes from
                      // x = 8 to 5, and its crown is moved on to 4.
                      d.b.Frustum(at, Vector3(-s * 3, 12, 0), 1.0f, 0.5f, 7);
                      d.Paint(Shade(rng, Color(0.06f, 0.22f, 0.08f, 1), 0.2f));
                      d.b.Blob(at + Vector3(-s * 4, 13, 0), Vector3(8, 3, 5), 4, 8, 0.2f,
                               rng.Next());
                  }
              for (int i = 0; i < 8; ++i) {
                  d.Paint(Color(0.15f, 0.4f, 0.12f, 1));
                  // The remainder spreads the vines over z = 2, 8 and 14 in turn, so they do not
                  // hang in one flat row. Each spans heights from 8 to 12.
                  d.b.Cylinder(Vector3(-5 + i * 1.4f, 8, 2 + (i % 3) * 6.0f), Vector3(0, 4, 0),
                               0.06f, 4);
              }
          }}},
        {"snow_tunnel",
         {30, true,
          [](Draw& d) {
              // A snow-capped rock gallery over the road: walls, roof and a dark mouth.
              const Color rock(0.42f, 0.44f, 0.48f, 1);
              for (float s : {-1.0f, 1.0f}) {
                  d.Box(rock, Vector3(s * 7.2f, 4, 15), Vector3(2, 8, 30));
                  d.Paint(rock);
                  d.b.Blob(Vector3(s * 18, 6, 15), Vector3(11, 10, 16), 4, 8, 0.18f,
                           s > 0 ? 5u : 6u);
                  d.Paint(Color(0.95f, 0.97f, 1, 1));
                  d.b.Blob(Vector3(s * 18, 12, 15), Vector3(9, 5, 14), 4, 8, 0.15f,
                           s > 0 ? 7u : 8u);
              }
              // The roof rests on the walls at y = 8, and its width of 16.4 matches their outer
              // faces at 8.2 either side.
              d.Box(rock, Vector3(0, 9, 15), Vector3(16.4f, 2, 30));
              d.Box(Color(0.95f, 0.97f, 1, 1), Vector3(0, 10.4f, 15), Vector3(17, 0.8f, 30.5f));
              // The dark band fills the width between the inner wall faces at 6.2 either side, and
              // sits right at the near end of the tunnel.
              d.Box(Color(0.3f, 0.3f, 0.32f, 1), Vector3(0, 7.6f, 0.2f), Vector3(12.4f, 1, 0.4f));
              d.b.UseSubMesh(1);
              d.b.SetColor(Color(1, 0.85f, 0.55f, 1));
              // The lamps are centred 0.1 inside the inner wall faces and are 0.2 thick, so their
              // backs touch the wall. The five pairs stand at z = 3 to 27.
              for (int i = 0; i < 5; ++i)
                  for (float x : {-6.1f, 6.1f})
                      d.b.Box(Vector3(x, 5.5f, 3 + i * 6.0f), Vector3(0.2f, 0.3f, 1.2f));
          }}},
    };
    return kRecipes;
}
} // namespace

// The names come out sorted, because they are copied from a map. The list is built once, and the
// reference returned stays valid for the rest of the run.
const std::vector<std::string>& BuildingModelNames() {
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (const auto& [name, recipe] : Recipes())
            names.push_back(name);
        return names;
    }();
    return kNames;
}

// An unknown name gives false, just as a side model does, so this cannot be used to test whether a
// name exists.
bool IsMiddleBuildingModel(const std::string& name) {
    auto it = Recipes().find(name);
    return it != Recipes().end() && it->second.middle;
}

// An unknown name gives 0. A caller that advances by this length would then not move forward.
float BuildingFootprint(const std::string& name) {
    auto it = Recipes().find(name);
    return it == Recipes().end() ? 0.0f : it->second.footprint;
}

// An unknown name gives an empty piece, which is not cached. Known models are built once for each
// name and side, and later calls return the stored piece.
ModelPiece MakeBuildingModel(const std::string& name, float side) {
    static std::map<std::pair<std::string, int>, ModelPiece> cache;
    // Only the sign of the side counts, so 0.5 and 3 share one entry. Zero has an entry of its
    // own, although it is built as if the side were +1.
    const int s = side < 0 ? -1 : (side > 0 ? 1 : 0);
    auto key = std::make_pair(name, s);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto recipe = Recipes().find(name);
    if (recipe == Recipes().end()) return {};
    Draw d;
    // This is only the starting value, since some middle recipes set the side again while they
    // build.
    d.side = s == 0 ? 1.0f : static_cast<float>(s);
    recipe->second.build(d);
    const BuildingMaterials& m = Materials();
    // The materials must keep the order of the submeshes that Draw fills: 0 painted, 1 lit.
    // Swapping them would make the walls glow.
    ModelPiece piece{d.b.Build(name), {m.painted, m.lit}, true};
    cache[key] = piece;
    return piece;
}

} // namespace Assets
