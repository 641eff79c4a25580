/*
 * Paints the ground textures, their normal maps and the road surfaces by name, and gives nullptr
 * for a name it does not know. The lookups at the end hand a maker to PixelImage::Later through
 * Cached, so a second request for a name gets the same texture back. Sand, snow and pavement each
 * have one height function, read by the colour painter and by the normal map, which keeps bumps
 * and shading on the same pixels. Road surfaces are recoloured copies of one base asphalt and
 * share its normal map. The patterns are built to repeat every kSize pixels, so tiles join without
 * a seam.
 */
#include "scene/assets/environment_textures.hpp"

#include "scene/assets/noise.hpp"
#include "scene/assets/pixel_image.hpp"
#include "scene/assets/world_textures.hpp"

#include <cmath>
#include <functional>
#include <map>

namespace Assets {

namespace {
constexpr int kSize = 256;
constexpr float kCell = 32; // pixels per noise cell: 8 cells per repeat
// Noise has to wrap after this many cells to tile: 256 / 32 = 8. Keep kSize a whole multiple of
// kCell, or the cut-off fraction leaves a seam.
constexpr int kPeriod = static_cast<int>(kSize / kCell);

// Does not clamp t, so callers keep it between 0 and 1. The result is opaque whatever the alpha of
// a and b.
Color Mix(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1);
}
Color Scale(const Color& c, float k) {
    return Color(c.r * k, c.g * k, c.b * k, 1);
}

// `cells` multiplies the frequency and the wrap period together. At 0.5 the 256 pixels span 4
// cells and the period is 4, so features are twice as large and still tile. 8 * cells must be a
// whole number, or the cast shortens the period and the edges no longer meet.
float Field(float x, float y, int octaves, float cells, std::uint32_t seed) {
    const int period = static_cast<int>(kPeriod * cells);
    return Fbm(x / kCell * cells, y / kCell * cells, octaves, period, period, seed);
}

// A height field painted into tangent-space normals (x along u, y along v).
std::shared_ptr<Texture2D> NormalsFrom(const std::vector<float>& height, float strength,
                                       const std::string& name) {
    PixelImage normal(kSize, kSize, Color(0.5f, 0.5f, 1, 1));
    auto h = [&](int x, int y) {
        // Adding kSize before the remainder lets x = -1 read column 255, so slopes at the border
        // come from the neighbouring tile. `height` must hold kSize * kSize values, row by row.
        return height[static_cast<size_t>(((y + kSize) % kSize) * kSize + (x + kSize) % kSize)];
    };
    normal.Each([&](int x, int y, Color& c) {
        // The two samples are two pixels apart, hence the half. With strength 0.8 and a rise from
        // 0 to 1, dx is 0.4, the normal is about (-0.37, 0, 0.93) and the stored colour about
        // (0.31, 0.5, 0.96).
        const float dx = (h(x + 1, y) - h(x - 1, y)) * 0.5f * strength;
        const float dy = (h(x, y + 1) - h(x, y - 1)) * 0.5f * strength;
        const Vector3 n = glm::normalize(Vector3(-dx, -dy, 1));
        c = Color(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1);
    });
    return normal.ToTexture(name, TextureWrapMode::Repeat);
}

// Concrete slabs two metres square, each its own shade, with dark joints and stains.
float PavementHeight(int x, int y) {
    const int slab = kSize / 4;
    const int jx = x % slab, jy = y % slab;
    // Distances 0 and 1 from a slab's border count as joint, so two neighbouring slabs make a dark
    // line four pixels wide. Four slabs of 64 pixels fill the texture exactly, which puts a joint
    // on its outer edge too.
    const float joint = std::min({jx, jy, slab - 1 - jx, slab - 1 - jy}) < 1.5f ? 1.0f : 0.0f;
    return 1 - joint +
           0.1f * Hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 7);
}

std::shared_ptr<Texture2D> Pavement() {
    const CoarseField stains(kSize, kSize, 4,
                             [](float x, float y) { return Field(x, y, 3, 1, 11); });
    PixelImage img(kSize, kSize);
    img.Each([&](int x, int y, Color& c) {
        const int slab = kSize / 4;
        const float shade = 0.9f + 0.14f * Hash01(static_cast<std::uint32_t>(x / slab),
                                                  static_cast<std::uint32_t>(y / slab), 13);
        const float grain =
            Hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 17);
        c = Scale(Color(0.6f, 0.6f, 0.58f, 1), shade * (0.94f + 0.1f * grain));
        c = Mix(c, Color(0.38f, 0.37f, 0.35f, 1), 0.5f * SmoothStep(0.6f, 0.8f, stains.At(x, y)));
        // Joints have height near 0 and slabs near 1, so 0.5 separates them despite the added
        // grain. This comes last so that stains and slab shade do not tint the joints.
        if (PavementHeight(x, y) < 0.5f) c = Color(0.3f, 0.3f, 0.3f, 1);
    });
    return img.ToTexture("Pavement", TextureWrapMode::Repeat);
}

// Ripples run across the road, bending with the dunes; sand is warm and pale.
float RippleHeight(float x, float y, const CoarseField& bend) {
    // 24 whole waves fit in 256 pixels, about 10.7 pixels each. The count must stay whole for the
    // ripples to tile. The bend field shifts the wave sideways by 18 pixels per unit.
    return 0.5f + 0.5f * std::sin((x + 18 * bend.At(static_cast<int>(x), static_cast<int>(y))) /
                                  kSize * 2 * Mathf::PI * 24);
}

// One field serves both the sand colour and its normal map; separate fields with different seeds
// would light ripples where none are painted.
const CoarseField& SandBend() {
    static const CoarseField kBend(kSize, kSize, 4,
                                   [](float x, float y) { return Field(x, y, 2, 1, 21); });
    return kBend;
}

std::shared_ptr<Texture2D> Sand() {
    const CoarseField tone(kSize, kSize, 4, [](float x, float y) { return Field(x, y, 3, 1, 23); });
    PixelImage img(kSize, kSize);
    img.Each([&](int x, int y, Color& c) {
        const float ripple = RippleHeight(static_cast<float>(x), static_cast<float>(y), SandBend());
        const float grain =
            Hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 29);
        c = Mix(Color(0.86f, 0.7f, 0.47f, 1), Color(0.74f, 0.55f, 0.35f, 1),
                SmoothStep(0.35f, 0.75f, tone.At(x, y)));
        c = Scale(c, 0.93f + 0.08f * ripple + 0.06f * (grain - 0.5f));
        // Replaces the colour after the ripple shading, so pebbles keep one flat shade.
        if (grain > 0.996f) c = Color(0.55f, 0.45f, 0.35f, 1); // pebbles
    });
    return img.ToTexture("Sand", TextureWrapMode::Repeat);
}

// Dark leaf litter and mud between low green growth.
std::shared_ptr<Texture2D> JungleFloor() {
    const CoarseField growth(kSize, kSize, 2,
                             [](float x, float y) { return Field(x, y, 4, 1, 31); });
    const CoarseField mud(kSize, kSize, 4,
                          [](float x, float y) { return Field(x, y, 3, 0.5f, 37); });
    PixelImage img(kSize, kSize);
    img.Each([&](int x, int y, Color& c) {
        // Integer division gives every block of 2 by 3 pixels one hash value, which makes flecks
        // rather than single-pixel grain.
        const float leaf =
            Hash01(static_cast<std::uint32_t>(x / 2), static_cast<std::uint32_t>(y / 3), 41);
        c = Mix(Color(0.05f, 0.2f, 0.06f, 1), Color(0.16f, 0.36f, 0.1f, 1),
                SmoothStep(0.3f, 0.7f, growth.At(x, y)));
        // The cap of 0.75 lets a quarter of the growth colour show through the thickest mud.
        c = Mix(c, Color(0.25f, 0.17f, 0.1f, 1), 0.75f * SmoothStep(0.6f, 0.72f, mud.At(x, y)));
        c = Scale(c, 0.8f + 0.4f * leaf);
    });
    return img.ToTexture("JungleFloor", TextureWrapMode::Repeat);
}

// Wind-blown drifts with blue shadows and the odd sparkle.
float DriftHeight(int x, int y) {
    // Snow samples x from -1 to 256 here, so this relies on CoarseField::At accepting a coordinate
    // one step past either edge.
    static const CoarseField kDrift(kSize, kSize, 2,
                                    [](float x, float y) { return Field(x, y, 4, 1, 51); });
    return kDrift.At(x, y);
}

std::shared_ptr<Texture2D> Snow() {
    PixelImage img(kSize, kSize);
    img.Each([&](int x, int y, Color& c) {
        const float drift = DriftHeight(x, y);
        const float slope = DriftHeight(x + 1, y) - DriftHeight(x - 1, y);
        const float sparkle =
            Hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 53);
        // Ground rising along x turns pale and ground falling turns blue. At drift 0.5 a flat spot
        // gives 0.5, a slope of 0.0125 gives 0 (palest) and -0.0125 gives 1 (bluest); steeper
        // slopes are clamped.
        c = Mix(Color(0.95f, 0.97f, 1.0f, 1), Color(0.72f, 0.8f, 0.92f, 1),
                Mathf::Clamp01(0.5f - slope * 40 + 0.3f * (0.5f - drift)));
        if (sparkle > 0.997f) c = Color(1, 1, 1, 1);
    });
    return img.ToTexture("Snow", TextureWrapMode::Repeat);
}

// Runs `make` only while the slot is empty, so a null result is tried again at the next request.
// The map keeps a reference to each texture for the rest of the process.
template <class Make> std::shared_ptr<Texture2D> Cached(const std::string& key, Make make) {
    static std::map<std::string, std::shared_ptr<Texture2D>> cache;
    auto& slot = cache[key];
    if (!slot) slot = make();
    return slot;
}

const RoadTextures& BaseRoad() {
    static const RoadTextures kRoad = MakeRoadTextures();
    return kRoad;
}

// Recolours the base asphalt: `tint` over the whole, `edge` along both shoulders out to the
// asphalt's edges (v near 0 and 1), reaching `reach` of the half width in, with patchiness.
std::shared_ptr<Texture2D> Recolour(const std::string& name, float brightness, Color tint,
                                    float tintShare, Color edge, float reach) {
    // Works on a copy, because the base albedo is itself handed out as "asphalt" and is the source
    // of the other recolourings.
    auto tex = std::make_shared<Texture2D>(*BaseRoad().albedo);
    tex->setName(name);
    std::vector<Color> px = tex->GetPixels();
    const int w = tex->width(), hgt = tex->height();
    const CoarseField patches(w, hgt, 4, [&](float x, float y) {
        // The period w / 16 matches the scale of x, so the patches join where the texture repeats
        // along the road. That needs a width divisible by 16.
        return ValueNoise(x / 16.0f, y / 16.0f, w / 16, 0, 61);
    });
    for (int y = 0; y < hgt; ++y) {
        const float v = (y + 0.5f) / hgt;
        const float fromEdge = std::min(v, 1 - v) * 2; // 0 at the edge, 1 at the centre line
        for (int x = 0; x < w; ++x) {
            Color& c = px[static_cast<size_t>(y * w + x)];
            c = Mix(Scale(c, brightness), tint, tintShare);
            // A reach of 0 means no edge colour, and would give SmoothStep two equal ends.
            if (reach > 0) {
                const float patch = patches.At(x, y);
                // The ends run from high to low, so cover grows towards the shoulder. For "dusty",
                // with reach 0.22, it starts at 0.22 and is full from 0.077 outwards; the patch
                // noise moves that border to make it ragged.
                const float cover =
                    SmoothStep(reach, reach * 0.35f, fromEdge + 0.08f * (patch - 0.5f));
                c = Mix(c, edge, cover * (0.75f + 0.25f * patch));
            }
        }
    }
    tex->SetPixels(px);
    tex->Apply();
    return tex;
}
} // namespace

// Keep in step with kMakers in MakeGroundTexture: a name listed here without a maker there yields
// nullptr.
const std::vector<std::string>& GroundTextureNames() {
    static const std::vector<std::string> kNames = {"grass", "pavement", "sand", "jungle_floor",
                                                    "snow"};
    return kNames;
}

std::shared_ptr<Texture2D> MakeGroundTexture(const std::string& name) {
    static const std::map<std::string, std::function<std::shared_ptr<Texture2D>()>> kMakers = {
        {"grass", [] { return MakeGrassTexture(); }},
        {"pavement", Pavement},
        {"sand", Sand},
        {"jungle_floor", JungleFloor},
        {"snow", Snow}};
    auto it = kMakers.find(name);
    // Tested before Cached, so unknown names leave no empty slots in the map.
    if (it == kMakers.end()) return nullptr;
    return Cached("ground:" + name, [&] {
        return PixelImage::Later(name, kSize, kSize, TextureWrapMode::Repeat, true, it->second);
    });
}

std::shared_ptr<Texture2D> MakeGroundNormalMap(const std::string& name) {
    std::function<float(int, int)> height;
    float strength = 1;
    if (name == "pavement") {
        height = PavementHeight;
        strength = 0.8f;
    } else if (name == "sand") {
        height = [](int x, int y) {
            return RippleHeight(static_cast<float>(x), static_cast<float>(y), SandBend());
        };
        strength = 0.5f;
    } else if (name == "snow") {
        height = DriftHeight;
        // Drifts change only slightly from pixel to pixel, so they need a far larger factor than
        // pavement, whose joints drop by about 1 at once.
        strength = 6;
    } else {
        // Grass and jungle_floor end here as well, so callers must expect a ground texture without
        // a normal map.
        return nullptr;
    }
    return Cached("normal:" + name, [&] {
        // The maker captures by value, so it does not depend on this call's locals still existing
        // when it runs.
        return PixelImage::Later(name + "Normal", kSize, kSize, TextureWrapMode::Repeat, true,
                                 [height, strength, name] {
                                     std::vector<float> h(static_cast<size_t>(kSize * kSize));
                                     for (int y = 0; y < kSize; ++y)
                                         for (int x = 0; x < kSize; ++x)
                                             h[static_cast<size_t>(y * kSize + x)] = height(x, y);
                                     return NormalsFrom(h, strength, name + "Normal");
                                 });
    });
}

const std::vector<std::string>& RoadTextureNames() {
    static const std::vector<std::string> kNames = {"asphalt", "dusty", "worn", "wet", "snowy"};
    return kNames;
}

std::shared_ptr<Texture2D> MakeRoadTexture(const std::string& name) {
    if (name == "asphalt") return BaseRoad().albedo;
    struct Recolouring {
        const char* name;
        const char* texture;
        float brightness;
        Color tint;
        float tintShare;
        Color edge;
        float reach;
    };
    // Static because the makers below hold references to these rows, which must outlive the call.
    static const Recolouring kRoads[] = {
        {"dusty", "RoadDusty", 1.12f, Color(0.6f, 0.55f, 0.48f, 1), 0.1f,
         Color(0.8f, 0.64f, 0.43f, 1), 0.22f},
        {"worn", "RoadWorn", 1.1f, Color(0.4f, 0.4f, 0.38f, 1), 0.12f,
         Color(0.36f, 0.42f, 0.22f, 1), 0.1f},
        {"wet", "RoadWet", 0.75f, Color(0.08f, 0.1f, 0.08f, 1), 0.1f, Color(0.28f, 0.2f, 0.12f, 1),
         0.16f},
        {"snowy", "RoadSnowy", 1.05f, Color(0.55f, 0.6f, 0.68f, 1), 0.12f,
         Color(0.93f, 0.95f, 0.99f, 1), 0.26f},
    };
    for (const Recolouring& r : kRoads) {
        if (name != r.name) continue;
        return Cached(std::string("road:") + r.name, [&r] {
            const Texture2D& base = *BaseRoad().albedo;
            return PixelImage::Later(r.texture, base.width(), base.height(),
                                     TextureWrapMode::Repeat, base.mipChain(), [&r] {
                                         return Recolour(r.texture, r.brightness, r.tint,
                                                         r.tintShare, r.edge, r.reach);
                                     });
        });
    }
    return nullptr;
}

// One map fits all the road surfaces, since Recolour changes colours but leaves the size and
// layout of the asphalt alone.
std::shared_ptr<Texture2D> RoadNormalMap() {
    return BaseRoad().normal;
}

} // namespace Assets
