/*
 * Stores pixels on the CPU as 8-bit channels, converts them to and from float colours, samples
 * them and copies them out of render targets. The pixel accessors call Paint before they touch
 * m_data, so a deferred texture gets its buffer on first use. Writing texels in a Texture2D leaves
 * its version alone until Apply, whereas RenderTexture's Fill bumps its own at once. Read-back
 * takes its content from the current renderer, or from the CPU colour buffer when none is set,
 * then clips it against both textures.
 */
#include "platform/render/texture.hpp"

#include "platform/render/renderer.hpp"

#include <algorithm>
#include <cmath>

namespace {
// Rounds half away from zero, as lround does, without its call: the pixel loops spend most of
// their time here.
std::uint8_t ToByte(float v) {
    const float x = Mathf::Clamp01(v) * 255.0f;
    // Written as a negated comparison because every comparison with NaN is false; converting NaN
    // to int would be undefined.
    if (!(x >= 0)) return 0; // NaN
    // 0.5 scales to 127.5: whole is 127, the remainder 0.5 rounds up, and 128 is stored.
    const int whole = static_cast<int>(x);
    return static_cast<std::uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}
// ToByte undoes this exactly for all 256 values, which is why ReadPixels may copy bytes without
// going through colours.
float FromByte(std::uint8_t b) {
    return static_cast<float>(b) / 255.0f;
}
int PositiveMod(int v, int n) {
    // The remainder takes the sign of v, so -1 % 4 is -1 and needs n added to become 3.
    int r = v % n;
    return r < 0 ? r + n : r;
}
std::weak_ptr<RenderTexture> g_activeTarget;
} // namespace

// ---- Texture ----

Texture::Texture(int width, int height)
    : m_width(std::max(1, width)), m_height(std::max(1, height)) {}

Texture::~Texture() = default;

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(width, height), m_format(format), m_mipChain(mipChain),
      m_data(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) *
                 static_cast<std::size_t>(bytesPerPixel()),
             0) {}

std::shared_ptr<Texture2D> Texture2D::Deferred(int width, int height, TextureFormat format,
                                               bool mipChain,
                                               std::function<void(Texture2D&)> paint) {
    // Built at 1x1 so the full-size buffer is not allocated here. The real size is filled in
    // below, and a set m_paint marks the pixels as still missing.
    auto tex = std::make_shared<Texture2D>(1, 1, format, mipChain);
    tex->m_width = std::max(1, width);
    tex->m_height = std::max(1, height);
    tex->m_data.clear();
    tex->m_data.shrink_to_fit();
    tex->m_paint = std::move(paint);
    return tex;
}

void Texture2D::PaintNow() const {
    // Taken out first: the painter writes through the same accessors that brought it here.
    auto paint = std::move(m_paint);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. From here
    // painted() is true and the painter's own accessor calls do not recurse.
    m_paint = nullptr;
    m_data.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) *
                      static_cast<std::size_t>(bytesPerPixel()),
                  0);
    // A const read can be what triggers the painting, but the painter takes a writable texture.
    paint(const_cast<Texture2D&>(*this));
}

std::shared_ptr<Texture2D> Texture2D::LoadFromRGBA(int width, int height,
                                                   std::span<const std::uint8_t> rgba,
                                                   bool topRowFirst, bool mipChain) {
    if (width <= 0 || height <= 0) return nullptr;
    std::size_t row = static_cast<std::size_t>(width) * 4;
    // Counts the whole rows present, by division so that no product can overflow. A 2x2 image has
    // 8-byte rows: 15 bytes give 1 row and are refused, 16 give 2. Extra bytes are ignored.
    if (rgba.size() / row < static_cast<std::size_t>(height)) return nullptr;
    auto tex = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, mipChain);
    for (int y = 0; y < height; ++y) {
        // With height 3 and the top row first, destination row 0 takes source row 2.
        int srcRow = topRowFirst ? height - 1 - y : y;
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(srcRow * row), row,
                    tex->m_data.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    tex->Apply();
    return tex;
}

// For width 4, x = 4 becomes 0 under Repeat and 3 under Clamp.
int Texture2D::WrapX(int x) const {
    return wrapMode() == TextureWrapMode::Repeat ? PositiveMod(x, m_width)
                                                 : Mathf::Clamp(x, 0, m_width - 1);
}

int Texture2D::WrapY(int y) const {
    return wrapMode() == TextureWrapMode::Repeat ? PositiveMod(y, m_height)
                                                 : Mathf::Clamp(y, 0, m_height - 1);
}

// Does no range check: callers wrap or test the coordinates first. In an RGB24 texture 4 wide, (2,
// 1) gives (4 + 2) * 3 = 18.
std::size_t Texture2D::Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
            static_cast<std::size_t>(x)) *
           static_cast<std::size_t>(bytesPerPixel());
}

Color Texture2D::GetPixel(int x, int y) const {
    Paint();
    const std::uint8_t* p = m_data.data() + Offset(WrapX(x), WrapY(y));
    float a = m_format == TextureFormat::RGBA32 ? FromByte(p[3]) : 1.0f;
    return {FromByte(p[0]), FromByte(p[1]), FromByte(p[2]), a};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    // Tested before Paint, so an ignored write does not set off a deferred painting.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    Paint();
    std::uint8_t* p = m_data.data() + Offset(x, y);
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    if (m_format == TextureFormat::RGBA32) p[3] = ToByte(c.a);
}

std::vector<Color> Texture2D::GetPixels() const {
    Paint();
    const std::size_t n = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    std::vector<Color> out(n);
    const std::uint8_t* p = m_data.data();
    const bool alpha = m_format == TextureFormat::RGBA32;
    const std::size_t step = static_cast<std::size_t>(bytesPerPixel());
    for (std::size_t i = 0; i < n; ++i, p += step)
        out[i] = {FromByte(p[0]), FromByte(p[1]), FromByte(p[2]), alpha ? FromByte(p[3]) : 1.0f};
    return out;
}

bool Texture2D::SetPixels(const std::vector<Color>& pixels) {
    const std::size_t n = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    // Refused before Paint, so a wrong size leaves a deferred texture unpainted.
    if (pixels.size() != n) return false;
    Paint();
    std::uint8_t* p = m_data.data();
    const bool alpha = m_format == TextureFormat::RGBA32;
    const std::size_t step = static_cast<std::size_t>(bytesPerPixel());
    for (std::size_t i = 0; i < n; ++i, p += step) {
        const Color& c = pixels[i];
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        if (alpha) p[3] = ToByte(c.a);
    }
    return true;
}

void Texture2D::Fill(const Color& c) {
    Paint();
    // For RGB24 only the first three of these bytes are copied per texel.
    const std::uint8_t bytes[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    const std::size_t step = static_cast<std::size_t>(bytesPerPixel());
    for (std::size_t at = 0; at + step <= m_data.size(); at += step)
        std::copy_n(bytes, step, m_data.begin() + static_cast<std::ptrdiff_t>(at));
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Neither NaN nor infinity has a texel, and converting them to int below would be undefined.
    if (!std::isfinite(u) || !std::isfinite(v)) return GetPixel(0, 0);
    // The half shifts from texel edges to centres: with width 4, u = 0.5 gives 1.5, an even blend
    // of texels 1 and 2, and u = 0 gives -0.5, a blend of texels -1 and 0.
    float fx = u * static_cast<float>(m_width) - 0.5f;
    float fy = v * static_cast<float>(m_height) - 0.5f;
    float flx = std::floor(fx), fly = std::floor(fy);
    float tx = fx - flx, ty = fy - fly;
    // Reduce before converting so that huge coordinates cannot overflow the int.
    bool clamp = wrapMode() == TextureWrapMode::Clamp;
    auto cell = [clamp](float f, int n) {
        float fn = static_cast<float>(n);
        // Clamp keeps one step outside on each side, so both neighbours of a far coordinate land
        // on the same edge texel. The fmod result may be negative; GetPixel wraps it.
        return static_cast<int>(clamp ? Mathf::Clamp(f, -1.0f, fn) : std::fmod(f, fn));
    };
    int x0 = cell(flx, m_width), y0 = cell(fly, m_height);
    Color c00 = GetPixel(x0, y0), c10 = GetPixel(x0 + 1, y0);
    Color c01 = GetPixel(x0, y0 + 1), c11 = GetPixel(x0 + 1, y0 + 1);
    auto lerp = [](const Color& a, const Color& b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t};
    };
    return lerp(lerp(c00, c10, tx), lerp(c01, c11, tx), ty);
}

void Texture2D::ReadPixels(const RenderTexture& src, const Rect& source, int destX, int destY) {
    // Given the source's size so that ReadBack can deliver all of it.
    Texture2D content(src.width(), src.height(), TextureFormat::RGBA32, false);
    if (IRenderer* r = Renderers::Current())
        r->ReadBack(src, content);
    else
        content = src.colorBuffer();

    int sx = Mathf::RoundToInt(source.x), sy = Mathf::RoundToInt(source.y);
    int w = Mathf::RoundToInt(source.width), h = Mathf::RoundToInt(source.height);
    // The columns that lie inside both textures; bytes are copied as they are, which is what
    // reading each texel as a colour and writing it back gives.
    const int x0 = std::max({0, -sx, -destX});
    // Columns x0 up to, not including, x1 count from the rectangle's left edge. With sx = -2,
    // destX = 0, w = 10, a source 8 wide and this texture 5 wide, x0 is 2 and x1 is min(10, 10, 5)
    // = 5, so three columns are copied.
    const int x1 = std::min({w, content.width() - sx, m_width - destX});
    if (x1 <= x0) return;
    // Must come before m_data.data() is taken, since a deferred texture has no buffer until then.
    Paint();
    const std::size_t bpp = static_cast<std::size_t>(bytesPerPixel());
    const std::uint8_t* in = content.rawData().data();
    for (int y = 0; y < h; ++y) {
        int from = sy + y, to = destY + y;
        if (from < 0 || from >= content.height() || to < 0 || to >= m_height) continue;
        // From here src is the row pointer and hides the render texture parameter.
        const std::uint8_t* src = in + content.Offset(sx + x0, from);
        std::uint8_t* dst = m_data.data() + Offset(destX + x0, to);
        if (bpp == 4) {
            std::copy_n(src, static_cast<std::size_t>(x1 - x0) * 4, dst);
        } else {
            // The source always has four bytes per texel; an RGB24 destination takes three and
            // skips the alpha.
            for (int x = x0; x < x1; ++x, src += 4, dst += bpp)
                std::copy_n(src, bpp, dst);
        }
    }
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    // The shared pointer keeps the target alive during the copy.
    if (auto rt = RenderTexture::active()) ReadPixels(*rt, source, destX, destY);
}

// ---- RenderTexture ----

RenderTexture::RenderTexture(int width, int height, int depth)
    : Texture(width, height), m_depth(depth), m_color(width, height, TextureFormat::RGBA32, false) {
}

void RenderTexture::Fill(const Color& c) {
    m_color.Fill(c);
    BumpVersion();
}

void RenderTexture::Fill(const Color& c, const Rect& area) {
    // Rounds both edges rather than the width, so areas sharing an edge value meet without gap or
    // overlap: x = 0.4 and width = 1.2 cover columns 0 and 1. An area that is empty after clipping
    // writes nothing but still bumps the version.
    int x0 = std::max(0, Mathf::RoundToInt(area.x));
    int y0 = std::max(0, Mathf::RoundToInt(area.y));
    int x1 = std::min(m_width, Mathf::RoundToInt(area.x + area.width));
    int y1 = std::min(m_height, Mathf::RoundToInt(area.y + area.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            m_color.SetPixel(x, y, c);
    BumpVersion();
}

std::shared_ptr<Texture2D> RenderTexture::ToTexture2D(TextureFormat format) const {
    auto tex = std::make_shared<Texture2D>(m_width, m_height, format, false);
    tex->ReadPixels(*this, Rect(0, 0, static_cast<float>(m_width), static_cast<float>(m_height)), 0,
                    0);
    tex->Apply();
    return tex;
}

std::shared_ptr<RenderTexture> RenderTexture::active() {
    return g_activeTarget.lock();
}

void RenderTexture::setActive(const std::shared_ptr<RenderTexture>& rt) {
    g_activeTarget = rt;
}
