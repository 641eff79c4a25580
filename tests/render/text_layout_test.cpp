// Text without a GPU: UTF-8 decoding, line breaking and alignment, the glyph atlas, PNG files.
#include "platform/backends/gl/font_atlas.hpp"
#include "platform/backends/gl/png_writer.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

// Byte strings go through the decoder, text goes through a loaded font and an atlas to quads, and
// images go through the PNG writer to a temporary folder. The layout and atlas tests share a
// fixture that must find a real font before any glyph can be made. Results are judged by geometry,
// counts and error text rather than by comparing pictures, so the tolerances leave room for the
// shapes of the font.
TEST(Utf8Test, DecodesValidTextAndReplacesMalformedBytes) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::uint32_t> expected;
    };
    // Malformed input yields one U+FFFD for each byte rather than one for the whole sequence, so
    // the cut-off E2 82 gives two and the surrogate ED A0 80 gives three.
    const Case cases[] = {
        {"ascii", "km/h", {'k', 'm', '/', 'h'}},
        {"two bytes", "\xc3\xa9", {0xe9}},
        {"three bytes", "\xe2\x82\xac", {0x20ac}},
        {"four bytes", "\xf0\x9f\x9a\x97", {0x1f697}},
        {"cut short", "a\xe2\x82", {'a', 0xfffd, 0xfffd}},
        {"stray continuation", "\x80z", {0xfffd, 'z'}},
        {"overlong slash", "\xc0\xaf", {0xfffd, 0xfffd}},
        {"surrogate", "\xed\xa0\x80", {0xfffd, 0xfffd, 0xfffd}},
        {"past the last code point", "\xf4\x90\x80\x80", {0xfffd, 0xfffd, 0xfffd, 0xfffd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeUtf8(c.text), c.expected);
    }
}

class TextLayoutTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the tests can dereference
    // fonts.regular() without checking it.
    void SetUp() override {
        fonts.Load();
        ASSERT_TRUE(fonts.regular()) << fonts.error();
    }
    std::vector<GlyphQuad> Layout(const std::string& text, TextStyle style, float w, float h) {
        return LayoutText(text, *fonts.regular(), style, 100, 100, w, h, atlas);
    }
    FontSet fonts;
    GlyphAtlas atlas{512};
};

TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndAtSpacesThatOverflow) {
    TextStyle style;
    style.pixelSize = 20;
    // Counts text lines by glyph tops. Letters on one line differ in height, so only a jump of
    // more than 8 pixels at size 20 starts a new row.
    auto rows = [](const std::vector<GlyphQuad>& quads) {
        std::vector<float> tops;
        for (const auto& q : quads)
            if (tops.empty() || std::fabs(tops.back() - q.y1) > 8) tops.push_back(q.y1);
        return tops.size();
    };
    EXPECT_EQ(rows(Layout("GEAR\n3", style, 400, 200)), 2u);
    EXPECT_EQ(rows(Layout("one two three", style, 400, 200)), 1u);
    EXPECT_EQ(rows(Layout("one two three", style, 60, 200)), 3u);
    // A word wider than the box keeps to its own line rather than being cut.
    EXPECT_EQ(rows(Layout("extraordinarily", style, 20, 200)), 1u);
    style.wrap = false;
    EXPECT_EQ(rows(Layout("one two three", style, 60, 200)), 1u);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
    TextStyle style;
    style.pixelSize = 30;
    const float w = 400, h = 300;
    // Here h and v are alignments: 0, 1 and 2 put none, half and all of the free space before the
    // text. The outer h is the box height.
    struct Case {
        int h, v;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
        style.hAlign = c.h;
        style.vAlign = c.v;
        const auto quads = Layout("Wide", style, w, h);
        ASSERT_FALSE(quads.empty());
        float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
        for (const auto& q : quads) {
            left = std::min(left, q.x0), right = std::max(right, q.x1);
            top = std::max(top, q.y1), bottom = std::min(bottom, q.y0);
        }
        SCOPED_TRACE(c.h);
        // The share of the free space that lies left of (above) the text.
        const float slackLeft = left - 100, slackRight = 100 + w - right;
        // y grows upward, so the top edge of the box is at 100 + h = 400 and the space above the
        // text is measured down from there.
        const float slackTop = 100 + h - top, slackBottom = bottom - 100;
        EXPECT_NEAR(slackLeft, c.h * 0.5f * (slackLeft + slackRight), 4);
        EXPECT_NEAR(slackTop, c.v * 0.5f * (slackTop + slackBottom), 12);
        // Whole pixels: crisp glyph edges.
        for (const auto& q : quads)
            EXPECT_EQ(q.x0, std::round(q.x0));
    }
}

TEST_F(TextLayoutTest, AFullAtlasFailsForTheFrameAndStartsAgain) {
    GlyphAtlas tiny(64);
    const FontFace& face = *fonts.regular();
    int placed = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        placed += tiny.Get(face, face.GlyphIndex(static_cast<std::uint32_t>(c)), 30) != nullptr;
    EXPECT_LT(placed, 26);
    EXPECT_TRUE(tiny.overflowed());
    // The 64-pixel atlas cannot hold 26 letters at size 30. BeginFrame clears the overflow and
    // makes room, so a letter fits again.
    tiny.BeginFrame();
    EXPECT_FALSE(tiny.overflowed());
    EXPECT_NE(tiny.Get(face, face.GlyphIndex('Z'), 30), nullptr);
    // Too big for the atlas at all: refused without touching it.
    EXPECT_EQ(tiny.Get(face, face.GlyphIndex('W'), 200), nullptr);
}

TEST(FontSetTest, AMissingFolderFallsBackAndAMissingFontSaysWhy) {
    {
        ScopedEnv fontDir("LANERUSH_FONT_DIR", "/nonexistent");
        EXPECT_NE(FontSet::Find("DejaVuSans.ttf"), ""); // the system folders still have it
        EXPECT_EQ(FontSet::Find("NoSuchFont.ttf"), "");
    }
    std::string error;
    EXPECT_EQ(FontFace::Load("/nonexistent/font.ttf", &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    const std::string notFont = testing::TempDir() + "/not_a_font.ttf";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // Load opens the file.
    std::ofstream(notFont) << "hello";
    EXPECT_EQ(FontFace::Load(notFont, &error), nullptr);
    EXPECT_NE(error.find("not a TrueType"), std::string::npos);
}

TEST(PngWriterTest, WritesAPngAndReportsWhatFails) {
    RgbaImage img(3, 2);
    img.At(0, 0)[0] = 255;
    const std::string path = testing::TempDir() + "/shot.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, img, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file starts with a non-ASCII byte, so the letters are at offsets 1 to 3.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");

    EXPECT_FALSE(WritePng("/nonexistent/dir/shot.png", img, &error));
    EXPECT_NE(error.find("/nonexistent/dir/shot.png"), std::string::npos);
    EXPECT_FALSE(WritePng(path, RgbaImage(), &error));
}

TEST(PngWriterTest, FlipRowsReversesTheRowOrder) {
    RgbaImage img(1, 3);
    for (int y = 0; y < 3; ++y)
        img.At(0, y)[0] = static_cast<std::uint8_t>(y);
    // With three rows the outer two swap and the middle one stays.
    img.FlipRows();
    EXPECT_EQ(img.At(0, 0)[0], 2);
    EXPECT_EQ(img.At(0, 1)[0], 1);
    EXPECT_EQ(img.At(0, 2)[0], 0);
}
