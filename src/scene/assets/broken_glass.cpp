/*
 * Draws cracks into a small image and returns it as a clamped texture. It paints a spot at the
 * impact, grows wandering chains of points outward from it, strokes them, then joins neighbouring
 * chains into rings. The chains are kept in angular order because the ring pass links each to the
 * next. One seeded generator feeds every step, so an added or removed draw changes all the cracks
 * after it.
 */
#include "scene/assets/broken_glass.hpp"

#include "scene/assets/pixel_image.hpp"

#include <cmath>
#include <random>
#include <vector>

namespace Assets {

std::shared_ptr<Texture2D> MakeBrokenGlassTexture() {
    constexpr int kWidth = 640, kHeight = 360;
    PixelImage img(kWidth, kHeight);
    const Vector2 impact(kWidth * 0.58f, kHeight * 0.56f);
    std::mt19937 random(1987); // the same cracks every time
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };

    // A milky bruise where the glass took the blow.
    img.Fill(Color(1, 1, 1, 0.35f), [&](Vector2 p) { return SdCircle(p, impact, 26); });

    // Radial cracks: each a chain of short strokes that wander a little and thin out.
    std::vector<std::vector<Vector2>> rays;
    constexpr int kRays = 17;
    for (int i = 0; i < kRays; ++i) {
        // The rays start about 21 degrees apart and shift by at most 0.3 of that gap, so
        // neighbours cannot swap places at the start.
        float angle = (i + uniform(-0.3f, 0.3f)) * 2.0f * Mathf::PI / kRays;
        const float length = uniform(220, 520);
        std::vector<Vector2> chain{impact};
        for (float run = 0; run < length;) {
            const float step = uniform(18, 40);
            angle += uniform(-0.18f, 0.18f);
            run += step;
            chain.push_back(chain.back() + Vector2(std::cos(angle), std::sin(angle)) * step);
        }
        rays.push_back(chain);
    }
    for (const auto& chain : rays)
        for (size_t k = 1; k < chain.size(); ++k) {
            // The first stroke has width 1.52. The floor of 0.45 takes over from the fifteenth,
            // where the formula would give 0.4.
            const float width = std::max(0.45f, 1.6f - 0.08f * static_cast<float>(k));
            const Vector2 a = chain[k - 1], b = chain[k];
            // The stroke's bounding box grows by 3 on each side, leaving room for its width.
            const Rect area(std::min(a.x, b.x) - 3, std::min(a.y, b.y) - 3,
                            std::fabs(a.x - b.x) + 6, std::fabs(a.y - b.y) + 6);
            img.Fill(Color(1, 1, 1, 0.9f), area,
                     [&](Vector2 p) { return SdSegment(p, a, b, width); });
        }

    // Rings: strokes between neighbouring cracks at a few distances from the impact.
    for (float ring : {34.0f, 70.0f, 125.0f}) {
        for (size_t i = 0; i < rays.size(); ++i) {
            const auto& here = rays[i];
            // The remainder joins the last crack to the first and so closes the ring.
            const auto& next = rays[(i + 1) % rays.size()];
            auto at = [&](const std::vector<Vector2>& chain) {
                for (const Vector2& p : chain)
                    if (glm::length(p - impact) >= ring) return p;
                return chain.back();
            };
            if (uniform(0, 1) < 0.25f) continue; // not every pane breaks through
            const Vector2 a = at(here), b = at(next);
            const Rect area(std::min(a.x, b.x) - 3, std::min(a.y, b.y) - 3,
                            std::fabs(a.x - b.x) + 6, std::fabs(a.y - b.y) + 6);
            img.Fill(Color(1, 1, 1, 0.75f), area,
                     [&](Vector2 p) { return SdSegment(p, a, b, 0.9f); });
        }
    }
    return img.ToTexture("BrokenGlass", TextureWrapMode::Clamp, false);
}

} // namespace Assets
