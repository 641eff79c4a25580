/*
 * Turns UTF-8 strings into textured quads: text is decoded, split into lines, measured with the
 * font's advances and kerning, and placed against a box, while glyphs are rasterised into a shared
 * atlas the first time they are asked for. Measuring and laying out use the same line breaking,
 * rounding and height formula, so they agree for unwrapped text. The atlas only collects pixels in
 * memory and notes which rows changed; uploading is left to its owner. Once full it stays as it is
 * until BeginFrame, so texture coordinates already handed out stay good for that frame.
 */
#include "platform/backends/gl/font_atlas.hpp"

#include "platform/paths.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

struct FontFace::Impl {
    // The font info points into these bytes rather than copying them, so they must stay unchanged
    // for as long as the face lives.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

std::unique_ptr<FontFace> FontFace::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open font " + path;
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    auto face = std::unique_ptr<FontFace>(new FontFace());
    face->m_impl = std::make_unique<Impl>();
    auto& d = face->m_impl->data;
    d.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file has no header to look at, so it takes the same failure path as one that is not
    // a font, for which stb_truetype returns -1.
    const int offset = d.empty() ? -1 : stbtt_GetFontOffsetForIndex(d.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->m_impl->info, d.data(), offset)) {
        if (error) *error = "not a TrueType font: " + path;
        return nullptr;
    }
    return face;
}

FontFace::~FontFace() = default;

FontFace::VMetrics FontFace::Metrics(float pixelSize) const {
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&m_impl->info, &a, &d, &g);
    // The scale is pixels per font unit: with 2048 units to the em and a size of 16, an ascent of
    // 1024 units comes to 8 pixels.
    const float s = stbtt_ScaleForMappingEmToPixels(&m_impl->info, pixelSize);
    return {a * s, d * s, g * s};
}

int FontFace::GlyphIndex(std::uint32_t codepoint) const {
    // A code point the font lacks gives glyph 0, the font's own missing-glyph shape, so it still
    // takes up room and is drawn.
    return stbtt_FindGlyphIndex(&m_impl->info, static_cast<int>(codepoint));
}

float FontFace::Advance(int glyph, float pixelSize) const {
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&m_impl->info, glyph, &adv, &lsb);
    return adv * stbtt_ScaleForMappingEmToPixels(&m_impl->info, pixelSize);
}

float FontFace::Kerning(int glyph, int next, float pixelSize) const {
    return stbtt_GetGlyphKernAdvance(&m_impl->info, glyph, next) *
           stbtt_ScaleForMappingEmToPixels(&m_impl->info, pixelSize);
}

void FontFace::Box(int glyph, float pixelSize, int& x0, int& y0, int& x1, int& y1) const {
    const float s = stbtt_ScaleForMappingEmToPixels(&m_impl->info, pixelSize);
    stbtt_GetGlyphBitmapBox(&m_impl->info, glyph, s, s, &x0, &y0, &x1, &y1);
}

void FontFace::Rasterise(int glyph, float pixelSize, std::uint8_t* out, int w, int h,
                         int stride) const {
    const float s = stbtt_ScaleForMappingEmToPixels(&m_impl->info, pixelSize);
    stbtt_MakeGlyphBitmap(&m_impl->info, out, w, h, stride, s, s, glyph);
}

GlyphAtlas::GlyphAtlas(int size) : m_size(size), m_pixels(static_cast<size_t>(size) * size, 0) {}

void GlyphAtlas::Clear() {
    std::fill(m_pixels.begin(), m_pixels.end(), 0);
    m_glyphs.clear();
    m_shelfX = m_shelfY = 1;
    m_shelfHeight = 0;
    m_dirtyBegin = 0;
    // Every row counts as changed, so the next upload also wipes the old glyphs from the texture.
    m_dirtyEnd = m_size;
    m_overflowed = false;
}

void GlyphAtlas::BeginFrame() {
    // Clearing waits until a frame starts because quads built earlier still refer to the old
    // places in the atlas.
    if (m_overflowed) Clear();
}

// The key holds the face's address, so a face must outlive its entries. The returned pointer stays
// good while other glyphs are added, since map nodes do not move, but Clear ends it.
const AtlasGlyph* GlyphAtlas::Get(const FontFace& face, int glyph, int pixelSize) {
    const auto key = std::make_tuple(&face, glyph, pixelSize);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return &it->second;

    AtlasGlyph g;
    int x0, y0, x1, y1;
    face.Box(glyph, static_cast<float>(pixelSize), x0, y0, x1, y1);
    // A glyph with no outline, such as a space, has an empty box. It skips the packing below but
    // is still stored, because its advance moves the pen.
    g.w = std::max(0, x1 - x0);
    g.h = std::max(0, y1 - y0);
    g.xoff = x0;
    g.yoff = y0;
    g.advance = face.Advance(glyph, static_cast<float>(pixelSize));
    if (g.w > 0 && g.h > 0) {
        // One texel of space around each glyph keeps bilinear sampling from bleeding.
        if (g.w + 2 > m_size || g.h + 2 > m_size) return nullptr;
        // Glyphs fill shelves from left to right. With a size of 2048, a glyph 10 wide still fits
        // at x 2037 (2037 + 10 + 1 = 2048); at 2038 it starts a new shelf below the tallest glyph
        // of this one.
        if (m_shelfX + g.w + 1 > m_size) {
            m_shelfY += m_shelfHeight + 1;
            m_shelfX = 1;
            m_shelfHeight = 0;
        }
        if (m_shelfY + g.h + 1 > m_size) {
            // Only running out of shelves sets the flag. A glyph too big for an empty atlas
            // returned null above without it, as clearing would not make room for it.
            m_overflowed = true;
            return nullptr;
        }
        g.x = m_shelfX;
        g.y = m_shelfY;
        // The stride is the atlas width, so each glyph row lands one atlas row below the last and
        // leaves its neighbours alone.
        face.Rasterise(glyph, static_cast<float>(pixelSize),
                       &m_pixels[static_cast<size_t>(g.y) * m_size + g.x], g.w, g.h, m_size);
        m_shelfX += g.w + 1;
        m_shelfHeight = std::max(m_shelfHeight, g.h);
        // An empty range is first moved to this glyph's row; otherwise the 0 left by MarkUploaded
        // would stretch it up to the top of the atlas.
        if (m_dirtyBegin == m_dirtyEnd) m_dirtyBegin = m_dirtyEnd = g.y;
        m_dirtyBegin = std::min(m_dirtyBegin, g.y);
        m_dirtyEnd = std::max(m_dirtyEnd, g.y + g.h);
    }
    return &m_glyphs.emplace(key, g).first->second;
}

std::string FontSet::Find(const std::string& fileName) {
    return Paths::FontFile(fileName);
}

void FontSet::Load() {
    m_error.clear();
    const std::string regular = Find("DejaVuSans.ttf");
    if (regular.empty()) {
        m_error = "font DejaVuSans.ttf not found (install fonts-dejavu-core, or point "
                  "LANERUSH_FONT_DIR at a folder holding it): text will not be drawn";
        return;
    }
    m_regular = FontFace::Load(regular, &m_error);
    // A missing or unreadable bold face is not reported in the error, since bold() then hands out
    // the regular one.
    if (const std::string bold = Find("DejaVuSans-Bold.ttf"); !bold.empty())
        m_bold = FontFace::Load(bold);
}

std::vector<std::uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = s[i];
        // The lead byte's high bits give the length, and 0 marks a byte that cannot start a
        // sequence. For E2 82 AC the length is 3 and the first bits are 2; the next two bytes add
        // six bits each, giving 0x82 and then 0x20AC.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        std::uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            ok = (s[i + k] & 0xc0) == 0x80;
            cp = (cp << 6) | (s[i + k] & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))) ok = false;
        out.push_back(ok ? cp : 0xfffd);
        // After a malformed sequence only one byte is skipped, so a good character right behind a
        // broken lead byte is still found.
        i += ok ? static_cast<size_t>(len) : 1;
    }
    return out;
}

namespace {
struct Line {
    std::vector<int> glyphs;
    float width = 0;
};

// Kerning is added between neighbours only, just as LayoutText moves its pen, so centred and
// right-aligned lines end where they were measured to.
float RunWidth(const FontFace& face, const std::vector<int>& glyphs, float px) {
    float w = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        w += face.Advance(glyphs[i], px);
        if (i + 1 < glyphs.size()) w += face.Kerning(glyphs[i], glyphs[i + 1], px);
    }
    return w;
}

// Breaks one paragraph into lines no wider than `maxWidth` at spaces; a word longer than the
// box keeps its own line.
void WrapParagraph(const FontFace& face, const std::vector<std::uint32_t>& cps, float px, bool wrap,
                   float maxWidth, std::vector<Line>& lines) {
    const int space = face.GlyphIndex(' ');
    Line line;
    std::vector<int> word;
    auto flushWord = [&] {
        if (word.empty()) return;
        // The whole line is measured again with the new word, so the kerning on both sides of the
        // joining space is counted.
        std::vector<int> candidate = line.glyphs;
        if (!candidate.empty()) candidate.push_back(space);
        candidate.insert(candidate.end(), word.begin(), word.end());
        const float w = RunWidth(face, candidate, px);
        // Half a pixel of slack keeps rounding from breaking a line that just fits: at a width of
        // 100, a line of 100.4 stays whole and one of 100.6 breaks. An empty line never breaks, so
        // an overlong word is not preceded by a blank one.
        if (wrap && !line.glyphs.empty() && w > maxWidth + 0.5f) {
            lines.push_back(std::move(line));
            line = {word, RunWidth(face, word, px)};
        } else {
            line = {std::move(candidate), w};
        }
        word.clear();
    };
    if (!wrap) {
        for (auto cp : cps)
            line.glyphs.push_back(face.GlyphIndex(cp));
        line.width = RunWidth(face, line.glyphs, px);
        lines.push_back(std::move(line));
        return;
    }
    int pendingSpaces = 0;
    for (auto cp : cps) {
        if (cp == ' ') {
            flushWord();
            ++pendingSpaces;
            continue;
        }
        // Runs of spaces after the first are kept inside the line.
        if (pendingSpaces > 1 && !line.glyphs.empty())
            for (int k = 1; k < pendingSpaces; ++k)
                line.glyphs.push_back(space);
        pendingSpaces = 0;
        word.push_back(face.GlyphIndex(cp));
    }
    // The last word has no space after it to flush it. An empty paragraph still yields one empty
    // line, which keeps blank lines in the text.
    flushWord();
    line.width = RunWidth(face, line.glyphs, px);
    lines.push_back(std::move(line));
}
} // namespace

namespace {
std::vector<Line> BreakLines(const std::string& text, const FontFace& face, float px, bool wrap,
                             float maxWidth) {
    std::vector<Line> lines;
    std::vector<std::uint32_t> paragraph;
    for (auto cp : DecodeUtf8(text)) {
        if (cp == '\n') {
            WrapParagraph(face, paragraph, px, wrap, maxWidth, lines);
            paragraph.clear();
        } else if (cp != '\r') {
            paragraph.push_back(cp);
        }
    }
    // This runs even for empty text, so there is at least one line and the callers' lines.size() -
    // 1 cannot wrap round.
    WrapParagraph(face, paragraph, px, wrap, maxWidth, lines);
    return lines;
}

float LineHeight(const FontFace::VMetrics& m, const TextStyle& style) {
    return (m.ascent - m.descent + m.lineGap) * style.lineSpacing;
}

int PixelSize(const TextStyle& style) {
    // Whole sizes keep the atlas from filling with near-identical copies of a glyph: 14.6 becomes
    // 15, and anything that rounds below 1 becomes 1.
    return std::max(1, static_cast<int>(std::lround(style.pixelSize)));
}
} // namespace

TextExtent MeasureText(const std::string& text, const FontFace& face, const TextStyle& style) {
    const float px = static_cast<float>(PixelSize(style));
    const auto m = face.Metrics(px);
    const auto lines = BreakLines(text, face, px, false, 0);
    TextExtent size;
    for (const auto& line : lines)
        size.width = std::max(size.width, line.width);
    size.height = (lines.size() - 1) * std::round(LineHeight(m, style)) + (m.ascent - m.descent);
    return size;
}

std::vector<GlyphQuad> LayoutText(const std::string& text, const FontFace& face,
                                  const TextStyle& style, float boxX, float boxY, float boxW,
                                  float boxH, GlyphAtlas& atlas) {
    std::vector<GlyphQuad> quads;
    const int px = PixelSize(style);
    const float pxf = static_cast<float>(px);
    const auto m = face.Metrics(pxf);
    const auto lines = BreakLines(text, face, pxf, style.wrap, boxW);
    const float lineHeight = std::round(LineHeight(m, style));
    // The last line adds only its ascent and descent, without line gap or spacing.
    const float blockHeight = (lines.size() - 1) * lineHeight + (m.ascent - m.descent);
    const float boxTop = boxY + boxH;
    float top = boxTop;
    // For a box from y 10 to 50 and a block 20 high, the top is 50 - 10 = 40, so the block fills
    // 20 to 40. A block taller than the box sticks out equally at both ends.
    if (style.vAlign == 1)
        top = boxTop - (boxH - blockHeight) * 0.5f;
    else if (style.vAlign == 2)
        top = boxY + blockHeight;
    float baseline = std::round(top - m.ascent);

    for (const auto& line : lines) {
        float pen = boxX;
        if (style.hAlign == 1)
            pen = boxX + (boxW - line.width) * 0.5f;
        else if (style.hAlign == 2)
            pen = boxX + boxW - line.width;
        for (size_t i = 0; i < line.glyphs.size(); ++i) {
            const AtlasGlyph* g = atlas.Get(face, line.glyphs[i], px);
            if (!g) continue;
            if (g->w > 0) {
                const float x0 = std::round(pen) + g->xoff;
                // The offset counts downwards from the baseline while the quad's y runs up. With a
                // baseline of 100, an offset of -10 and a height of 12, the quad spans 98 to 110.
                const float y1 = baseline - g->yoff;
                // Atlas rows run downwards, so the quad's lower edge takes the larger v.
                quads.push_back({x0, y1 - g->h, x0 + g->w, y1, float(g->x), float(g->y + g->h),
                                 float(g->x + g->w), float(g->y)});
            }
            // The pen keeps its fraction and only the drawn position is rounded, so rounding
            // errors do not add up along the line.
            pen += g->advance;
            if (i + 1 < line.glyphs.size())
                pen += face.Kerning(line.glyphs[i], line.glyphs[i + 1], pxf);
        }
        baseline -= lineHeight;
    }
    return quads;
}
