/*
 * Builds the round showroom stage and paints its pictures from formulas. Floor, turntable and wall
 * share one centre at the origin, and floor and wall use the same radius and side count, so the
 * wall's foot meets the floor's rim corner for corner. The floor and wall materials hold textures
 * whose painters run later, while the paint palette is painted at once on each call.
 */
#include "scene/assets/garage_models.hpp"

#include "scene/assets/car_models.hpp"
#include "scene/assets/mesh_builder.hpp"
#include "scene/assets/noise.hpp"
#include "scene/assets/pixel_image.hpp"

#include <cmath>

namespace Assets {

namespace {
// Sides of each circle, 5 degrees apiece. Floor and wall must share it, or gaps would open along
// their common edge.
constexpr int kRoundSides = 72;

Color Scaled(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A fully saturated, fully bright colour of hue h (0..1 around the wheel).
Color Hue(float h) {
    // Each channel is a ramp over one sixth of the wheel, a plateau of two sixths, a fall and two
    // sixths at zero. At k = 3.5, for example, it is halfway down, at 0.5. The offsets shift the
    // three channels by a third of a turn.
    auto channel = [&](float offset) {
        const float k = std::fmod(h * 6 + offset, 6.0f);
        return Mathf::Clamp01(std::min(k, 4 - k));
    };
    return {channel(5), channel(3), channel(1), 1};
}

// Angle 0 lies on +z and grows toward +x.
Vector3 OnCircle(float radius, float angle, float y) {
    return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

// Concentric seams of polished tiles and a soft pool of light around the centre.
std::shared_ptr<Texture2D> MakeFloorTexture() {
    constexpr int kSize = 512;
    PixelImage img(kSize, kSize, Color(0.1f, 0.11f, 0.13f, 1));
    const Color centre(0.46f, 0.47f, 0.5f, 1), edge(0.07f, 0.075f, 0.09f, 1);
    img.Each([&](int x, int y, Color& c) {
        // The picture spans -1..1 both ways, so r = 1 is the floor's rim, where the pool has faded
        // to about 0.004.
        const float u = (x + 0.5f) / kSize * 2 - 1, v = (y + 0.5f) / kSize * 2 - 1;
        const float r = std::sqrt(u * u + v * v);
        const float pool = std::exp(-r * r * 5.5f);
        c = Color::Lerp(edge, centre, pool);
        // Tiles one metre square: darker seams.
        const float metres = kShowroomFloorRadius * 2;
        // A texel covers 26 / 512, about 0.051 m, just under the 0.06 m seam width, so every seam
        // catches at least one. A coarser picture would lose some seams.
        const float tu = (u * 0.5f + 0.5f) * metres, tv = (v * 0.5f + 0.5f) * metres;
        const float seam = std::min(std::fabs(tu - std::round(tu)), std::fabs(tv - std::round(tv)));
        if (seam < 0.03f) c = Scaled(c, 0.78f);
        const float grain = ValueNoise(x / 6.0f, y / 6.0f, 1, 64, 91) * 0.03f;
        c = Color(c.r + grain, c.g + grain, c.b + grain, 1);
    });
    return img.ToTexture("ShowroomFloor", TextureWrapMode::Clamp);
}

// Dark at the top and the foot, a lit band at eye height, and upright light strips.
std::shared_ptr<Texture2D> MakeWallTexture() {
    constexpr int kWidth = 512, kHeight = 256;
    constexpr int kStrips = 12;
    PixelImage img(kWidth, kHeight, Color(0, 0, 0, 1));
    const Color low(0.1f, 0.11f, 0.14f, 1), band(0.32f, 0.35f, 0.42f, 1),
        high(0.03f, 0.035f, 0.05f, 1);
    img.Each([&](int x, int y, Color& c) {
        const float v = (y + 0.5f) / kHeight;
        const float glow = std::exp(-std::pow((v - 0.3f) / 0.16f, 2.0f));
        // Both branches give the low colour at v = 0.3, so the base has no step there. The glow
        // peaks at the same height, 2.7 m up the wall.
        const Color base = v < 0.3f ? low : Color::Lerp(high, low, std::exp(-(v - 0.3f) * 4));
        c = Color::Lerp(base, band, glow);
        // Light strips, fading out toward the ceiling.
        const float u = (x + 0.5f) / kWidth * kStrips;
        // Distance in texels from the strip's middle: full strength to 1.2, gone at 2.2. Whole
        // strips per picture, each centred in its share, keep the repeat free of a cut strip.
        const float d = std::fabs(u - std::floor(u) - 0.5f) * kWidth / kStrips;
        if (d < 2.2f && v > 0.12f && v < 0.85f) {
            const float k = Mathf::Clamp01(2.2f - d) * (1 - Mathf::Clamp01((v - 0.6f) / 0.25f));
            c = Color::Lerp(c, Color(0.75f, 0.85f, 1.0f, 1), k);
        }
        c.a = 1;
    });
    return img.ToTexture("ShowroomWall", TextureWrapMode::Repeat);
}
} // namespace

ModelPiece MakeShowroomFloor() {
    MeshBuilder b;
    const float r = kShowroomFloorRadius;
    // Fits the disc into the square picture, touching its sides, which is what keeps the painted
    // tiles one metre wide.
    auto uv = [&](Vector3 p) { return Vector2(p.x / (2 * r) + 0.5f, p.z / (2 * r) + 0.5f); };
    for (int i = 0; i < kRoundSides; ++i) {
        const float a0 = 2 * Mathf::PI * i / kRoundSides,
                    a1 = 2 * Mathf::PI * (i + 1) / kRoundSides;
        const Vector3 c(0, 0, 0), p0 = OnCircle(r, a0, 0), p1 = OnCircle(r, a1, 0);
        b.Triangle(c, p0, p1, Vector3(0, 1, 0), {uv(c), uv(p0), uv(p1)});
    }
    auto m = NewMaterial("ShowroomFloor", Color::white(), 0.55f);
    // Painted when first drawn, which a headless run never does.
    m->SetTexture("_MainTex", PixelImage::Later("ShowroomFloor", 512, 512, TextureWrapMode::Clamp,
                                                true, MakeFloorTexture));
    return {b.Build("ShowroomFloor"), {m}, false};
}

ModelPiece MakeTurntable() {
    MeshBuilder b(2);
    b.UseSubMesh(0);
    b.Cylinder(Vector3(0, 0, 0), Vector3(0, kTurntableHeight, 0), kTurntableRadius, kRoundSides);
    // The rim is an open band 6 cm outside the disc and only 3.6 cm high. The material list below
    // must follow the submesh order.
    b.UseSubMesh(1);
    b.Cylinder(Vector3(0, 0, 0), Vector3(0, kTurntableHeight * 0.6f, 0), kTurntableRadius + 0.06f,
               kRoundSides, true, false);
    auto top = NewMaterial("Turntable", Color(0.16f, 0.17f, 0.19f, 1), 0.8f);
    top->SetFloat("_Metallic", 0.4f);
    auto rim = NewMaterial("TurntableRim", Color(0.35f, 0.8f, 1.0f, 1), 0, "Unlit");
    return {b.Build("Turntable"), {top, rim}, false};
}

ModelPiece MakeShowroomWall() {
    MeshBuilder b;
    const float r = kShowroomFloorRadius, h = kShowroomWallHeight;
    for (int i = 0; i < kRoundSides; ++i) {
        const float a0 = 2 * Mathf::PI * i / kRoundSides,
                    a1 = 2 * Mathf::PI * (i + 1) / kRoundSides;
        // The picture goes round three times, 24 quads each. Ending on a whole number joins the
        // last quad to the first, and u above 1 needs the Repeat wrap.
        const float u0 = static_cast<float>(i) / kRoundSides * 3,
                    u1 = static_cast<float>(i + 1) / kRoundSides * 3;
        const Vector3 inward = -OnCircle(1, (a0 + a1) * 0.5f, 0);
        b.Quad({OnCircle(r, a0, 0), OnCircle(r, a1, 0), OnCircle(r, a1, h), OnCircle(r, a0, h)},
               inward, {Vector2(u0, 0), Vector2(u1, 0), Vector2(u1, 1), Vector2(u0, 1)});
    }
    auto m = NewMaterial("ShowroomWall", Color::white(), 0, "Unlit");
    m->SetTexture("_MainTex", PixelImage::Later("ShowroomWall", 512, 256, TextureWrapMode::Repeat,
                                                true, MakeWallTexture));
    return {b.Build("ShowroomWall"), {m}, false};
}

std::shared_ptr<Texture2D> MakePaintPaletteTexture(int width, int height) {
    PixelImage img(width, height, Color(1, 1, 1, 1));
    img.Each([&](int x, int y, Color& c) {
        const float hue = (x + 0.5f) / width, v = (y + 0.5f) / height;
        const Color pure = Hue(hue);
        // Bottom: deep shades down to near black; top: pastels up to nearly white.
        c = v < 0.5f ? Color::Lerp(Color(0.04f, 0.04f, 0.05f, 1), pure, v * 2)
                     : Color::Lerp(pure, Color::white(), (v - 0.5f) * 2 * 0.85f);
        c.a = 1;
    });
    auto tex = img.ToTexture("PaintPalette", TextureWrapMode::Clamp, false);
    return tex;
}

} // namespace Assets
