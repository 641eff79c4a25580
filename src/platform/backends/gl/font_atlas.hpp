// Interface text: TTF faces rasterised with stb_truetype at the pixel size each text is shown,
// packed into one glyph atlas, and laid out into glyph quads.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class FontFace {
public:
    // Null with a reason when the file is missing or not a font.
    static std::unique_ptr<FontFace> Load(const std::string& path, std::string* error = nullptr);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    struct VMetrics {
        float ascent, descent, lineGap; // pixels; descent is negative
    };
    // Metrics at an em size of `pixelSize` pixels (what a text's font size means).
    VMetrics Metrics(float pixelSize) const;
    int GlyphIndex(std::uint32_t codepoint) const;
    float Advance(int glyph, float pixelSize) const;
    float Kerning(int glyph, int next, float pixelSize) const;
    // Pixel box of the glyph relative to its origin on the baseline, y down.
    void Box(int glyph, float pixelSize, int& x0, int& y0, int& x1, int& y1) const;
    void Rasterise(int glyph, float pixelSize, std::uint8_t* out, int w, int h, int stride) const;

private:
    FontFace() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Where a glyph sits in the atlas and how it hangs from the pen position (pixels, y down).
struct AtlasGlyph {
    int x = 0, y = 0, w = 0, h = 0;
    int xoff = 0, yoff = 0;
    float advance = 0;
};

// One 8-bit coverage texture shared by every face and size; glyphs are added on first use.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 2048);
    int size() const { return m_size; }
    // The glyph at that pixel size, rasterised on demand; null when the atlas is full (it is then
    // cleared at the next BeginFrame, so the glyph appears a frame later).
    const AtlasGlyph* Get(const FontFace& face, int glyph, int pixelSize);
    // Clears the atlas if it overflowed in the last frame.
    void BeginFrame();

    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    // Rows changed since the last upload, [dirtyBegin, dirtyEnd); empty when nothing changed.
    int dirtyBegin() const { return m_dirtyBegin; }
    int dirtyEnd() const { return m_dirtyEnd; }
    void MarkUploaded() { m_dirtyBegin = m_dirtyEnd = 0; }
    bool overflowed() const { return m_overflowed; }

private:
    void Clear();
    int m_size;
    std::vector<std::uint8_t> m_pixels;
    std::map<std::tuple<const FontFace*, int, int>, AtlasGlyph> m_glyphs;
    int m_shelfX = 1, m_shelfY = 1, m_shelfHeight = 0;
    int m_dirtyBegin = 0, m_dirtyEnd = 0;
    bool m_overflowed = false;
};

// The regular and bold DejaVu Sans faces, found at run time.
class FontSet {
public:
    // Looks in $LANERUSH_FONT_DIR, then the usual font folders. Missing fonts leave the face null
    // and the reason in error().
    void Load();
    const FontFace* regular() const { return m_regular.get(); }
    // Falls back to the regular face.
    const FontFace* bold() const { return m_bold ? m_bold.get() : m_regular.get(); }
    const std::string& error() const { return m_error; }
    // The full path of a font file in the searched folders, or empty.
    static std::string Find(const std::string& fileName);

private:
    std::unique_ptr<FontFace> m_regular, m_bold;
    std::string m_error;
};

struct TextStyle {
    float pixelSize = 14;
    int hAlign = 0; // 0 left, 1 centre, 2 right
    int vAlign = 0; // 0 top, 1 middle, 2 bottom
    float lineSpacing = 1.0f;
    bool wrap = true; // break lines at spaces to fit the box width
};

struct TextExtent {
    float width = 0, height = 0;
};

// A glyph quad in pixels, y up (origin bottom left), with its atlas coordinates in texels.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// Splits UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(const std::string& text);

// The widest line and the height of the block of lines, unwrapped, in pixels.
TextExtent MeasureText(const std::string& text, const FontFace& face, const TextStyle& style);

// Lays out `text` in the box (pixels, y up: x, y of the lower left corner, width, height).
// Glyph origins are snapped to whole pixels so text stays crisp.
std::vector<GlyphQuad> LayoutText(const std::string& text, const FontFace& face,
                                  const TextStyle& style, float boxX, float boxY, float boxW,
                                  float boxH, GlyphAtlas& atlas);
