#include "scene/assets/world_textures.hpp"

#include "scene/assets/noise.hpp"
#include "scene/assets/pixel_image.hpp"
#include "scene/assets/road_layout.hpp"

#include <cmath>
#include <vector>

namespace Assets {

namespace {
namespace L = RoadLayout;

constexpr int kRoadAlong = 512;
constexpr int kRoadAcross = 512;
constexpr int kSkyWidth = 1024;
constexpr int kSkyHeight = 256;

Color Mix(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t);
}

Color Grey(float v, float warm = 0) {
    return Color(v + warm, v + warm * 0.5f, v - warm * 0.2f + 0.008f, 1);
}

// Distance (metres) to the nearest dash of a repeat, along the road; negative on a dash.
float DashDistance(float along) {
    float s = std::fmod(along - L::kTextureRepeat * 0.5f, L::kTextureRepeat);
    if (s < -L::kTextureRepeat * 0.5f) s += L::kTextureRepeat;
    if (s > L::kTextureRepeat * 0.5f) s -= L::kTextureRepeat;
    return std::fabs(s) - L::kDashLength * 0.5f;
}

// The painted lines across the road at one row: the edge lines' coverage, and each lane line's
// distance in pixels from its sides (negative on it).
struct PaintRow {
    float edges = 0;
    float lanes[3] = {};
};

PaintRow PaintAcross(float across, float pxAcross) {
    PaintRow row;
    for (float side : {-1.0f, 1.0f}) {
        const float d = std::fabs(across - side * L::kEdgeLineX) - L::kEdgeLineWidth * 0.5f;
        row.edges = std::max(row.edges, PixelImage::Coverage(d / pxAcross));
    }
    for (int lane = 0; lane < 3; ++lane) {
        const float x = (L::kLaneCentres[lane] + L::kLaneCentres[lane + 1]) * 0.5f;
        row.lanes[lane] = (std::fabs(across - x) - L::kLaneLineWidth * 0.5f) / pxAcross;
    }
    return row;
}

// How much paint lies on a point of the road, 0..1, antialiased over a pixel; `dash` is the
// distance in pixels to the nearest dash along the road.
float Paint(const PaintRow& row, float dash) {
    float paint = row.edges;
    for (float lane : row.lanes)
        paint = std::max(paint, PixelImage::Coverage(std::max(lane, dash)));
    return paint;
}
} // namespace

namespace {
RoadTextures PaintRoadTextures() {
    const float pxAlong = L::kTextureRepeat / kRoadAlong;
    const float pxAcross = 2 * L::kSurfaceHalfWidth / kRoadAcross;
    // Noise cells per metre must fit the repeat a whole number of times, so the road tiles.
    const int macroPeriod = static_cast<int>(L::kTextureRepeat * 0.5f);
    const int finePeriod = static_cast<int>(L::kTextureRepeat * 4.0f);

    PixelImage albedo(kRoadAlong, kRoadAcross, Color(0.2f, 0.2f, 0.2f, 1));
    std::vector<float> height(static_cast<size_t>(kRoadAlong * kRoadAcross));
    const Color gravel(0.36f, 0.33f, 0.29f, 1);
    const Color line(0.93f, 0.93f, 0.90f, 1);
    // Smooth noise on coarse grids: the blotches every 8 pixels, the finer mottle every 2.
    auto alongAt = [&](float x) { return x * pxAlong; };
    auto acrossAt = [&](float y) { return -L::kSurfaceHalfWidth + y * pxAcross; };
    const CoarseField macroField(kRoadAlong, kRoadAcross, 8, [&](float x, float y) {
        return Fbm(alongAt(x) * 0.5f, acrossAt(y) * 0.5f, 3, macroPeriod, 0, 11);
    });
    const CoarseField fineField(kRoadAlong, kRoadAcross, 2, [&](float x, float y) {
        return Fbm(alongAt(x) * 4, acrossAt(y) * 4, 2, finePeriod, 0, 23);
    });
    std::vector<float> dashes(kRoadAlong);
    for (int x = 0; x < kRoadAlong; ++x)
        dashes[static_cast<size_t>(x)] = DashDistance((x + 0.5f) * pxAlong) / pxAlong;
    for (int y = 0; y < kRoadAcross; ++y) {
        const float across = -L::kSurfaceHalfWidth + (y + 0.5f) * pxAcross;
        const float edge = std::fabs(across);
        // Darker bands where wheels run, a faint oily strip between them.
        float wear = 0;
        for (float centre : L::kLaneCentres) {
            for (float track : {-0.78f, 0.78f}) {
                const float t = (across - centre - track) / 0.3f;
                wear += 0.03f * std::exp(-t * t);
            }
            const float t = (across - centre) / 0.3f;
            wear += 0.012f * std::exp(-t * t);
        }
        const float shoulder =
            SmoothStep(L::kCarriageHalfWidth, L::kCarriageHalfWidth + 0.1f, edge);
        const float verge = SmoothStep(L::kSurfaceHalfWidth - 0.3f, L::kSurfaceHalfWidth, edge);
        const PaintRow paintRow = PaintAcross(across, pxAcross);
        for (int x = 0; x < kRoadAlong; ++x) {
            const float macro = macroField.At(x, y);
            const float fine = fineField.At(x, y);
            const float grain =
                Hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 5);
            const bool stone = grain > 0.985f;
            float v = 0.215f + 0.05f * (macro - 0.5f) + 0.035f * (fine - 0.5f) +
                      0.05f * (grain - 0.5f) - wear * (0.6f + 0.8f * fine);
            v += shoulder * (0.025f + 0.02f * (grain - 0.5f));
            if (stone) v += 0.09f;
            Color c = Mix(Grey(v, 0.004f), Mix(gravel, Grey(0.25f), 0.4f * fine), verge);
            // Worn paint: thinner in patches, with pits where the asphalt shows through.
            float paint = Paint(paintRow, dashes[static_cast<size_t>(x)]);
            paint *= 0.78f + 0.22f * fine;
            if (grain < 0.05f) paint *= 0.4f;
            c = Mix(c, line, paint);
            albedo.At(x, y) = c;
            height[static_cast<size_t>(y * kRoadAlong + x)] =
                0.45f * grain + 0.3f * fine + 0.5f * paint + (stone ? 0.4f : 0.0f) + 0.3f * verge;
        }
    }

    // Tangent-space normals from the height field: x along u, y along v, z out of the road.
    PixelImage normal(kRoadAlong, kRoadAcross, Color(0.5f, 0.5f, 1, 1));
    auto h = [&](int x, int y) {
        x = (x + kRoadAlong) % kRoadAlong;
        y = std::clamp(y, 0, kRoadAcross - 1);
        return height[static_cast<size_t>(y * kRoadAlong + x)];
    };
    constexpr float kStrength = 0.6f;
    normal.Each([&](int x, int y, Color& c) {
        const float dx = (h(x + 1, y) - h(x - 1, y)) * 0.5f * kStrength;
        const float dy = (h(x, y + 1) - h(x, y - 1)) * 0.5f * kStrength;
        const Vector3 n = glm::normalize(Vector3(-dx, -dy, 1));
        c = Color(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1);
    });
    return {albedo.ToTexture("RoadAsphalt", TextureWrapMode::Repeat),
            normal.ToTexture("RoadAsphaltNormal", TextureWrapMode::Repeat)};
}

// Painted together, since they share their height field; once for every road that shows them.
const RoadTextures& PaintedRoad() {
    static const RoadTextures kRoad = PaintRoadTextures();
    return kRoad;
}
} // namespace

RoadTextures MakeRoadTextures() {
    return {PixelImage::Later("RoadAsphalt", kRoadAlong, kRoadAcross, TextureWrapMode::Repeat, true,
                              [] { return PaintedRoad().albedo; }),
            PixelImage::Later("RoadAsphaltNormal", kRoadAlong, kRoadAcross, TextureWrapMode::Repeat,
                              true, [] { return PaintedRoad().normal; })};
}

std::shared_ptr<Texture2D> MakeGrassTexture() {
    constexpr int kSize = 256;
    constexpr float kCell = 32; // pixels per noise cell: 8 cells per repeat
    constexpr int kPeriod = static_cast<int>(kSize / kCell);
    const Color dark(0.17f, 0.31f, 0.10f, 1), light(0.35f, 0.49f, 0.17f, 1);
    const Color dry(0.46f, 0.43f, 0.25f, 1), soil(0.33f, 0.27f, 0.18f, 1);
    PixelImage img(kSize, kSize, dark);
    const CoarseField baseField(kSize, kSize, 2, [&](float x, float y) {
        return Fbm(x / kCell, y / kCell, 4, kPeriod, kPeriod, 101);
    });
    const CoarseField patchField(kSize, kSize, 4, [&](float x, float y) {
        return Fbm(x / kCell * 0.5f, y / kCell * 0.5f, 3, kPeriod / 2, kPeriod / 2, 202);
    });
    img.Each([&](int x, int y, Color& c) {
        const float base = baseField.At(x, y);
        const float patch = patchField.At(x, y);
        const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
        // Blades: neighbouring pixels along one axis share a value, so the grain has a lay.
        const float blade = Hash01(ux, uy / 3, 303) - 0.5f;
        c = Mix(dark, light, SmoothStep(0.3f, 0.7f, base));
        c = Mix(c, dry, 0.7f * SmoothStep(0.58f, 0.7f, patch));
        c = Mix(c, soil, 0.5f * SmoothStep(0.72f, 0.8f, patch));
        const float k = 1 + 0.28f * blade;
        c = Color(c.r * k, c.g * k, c.b * k, 1);
        const float flower = Hash01(ux, uy, 404);
        if (flower > 0.9986f)
            c = flower > 0.9993f ? Color(0.95f, 0.93f, 0.8f, 1) : Color(0.95f, 0.82f, 0.2f, 1);
    });
    return img.ToTexture("Grass", TextureWrapMode::Repeat);
}

std::shared_ptr<Texture2D> MakeFenceTexture() {
    constexpr int kAlong = 128, kAcross = 32;
    PixelImage img(kAlong, kAcross, Color(0.7f, 0.72f, 0.74f, 1));
    img.Each([&](int x, int y, Color& c) {
        // Rolling leaves long streaks along the rail.
        const float streak = ValueNoise(x / 64.0f, y / 2.0f, 2, 16, 77);
        const float spot = Fbm(x / 16.0f, y / 8.0f, 2, 8, 4, 78);
        const float speck =
            Hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 79) - 0.5f;
        const float v =
            0.66f + 0.12f * (streak - 0.5f) - 0.1f * SmoothStep(0.62f, 0.8f, spot) + 0.04f * speck;
        c = Color(v, v + 0.01f, v + 0.025f, 1);
    });
    // Bolts where the rail meets its post, in the middle of the piece.
    for (float by : {9.5f, 22.5f})
        img.Fill(Color(0.35f, 0.36f, 0.37f, 1),
                 [&](Vector2 p) { return SdCircle(p, Vector2(kAlong * 0.5f, by), 2.2f); });
    return img.ToTexture("GuardRail", TextureWrapMode::Repeat);
}

float SkyTextureV(float elevationDegrees) {
    const float t =
        (elevationDegrees - kSkyLowestElevation) / (kSkyHighestElevation - kSkyLowestElevation);
    const float half = 0.5f / kSkyHeight;
    return std::clamp(t, half, 1 - half);
}

std::shared_ptr<Texture2D> MakeSkyTexture() {
    return MakeSkyTexture(SkyLook{});
}

namespace {
std::shared_ptr<Texture2D> PaintSky(const SkyLook& look) {
    const Color zenith = look.zenith, horizon = look.horizon;
    const Color mid = Mix(horizon, zenith, 0.42f);
    const Color cloudLit(0.99f, 0.99f, 0.98f, 1);
    const Color cloudShade = Mix(Color(0.76f, 0.8f, 0.87f, 1), horizon, 0.4f);
    // Cover begins lower in the noise the cloudier the sky.
    const float coverFrom = 0.62f - 0.24f * look.clouds;
    auto elevationAt = [](float y) {
        return kSkyLowestElevation + y / kSkyHeight * (kSkyHighestElevation - kSkyLowestElevation);
    };
    // Clouds on a flat layer overhead: farther ones crowd together toward the horizon.
    const CoarseField clouds(kSkyWidth, kSkyHeight, 2, [&](float x, float y) {
        const float elevation = elevationAt(y);
        if (elevation < 0) return 0.0f;
        const float reach = 1.0f / std::tan(std::max(elevation, 1.5f) * Mathf::Deg2Rad);
        const float around = x / kSkyWidth * 2 * Mathf::PI;
        return Fbm(reach * std::sin(around) * 0.7f, reach * std::cos(around) * 0.7f, 5, 0, 0, 909);
    });
    // Painted straight into the texture: as floats the sky would hold four times its memory.
    auto tex =
        PixelImage::BlankTexture("Sky", kSkyWidth, kSkyHeight, TextureWrapMode::Repeat, true);
    for (int y = 0; y < kSkyHeight; ++y) {
        const float elevation = elevationAt(y + 0.5f);
        const float up = Mathf::Clamp01(elevation / 50.0f);
        const Color sky =
            elevation <= 0 ? horizon
                           : (up < 0.25f ? Mix(horizon, mid, up / 0.25f)
                                         : Mix(mid, zenith, std::pow((up - 0.25f) / 0.75f, 0.7f)));
        const float show = SmoothStep(0.5f, 5.0f, elevation) * (1 - SmoothStep(40, 58, elevation));
        const float haze = 1 - SmoothStep(2.0f, 14.0f, elevation);
        for (int x = 0; x < kSkyWidth; ++x) {
            Color c = sky;
            if (show > 0) {
                const float n = clouds.At(x, y);
                const float cover = SmoothStep(coverFrom, coverFrom + 0.18f, n) * show;
                Color cloud = Mix(cloudShade, cloudLit, SmoothStep(0.55f, 0.8f, n));
                cloud = Mix(cloud, horizon, 0.65f * haze);
                c = Mix(sky, cloud, cover * 0.95f);
            }
            PixelImage::PutPixel(*tex, x, y, c);
        }
    }
    tex->Apply();
    return tex;
}
} // namespace

std::shared_ptr<Texture2D> MakeSkyTexture(const SkyLook& look) {
    return PixelImage::Later("Sky", kSkyWidth, kSkyHeight, TextureWrapMode::Repeat, true,
                             [look] { return PaintSky(look); });
}

std::shared_ptr<Texture2D> MakeSkidMarkTexture() {
    constexpr int kAlong = 64, kAcross = 16;
    PixelImage img(kAlong, kAcross, Color(0.05f, 0.05f, 0.05f, 0));
    img.Each([&](int x, int y, Color& c) {
        const float v = (y + 0.5f) / kAcross;
        const float sides = SmoothStep(0.0f, 0.15f, v) * SmoothStep(1.0f, 0.85f, v);
        const float ribs = 0.75f + 0.25f * std::cos(v * 2 * Mathf::PI * 4);
        const float patchy = 0.8f + 0.2f * ValueNoise(x / 8.0f, y / 4.0f, 8, 4, 55);
        c = Color(0.05f, 0.05f, 0.05f, 0.85f * sides * ribs * patchy);
    });
    return img.ToTexture("SkidMark", TextureWrapMode::Clamp);
}

} // namespace Assets
