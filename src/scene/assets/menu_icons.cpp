/*
 * Paints the menu pictures pixel by pixel, the icons from signed distances in pixels: negative
 * inside a shape, positive outside. Shapes are joined with min, limited with max, and cut out by
 * max with the negated distance, so the order of these steps decides what a cut removes.
 * Coordinates start at the bottom left with y upward. MakeMenuIcons hands out one shared set whose
 * painters run on first draw, while MakeLandscapeTexture paints a new picture on each call, since
 * its colours come from the caller.
 */
#include "scene/assets/menu_icons.hpp"

#include "scene/assets/noise.hpp"
#include "scene/assets/pixel_image.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Assets {

namespace {
// Side of an icon in pixels. The shapes below are placed with plain numbers on this 128 grid, so
// changing the size alone would not scale them.
constexpr int kIcon = 128;
constexpr Color kWhite(1, 1, 1, 1);
const Vector2 kMid(kIcon * 0.5f);

template <class Sd> std::shared_ptr<Texture2D> Icon(const std::string& name, Sd&& distance) {
    PixelImage img(kIcon, kIcon);
    img.Fill(kWhite, distance);
    return img.ToTexture(name, TextureWrapMode::Clamp, false);
}

// The distance to the circle line, less half the stroke. Radius 22 with half width 7 covers 15 to
// 29 pixels from the centre.
float Ring(Vector2 p, Vector2 c, float radius, float halfWidth) {
    return std::fabs(glm::length(p - c) - radius) - halfWidth;
}

std::shared_ptr<Texture2D> MakeShade(const std::string& name, Color base) {
    PixelImage img(4, 64);
    img.Each([&](int, int y, Color& px) {
        const float t = (y + 0.5f) / 64.0f; // 0 at the bottom
        float v = 0.80f + 0.20f * t;
        // Three rows just below the top are lit, and the rows above them return to the gradient.
        // The factor exceeds 1, so the channels are capped: 0.93 * 1.08 would give 1.004.
        if (y >= 58 && y <= 60) v = 1.08f; // the lit top edge
        px = Color(std::min(1.0f, base.r * v), std::min(1.0f, base.g * v),
                   std::min(1.0f, base.b * v), 1);
    });
    return img.ToTexture(name, TextureWrapMode::Clamp, false);
}

std::shared_ptr<Texture2D> MakeGear() {
    return Icon("Gear", [](Vector2 p) {
        const Vector2 q = p - kMid;
        const float a = std::atan2(q.y, q.x);
        // Eight teeth on a wheel, with a hole.
        const float teeth = 6.0f * SmoothStep(0.35f, 0.65f, 0.5f + 0.5f * std::cos(8 * a));
        const float outer = glm::length(q) - (40 + teeth);
        return std::max(outer, -(glm::length(q) - 16));
    });
}

std::shared_ptr<Texture2D> MakePower() {
    return Icon("Power", [](Vector2 p) {
        const Vector2 q = p - kMid;
        // An open ring with a bar through its gap at the top.
        const float wedge = (0.6f - std::fabs(std::atan2(q.x, q.y))) * glm::length(q);
        const float ring = std::max(Ring(p, kMid, 38, 7), wedge);
        return std::min(ring, SdSegment(p, {64, 66}, {64, 108}, 7));
    });
}

std::shared_ptr<Texture2D> MakeGift() {
    return Icon("Gift", [](Vector2 p) {
        float box =
            std::min(SdRoundRect(p, {64, 46}, {36, 30}, 5), SdRoundRect(p, {64, 84}, {42, 10}, 4));
        // Ribbon gaps, then the bow.
        box = std::max(box, -SdRoundRect(p, {64, 60}, {5, 50}, 0));
        const float bow = std::min(Ring(p, {50, 102}, 10, 4), Ring(p, {78, 102}, 10, 4));
        return std::min(box, bow);
    });
}

std::shared_ptr<Texture2D> MakeLock() {
    return Icon("Lock", [](Vector2 p) {
        const float body = SdRoundRect(p, {64, 46}, {36, 30}, 8);
        const Vector2 q = p - Vector2(64, 80);
        // Above y = 80 the shackle is the upper half of a ring, and below it the left leg. The
        // legs stand at 64 - 22 and 64 + 22, the ring's radius, so they continue it. The keyhole
        // is taken out last, from the joined shape.
        const float shackle =
            q.y < 0 ? SdSegment(p, {42, 80}, {42, 60}, 7) : Ring(p, {64, 80}, 22, 7);
        const float right = SdSegment(p, {86, 80}, {86, 60}, 7);
        const float hole = SdCircle(p, {64, 50}, 7);
        return std::max(std::min({body, shackle, right}), -hole);
    });
}

std::shared_ptr<Texture2D> MakeMusic() {
    return Icon("Music", [](Vector2 p) {
        const float heads = std::min(SdCircle(p, {40, 34}, 14), SdCircle(p, {90, 44}, 14));
        // Each stem stands 12 pixels right of its head's centre and starts inside the head. The
        // second note sits 10 higher throughout, which slants the beam.
        const float stems =
            std::min(SdSegment(p, {52, 36}, {52, 104}, 5), SdSegment(p, {102, 46}, {102, 114}, 5));
        const float beam = SdSegment(p, {52, 104}, {102, 114}, 8);
        return std::min({heads, stems, beam});
    });
}

std::shared_ptr<Texture2D> MakeSpeaker() {
    return Icon("Speaker", [](Vector2 p) {
        const std::vector<Vector2> cone = {{18, 50},  {42, 50}, {70, 26},
                                           {70, 102}, {42, 78}, {18, 78}};
        // Subtracting 2 grows the outline by that much and rounds its corners.
        float d = SdPolygon(p, cone) - 2;
        for (float r : {22.0f, 38.0f}) {
            const Vector2 q = p - Vector2(70, 64);
            const float arc = std::fabs(glm::length(q) - r) - 5;
            // Keeps only the part of each sound wave within 0.7 radians of the rightward
            // direction, seen from the middle of the cone's mouth.
            const float wedge = std::fabs(std::atan2(q.y, q.x)) - 0.7f;
            d = std::min(d, std::max(arc, wedge * glm::length(q)));
        }
        return d;
    });
}

std::shared_ptr<Texture2D> MakeCoin() {
    // Painted in layers instead of through Icon because it needs two shades. The later fills lie
    // over the disc, and their grey stays darker than the white under a multiplying tint.
    PixelImage img(kIcon, kIcon);
    img.Fill(Color(1, 1, 1, 1), [](Vector2 p) { return SdCircle(p, kMid, 54); });
    // A darker inner ring and a dollar bar read as a coin even tinted gold.
    img.Fill(Color(0.72f, 0.72f, 0.72f, 1), [](Vector2 p) { return Ring(p, kMid, 42, 4); });
    img.Fill(Color(0.72f, 0.72f, 0.72f, 1), [](Vector2 p) {
        return std::min({SdSegment(p, {64, 34}, {64, 94}, 5), Ring(p, {64, 74}, 14, 5) + 0,
                         Ring(p, {64, 52}, 14, 5)});
    });
    return img.ToTexture("Coin", TextureWrapMode::Clamp, false);
}

std::shared_ptr<Texture2D> MakePlay() {
    return Icon("Play", [](Vector2 p) {
        return SdPolygon(p, {{38, 20}, {106, 64}, {38, 108}}) - 4;
    });
}

std::shared_ptr<Texture2D> MakeStar() {
    return Icon("Star", [](Vector2 p) {
        std::vector<Vector2> pts;
        for (int i = 0; i < 10; ++i) {
            // Ten corners, 36 degrees apart, alternate between the long and short radius. The
            // first points straight up, at (64, 120).
            const float a = Mathf::PI * 0.5f + i * Mathf::PI / 5;
            const float r = i % 2 == 0 ? 56.0f : 23.0f;
            pts.push_back(kMid + Vector2(std::cos(a), std::sin(a)) * r);
        }
        return SdPolygon(p, pts) - 2;
    });
}

std::shared_ptr<Texture2D> MakeShield() {
    return Icon("Shield", [](Vector2 p) {
        const float outline =
            SdPolygon(p, {{64, 116}, {108, 98}, {104, 52}, {64, 12}, {24, 52}, {20, 98}});
        const float tick =
            std::min(SdSegment(p, {44, 66}, {58, 52}, 7), SdSegment(p, {58, 52}, {86, 84}, 7));
        // The tick is a hole in the shield, so what lies behind the icon shows through it.
        return std::max(outline, -tick);
    });
}

std::shared_ptr<Texture2D> MakeCheck() {
    return Icon("Check", [](Vector2 p) {
        return std::min(SdSegment(p, {28, 66}, {52, 40}, 11),
                        SdSegment(p, {52, 40}, {102, 92}, 11));
    });
}

std::shared_ptr<Texture2D> MakeRoad(bool twoWay) {
    return Icon(twoWay ? "TwoWay" : "OneWay", [twoWay](Vector2 p) {
        // An arrow from y0 to its tip at y1. The sign s turns the barbs back from the tip:
        // pointing up they end at 106 - 22 = 84, pointing down at 22 + 22 = 44.
        auto arrow = [&](float x, bool up) {
            const float y0 = up ? 22.0f : 106.0f, y1 = up ? 106.0f : 22.0f, s = up ? -1.0f : 1.0f;
            return std::min({SdSegment(p, {x, y0}, {x, y1}, 7),
                             SdSegment(p, {x, y1}, {x - 20, y1 + s * 22}, 7),
                             SdSegment(p, {x, y1}, {x + 20, y1 + s * 22}, 7)});
        };
        return twoWay ? std::min(arrow(38, true), arrow(90, false))
                      : std::min(arrow(38, true), arrow(90, true));
    });
}
} // namespace

MenuIcons MakeMenuIcons() {
    // Painted once per process, when first drawn: pictures never change once made, so every
    // scene shares them, and a headless run never draws them.
    static const MenuIcons icons = [] {
        // The size given here repeats the one the painter uses, so both must change together.
        auto later = [](const char* name, int w, int h,
                        std::function<std::shared_ptr<Texture2D>()> f) {
            return PixelImage::Later(name, w, h, TextureWrapMode::Clamp, false, std::move(f));
        };
        auto icon = [&](const char* name, std::function<std::shared_ptr<Texture2D>()> f) {
            return later(name, kIcon, kIcon, std::move(f));
        };
        MenuIcons m;
        m.shade =
            later("Shade", 4, 64, [] { return MakeShade("Shade", Color(0.93f, 0.93f, 0.93f, 1)); });
        m.switchShade = later("SwitchShade", 4, 64, [] {
            return MakeShade("SwitchShade", Color(0.2f, 0.56f, 0.92f, 1));
        });
        m.gear = icon("Gear", MakeGear);
        m.power = icon("Power", MakePower);
        m.gift = icon("Gift", MakeGift);
        m.lock = icon("Lock", MakeLock);
        m.music = icon("Music", MakeMusic);
        m.speaker = icon("Speaker", MakeSpeaker);
        m.coin = icon("Coin", MakeCoin);
        m.play = icon("Play", MakePlay);
        m.star = icon("Star", MakeStar);
        m.shield = icon("Shield", MakeShield);
        m.check = icon("Check", MakeCheck);
        m.road = icon("OneWay", [] { return MakeRoad(false); });
        m.twoWay = icon("TwoWay", [] { return MakeRoad(true); });
        return m;
    }();
    return icons;
}

std::shared_ptr<Texture2D> MakeLandscapeTexture(Color sky, Color hills, Color ground) {
    constexpr int kW = 160, kH = 200;
    constexpr float kHorizon = 110;
    PixelImage img(kW, kH, sky);
    img.Each([&](int x, int y, Color& px) {
        const float fy = y + 0.5f, fx = x + 0.5f;
        if (fy > kHorizon) {
            // The sky pales toward the horizon; hills rise on it.
            const float t = (fy - kHorizon) / (kH - kHorizon);
            const float pale = 0.5f * (1 - t);
            px = Color(sky.r + (1 - sky.r) * pale, sky.g + (1 - sky.g) * pale,
                       sky.b + (1 - sky.b) * pale, 1);
            // Two waves of different length keep the hills from looking regular. The crest never
            // rises above 110 + 14 + 16 = 140.
            const float hill = kHorizon + 14 + 10 * std::sin(fx * 0.06f) + 6 * std::sin(fx * 0.17f);
            if (fy < hill) px = hills;
            return;
        }
        // Ground darkens toward the viewer; the road narrows to the horizon.
        const float near = 1 - fy / kHorizon;
        const float shade = 1 - 0.2f * near;
        px = Color(ground.r * shade, ground.g * shade, ground.b * shade, 1);
        const float half = 6 + 64 * near;
        const float off = std::fabs(fx - kW * 0.5f);
        if (off < half) {
            px = Color(0.24f, 0.25f, 0.28f, 1);
            // The square root stretches the dashes toward the viewer. Their ends fall at near = (n
            // / 14) squared, so the first dash is under a pixel tall and the nearest about 14.
            const bool dash = std::fmod(std::sqrt(near) * 14.0f, 2.0f) < 1.0f;
            if (dash && off < 1.0f + 3.0f * near) px = Color(0.95f, 0.95f, 0.9f, 1);
        }
    });
    return img.ToTexture("Landscape", TextureWrapMode::Clamp, false);
}

} // namespace Assets
