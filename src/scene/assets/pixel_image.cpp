/*
 * Composites colours into a float RGBA buffer, converts the result to 8-bit textures and measures
 * signed distances to simple shapes. A painter turns a distance into coverage and hands it to
 * Blend; ToTexture then runs the buffer through PutPixel into a BlankTexture and applies it once.
 * Later sets up the same kind of texture but holds back the painting until the pixels are wanted.
 * The distance functions keep no state and know nothing of the image.
 */
#include "scene/assets/pixel_image.hpp"

#include <cmath>
#include <cstdint>

namespace Assets {

// Sizes below 1 are raised to 1. The buffer is sized from the clamped members, so they must stay
// declared before m_pixels.
PixelImage::PixelImage(int width, int height, Color fill)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)),
      m_pixels(static_cast<size_t>(m_width * m_height), fill) {}

void PixelImage::Blend(int x, int y, const Color& c, float coverage) {
    const float a = Mathf::Clamp01(coverage) * c.a;
    if (a <= 0) return;
    Color& d = At(x, y);
    // Half-opaque paint over a half-opaque pixel gives outA 0.75 and keep 0.25 / 0.75, so a third
    // of the old colour stays.
    const float outA = a + d.a * (1 - a);
    // Colour follows the painted shape where the pixel was empty, so edges stay clean.
    const float keep = outA > 0 ? d.a * (1 - a) / outA : 0;
    d.r = c.r * (1 - keep) + d.r * keep;
    d.g = c.g * (1 - keep) + d.g * keep;
    d.b = c.b * (1 - keep) + d.b * keep;
    d.a = outA;
}

std::shared_ptr<Texture2D> PixelImage::BlankTexture(const std::string& name, int width, int height,
                                                    TextureWrapMode wrap, bool mipChain) {
    auto tex = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, mipChain);
    tex->setName(name);
    tex->setWrapMode(wrap);
    tex->setFilterMode(mipChain ? FilterMode::Trilinear : FilterMode::Bilinear);
    return tex;
}

std::shared_ptr<Texture2D> PixelImage::Later(const std::string& name, int width, int height,
                                             TextureWrapMode wrap, bool mipChain,
                                             std::function<std::shared_ptr<Texture2D>()> make) {
    auto tex = Texture2D::Deferred(
        width, height, TextureFormat::RGBA32, mipChain, [make = std::move(make)](Texture2D& t) {
            const std::shared_ptr<Texture2D> made = make();
            // A null result, or one of another size or format, is not copied, since its bytes
            // would not fit this layout; Apply still runs.
            if (made && made->width() == t.width() && made->height() == t.height() &&
                made->format() == t.format())
                t.rawData() = made->rawData();
            t.Apply();
        });
    tex->setName(name);
    tex->setWrapMode(wrap);
    tex->setFilterMode(mipChain ? FilterMode::Trilinear : FilterMode::Bilinear);
    return tex;
}

void PixelImage::PutPixel(Texture2D& texture, int x, int y, const Color& c) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
    };
    std::uint8_t* p = texture.rawData().data() + (static_cast<size_t>(y) * texture.width() + x) * 4;
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
}

std::shared_ptr<Texture2D> PixelImage::ToTexture(const std::string& name, TextureWrapMode wrap,
                                                 bool mipChain) const {
    auto tex = BlankTexture(name, m_width, m_height, wrap, mipChain);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            PutPixel(*tex, x, y, At(x, y));
    tex->Apply();
    return tex;
}

float SdCircle(Vector2 p, Vector2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float SdSegment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    const Vector2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    // Clamping keeps the nearest point between the ends; a zero-length segment takes h = 0 and
    // becomes a disc around a.
    const float h = len2 > 0 ? Mathf::Clamp01(glm::dot(pa, ba) / len2) : 0.0f;
    return glm::length(pa - ba * h) - halfWidth;
}

float SdRoundRect(Vector2 p, Vector2 centre, Vector2 halfSize, float cornerRadius) {
    const Vector2 q = glm::abs(p - centre) - halfSize + Vector2(cornerRadius);
    // Outside the box shrunk by the corner radius the first term gives the distance to it; inside,
    // that term is 0 and the second gives the negative depth.
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
}

float SdPolygon(Vector2 p, const std::vector<Vector2>& v) {
    if (v.size() < 3) return 1e9f;
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        // Vector from the nearest point on this edge to p. Neighbouring corners must differ, as
        // the edge's squared length is the divisor.
        const Vector2 b = w - e * Mathf::Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        // Crossing test for inside or outside.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

} // namespace Assets
