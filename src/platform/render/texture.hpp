// Textures on the CPU side: pixels the game reads, writes and samples, and camera targets.
//
// Pixel (0, 0) is the bottom-left texel and rows run upward, as in the engine's texture space
// (u, v) = (0, 0) at the bottom left. The raw bytes are stored in that order too, bottom row
// first, which is what a GL upload expects.
#pragma once

#include "platform/math.hpp"
#include "platform/render/version_counter.hpp"
#include "platform/scene/object.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

enum class TextureFormat { RGB24 = 0, RGBA32 = 1 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class RenderTexture;

class Texture : public Object {
public:
    ~Texture() override;

    int width() const { return m_width; }
    int height() const { return m_height; }

    FilterMode filterMode() const { return m_filterMode; }
    void setFilterMode(FilterMode m) { m_filterMode = m; }
    TextureWrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(TextureWrapMode m) { m_wrapMode = m; }

    // Changes whenever the content a GPU copy would hold changes. Values are unique across
    // all textures and materials, so (address, version) never repeats even if an address is
    // reused.
    std::uint64_t version() const { return m_version.value(); }

protected:
    Texture(int width, int height);
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;
    void BumpVersion() { m_version.Bump(); }

    int m_width;
    int m_height;

private:
    FilterMode m_filterMode = FilterMode::Bilinear;
    TextureWrapMode m_wrapMode = TextureWrapMode::Repeat;
    VersionStamp m_version;
};

class Texture2D : public Texture {
public:
    // A texture is at least 1x1: smaller sizes are raised to 1. New pixels are transparent
    // black (RGB24 reads them as opaque black).
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32,
              bool mipChain = true);
    Texture2D(const Texture2D&) = default;
    Texture2D& operator=(const Texture2D&) = default;

    // From tightly packed 8-bit RGBA. Null when the sizes are not positive or the data is too
    // short. Images decoded from files usually come top row first: say so with topRowFirst.
    static std::shared_ptr<Texture2D> LoadFromRGBA(int width, int height,
                                                   std::span<const std::uint8_t> rgba,
                                                   bool topRowFirst = false, bool mipChain = true);
    // A texture painted the first time anything reads, writes or uploads its pixels: what a
    // headless run never shows then costs nothing, and an environment's pictures wait until it
    // is chosen. `paint` gets the texture blank and applies it. A copy made before the painting
    // paints itself the same way.
    static std::shared_ptr<Texture2D> Deferred(int width, int height, TextureFormat format,
                                               bool mipChain,
                                               std::function<void(Texture2D&)> paint);
    // Whether its pixels exist yet.
    bool painted() const { return !m_paint; }

    TextureFormat format() const { return m_format; }
    bool mipChain() const { return m_mipChain; }
    int bytesPerPixel() const { return m_format == TextureFormat::RGB24 ? 3 : 4; }

    // Coordinates outside the texture repeat or clamp, as the wrap mode says.
    Color GetPixel(int x, int y) const;
    // Outside the texture: ignored. Channels are clamped to 0..1 and stored in 8 bits.
    void SetPixel(int x, int y, const Color& c);
    // Row by row from the bottom, width() * height() entries.
    std::vector<Color> GetPixels() const;
    // Needs width() * height() entries; returns false and changes nothing otherwise.
    bool SetPixels(const std::vector<Color>& pixels);
    void Fill(const Color& c);

    // Bilinear sample at (u, v) in 0..1 across the whole texture. Texel centres lie at
    // ((x + 0.5) / width, (y + 0.5) / height); beyond them the wrap mode decides the
    // neighbours, so Clamp holds the edge colour and Repeat blends with the opposite edge.
    Color GetPixelBilinear(float u, float v) const;

    // Copies the rectangle `source` (pixels, bottom-left origin) of a render texture's content
    // into this texture with its bottom-left corner at (destX, destY). Parts falling outside
    // either texture are skipped. Call Apply afterwards, as for SetPixel.
    void ReadPixels(const RenderTexture& src, const Rect& source, int destX, int destY);
    // The same from the active render target; does nothing when the screen is active.
    void ReadPixels(const Rect& source, int destX, int destY);

    // Marks the pixels as changed for the GPU copy.
    void Apply() { BumpVersion(); }

    // Raw bytes, bottom row first, bytesPerPixel() per texel, no padding.
    const std::vector<std::uint8_t>& rawData() const {
        Paint();
        return m_data;
    }
    std::vector<std::uint8_t>& rawData() {
        Paint();
        return m_data;
    }

private:
    void Paint() const {
        if (m_paint) PaintNow();
    }
    void PaintNow() const;
    std::size_t Offset(int x, int y) const;
    int WrapX(int x) const;
    int WrapY(int y) const;

    TextureFormat m_format;
    bool m_mipChain;
    // Both change, once, when a deferred texture is first touched.
    mutable std::vector<std::uint8_t> m_data;
    mutable std::function<void(Texture2D&)> m_paint;
};

// A camera target. The GPU backend draws into its own copy; the CPU colour buffer here is
// what the headless renderer fills and what a read-back lands in.
class RenderTexture : public Texture {
public:
    // At least 1x1. depth is the depth buffer's bits (0, 16 or 24).
    RenderTexture(int width, int height, int depth = 24);

    int depth() const { return m_depth; }

    Texture2D& colorBuffer() { return m_color; }
    const Texture2D& colorBuffer() const { return m_color; }
    // Fills the CPU colour buffer, or the part inside `area` (pixels).
    void Fill(const Color& c);
    void Fill(const Color& c, const Rect& area);

    // Its whole content read into a new texture (through the current renderer when there is
    // one), applied and without mipmaps. Every call makes a new texture.
    std::shared_ptr<Texture2D> ToTexture2D(TextureFormat format = TextureFormat::RGB24) const;

    // The render target that ReadPixels without a source reads; null is the screen. Held
    // weakly: a freed render texture leaves the screen active.
    static std::shared_ptr<RenderTexture> active();
    static void setActive(const std::shared_ptr<RenderTexture>& rt);

private:
    int m_depth;
    Texture2D m_color;
};
