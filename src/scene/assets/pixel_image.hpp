// A float RGBA image to paint generated textures on, with antialiased shapes from signed
// distances. Pixel (0, 0) is the bottom left, as in textures.
#pragma once

#include "platform/math.hpp"
#include "platform/render/texture.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Assets {

class PixelImage {
public:
    // Transparent pixels keep `fill`'s colour so filtering never darkens shape edges.
    PixelImage(int width, int height, Color fill = Color(1, 1, 1, 0));

    int width() const { return m_width; }
    int height() const { return m_height; }
    Color& At(int x, int y) { return m_pixels[static_cast<size_t>(y * m_width + x)]; }
    const Color& At(int x, int y) const { return m_pixels[static_cast<size_t>(y * m_width + x)]; }

    // Paints `c` over the pixel with `coverage` (0..1) times its alpha.
    void Blend(int x, int y, const Color& c, float coverage);
    // Calls paint(x, y, pixel) for every pixel.
    template <class F> void Each(F&& paint) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                paint(x, y, At(x, y));
    }
    // Paints a shape given by its signed distance in pixels (negative inside) at pixel centres.
    template <class Sd> void Fill(const Color& c, Sd&& distance) {
        Fill(c, Rect(0, 0, static_cast<float>(m_width), static_cast<float>(m_height)), distance);
    }
    // The same, looking only at the pixels inside `area` (the shape must lie within it).
    template <class Sd> void Fill(const Color& c, const Rect& area, Sd&& distance) {
        const int x0 = std::max(0, static_cast<int>(area.xMin()) - 1);
        const int y0 = std::max(0, static_cast<int>(area.yMin()) - 1);
        const int x1 = std::min(m_width, static_cast<int>(area.xMax()) + 2);
        const int y1 = std::min(m_height, static_cast<int>(area.yMax()) + 2);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Blend(x, y, c, Coverage(distance(Vector2(x + 0.5f, y + 0.5f))));
    }

    std::shared_ptr<Texture2D> ToTexture(const std::string& name, TextureWrapMode wrap,
                                         bool mipChain = true) const;
    // An empty texture set up as ToTexture sets its own, for pictures painted straight into
    // their bytes (with PutPixel) because they are too large to hold as floats first.
    static std::shared_ptr<Texture2D> BlankTexture(const std::string& name, int width, int height,
                                                   TextureWrapMode wrap, bool mipChain);
    // A texture set up as BlankTexture sets one, painted by `make` only when something first
    // touches its pixels (see Texture2D::Deferred). `make` gives a texture of that size.
    static std::shared_ptr<Texture2D> Later(const std::string& name, int width, int height,
                                            TextureWrapMode wrap, bool mipChain,
                                            std::function<std::shared_ptr<Texture2D>()> make);
    // Writes a colour into an RGBA texture's bytes, rounded as ToTexture rounds.
    static void PutPixel(Texture2D& texture, int x, int y, const Color& c);

    // Share of a pixel a shape covers, from its signed distance to the pixel centre.
    static float Coverage(float distance) { return Mathf::Clamp01(0.5f - distance); }

private:
    int m_width;
    int m_height;
    std::vector<Color> m_pixels;
};

// Signed distances (negative inside), in the units of the points given.
float SdCircle(Vector2 p, Vector2 centre, float radius);
// A stroke of half width `halfWidth` from a to b with round ends.
float SdSegment(Vector2 p, Vector2 a, Vector2 b, float halfWidth);
float SdRoundRect(Vector2 p, Vector2 centre, Vector2 halfSize, float cornerRadius);
// Any simple polygon, corners in order.
float SdPolygon(Vector2 p, const std::vector<Vector2>& corners);

} // namespace Assets
