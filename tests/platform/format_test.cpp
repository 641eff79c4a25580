// The game's number texts and the child-by-position lookups the screens rely on.
#include "persistence/decimal_comma_locale.hpp"
#include "platform/format.hpp"
#include "platform/scene.hpp"
#include "platform/ui.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

TEST(FormatTest, FixedDecimalsRoundHalvesAwayFromZeroAndNeverShowMinusZero) {
    // 0.25 and 0.5 are exact in binary and so true halves: they go up to 0.3 and 1, where rounding
    // to even would give 0.2 and 0. 12.96 carries into the whole part, and -0.04 rounds to zero
    // and loses its sign.
    const struct {
        float value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.5f, 1, "2.5"},     {3.0f, 1, "3.0"},   {0.25f, 1, "0.3"},   {-0.25f, 1, "-0.3"},
        {180.0f, 1, "180.0"}, {0.5f, 0, "1"},     {1.5f, 0, "2"},      {-0.4f, 0, "0"},
        {-0.04f, 1, "0.0"},   {300.0f, 0, "300"}, {12.96f, 1, "13.0"}, {1e6f, 1, "1000000.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format::Fixed(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
    EXPECT_EQ(Format::F0(19.0f), "19");
    EXPECT_EQ(Format::F1(4.5f), "4.5");
    // Broken numbers read as nothing rather than as "nan" on a player's screen.
    EXPECT_EQ(Format::F1(std::numeric_limits<float>::quiet_NaN()), "0");
    EXPECT_EQ(Format::F1(std::numeric_limits<float>::infinity()), "0");
}

TEST(FormatTest, WholeAndShortestNumbersArePlainDecimal) {
    EXPECT_EQ(Format::Int(0), "0");
    EXPECT_EQ(Format::Int(-200), "-200");
    EXPECT_EQ(Format::Int(1234567), "1234567"); // no thousands separator
    EXPECT_EQ(Format::Shortest(5.0f), "5");
    EXPECT_EQ(Format::Shortest(12.5f), "12.5");
    // The fewest digits that read back as the same float, not the longer decimal value the float
    // really holds.
    EXPECT_EQ(Format::Shortest(0.1f), "0.1");
    EXPECT_EQ(Format::Shortest(-0.0f), "0");
}

TEST(FormatTest, NumbersForToolsAreJsonNumbersOrNull) {
    const float inf = std::numeric_limits<float>::infinity();
    // Stays a float: widened to double first, it would need many more digits to read back exactly.
    EXPECT_EQ(Format::Number(259.7934f), "259.7934");
    EXPECT_EQ(Format::Number(12.383333333333333), "12.383333333333333");
    // Written as a subtraction because 2147483648 alone doesn't fit an int.
    EXPECT_EQ(Format::Number(-2147483647 - 1), "-2147483648");
    // JSON has no way to write infinity or NaN, so they become null.
    for (float v : {inf, -inf, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(Format::Number(v), "null") << v;
    // The same rule for the double version, which the float values above don't reach.
    EXPECT_EQ(Format::Number(static_cast<double>(inf)), "null");
}

TEST(FormatTest, APointWhateverTheLocaleSays) {
    DecimalCommaLocale comma;
    // The locale may not be installed. Without it the checks would pass under the normal locale
    // and prove nothing.
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale on this system";
    EXPECT_EQ(Format::F1(2.5f), "2.5");
    EXPECT_EQ(Format::Shortest(12.5f), "12.5");
    EXPECT_EQ(Format::Int(1234567), "1234567");
}

namespace {
enum class Gear { Low, High, Reverse };
// Reverse has no row, so the test can look up a value that has no name.
constexpr Format::Named<Gear> kGears[] = {{Gear::Low, "Low"}, {Gear::High, "HIGH"}};
} // namespace

TEST(FormatTest, NameTablesReadBothWaysAndListTheirNames) {
    EXPECT_STREQ(Format::NameOf(kGears, Gear::High), "HIGH");
    // A value without a row gives the fallback text passed in.
    EXPECT_STREQ(Format::NameOf(kGears, Gear::Reverse, "?"), "?");
    EXPECT_EQ(Format::ValueNamed(kGears, "Low"), Gear::Low);
    EXPECT_EQ(Format::ValueNamed(kGears, "low"), std::nullopt);
    // The third argument makes the match ignore case. The whole text still has to match, so an
    // extra character or an empty text finds nothing.
    EXPECT_EQ(Format::ValueNamed(kGears, "low", true), Gear::Low);
    EXPECT_EQ(Format::ValueNamed(kGears, "HIGH!", true), std::nullopt);
    EXPECT_EQ(Format::ValueNamed(kGears, "", true), std::nullopt);
    // Commas between the names and "or" before the last one; a single name stands alone.
    EXPECT_EQ(Format::NameList(kGears), "Low or HIGH");
    EXPECT_EQ(Format::Alternatives({"a", "b", "c"}), "a, b or c");
    EXPECT_EQ(Format::Alternatives({"a"}), "a");
}

TEST(ChildLookupTest, PathsReachNestedChildrenAndMissingStepsDoNothing) {
    // Root holds A at position 0 and B at position 1, and B holds Label at position 0, so the path
    // 1, 0 leads to Label.
    Harness h([](Scene& scene) {
        GameObject* root = CreateUIObject(scene, "Root");
        CreateUIObject(scene, "A", root->transform());
        GameObject* b = CreateUIObject(scene, "B", root->transform());
        CreateUIObject(scene, "Label", b->transform())->AddComponent<Text>()->text = "old";
    });
    GameObject* root = h.FindPath("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Ui::ChildAt(root, {1, 0})->name(), "Label");
    // An empty path takes no step and gives the starting object.
    EXPECT_EQ(Ui::ChildAt(root, {}), root);
    // A position past the end, a step into a child without children, a negative position and a
    // null start all give null.
    for (auto missing : {Ui::ChildAt(root, {2}), Ui::ChildAt(root, {0, 0}), Ui::ChildAt(root, {-1}),
                         Ui::ChildAt(nullptr, {0})})
        EXPECT_EQ(missing, nullptr);

    Ui::SetChildText(root, {1, 0}, "new");
    EXPECT_EQ(Ui::ChildText(root, {1, 0})->text, "new");
    // Nothing there, or no text there: nothing happens.
    Ui::SetChildText(root, {5}, "x");
    // A exists but has no Text on it, unlike position 5, which isn't there at all.
    Ui::SetChildText(root, {0}, "x");
    Ui::SetText(nullptr, "x");
    Ui::Show(nullptr, true);

    Ui::ShowChild(root, {1}, false);
    EXPECT_FALSE(Ui::ChildAt(root, {1})->activeSelf());
    // Shown again first, so that B being off below is the work of HideChildren and not of the call
    // above.
    Ui::ShowChild(root, {1}, true);
    Ui::HideChildren(root);
    EXPECT_FALSE(Ui::ChildAt(root, {0})->activeSelf());
    EXPECT_FALSE(Ui::ChildAt(root, {1})->activeSelf());
    Ui::HideChildren(nullptr);
}

// The fallback stands in for the C++ library's floating-point to_chars and from_chars where a
// library lacks them: it must write and read the very same texts.
TEST(FormatTest, FallbackNumberTextMatchesTheLibrary) {
    // Includes both zeros, very large and very small numbers, and values a float can't hold
    // exactly: 16777217 becomes 16777216, and 1.5e-45 becomes the smallest float above zero.
    const double values[] = {0.0,    -0.0,    1.0,      5.0,     12.5,    0.1,         -0.25,
                             1234.5, 100000,  1e-7,     3.25e12, 2.0 / 3, 180.0,       0.30000001,
                             1e22,   1.5e-45, 123456.7, -7e-5,   1e6,     123456792.0, 16777217.0};
    auto same = [](auto mine, auto theirs, const char* what, double v) {
        // Room enough for the longest text the fixed form writes for these values. Running out of
        // room is tested on its own at the end.
        char a[400], b[400];
        auto ra = mine(a, a + sizeof a);
        auto rb = theirs(b, b + sizeof b);
        // Checked first, and the comparison ends here on a mismatch, because after an error the
        // end pointer doesn't mark a finished text.
        ASSERT_EQ(ra.ec, rb.ec) << what << " " << v;
        EXPECT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << what << " " << v;
    };
    for (double d : values) {
        // Run once as float and once as double, since the shortest text depends on the type and
        // not only on the value.
        const float f = static_cast<float>(d);
        same([&](char* x, char* y) { return Format::Fallback::ToChars(x, y, f); },
             [&](char* x, char* y) { return std::to_chars(x, y, f); }, "float", d);
        same([&](char* x, char* y) { return Format::Fallback::ToChars(x, y, d); },
             [&](char* x, char* y) { return std::to_chars(x, y, d); }, "double", d);
        same([&](char* x, char* y) { return Format::Fallback::ToCharsFixed(x, y, f); },
             [&](char* x, char* y) { return std::to_chars(x, y, f, std::chars_format::fixed); },
             "fixed float", d);
        // Of these values only 1e22 is left out here; its float form is still compared above.
        if (std::fabs(d) < 1e15) // the library writes a large double's every digit
            same([&](char* x, char* y) { return Format::Fallback::ToCharsFixed(x, y, d); },
                 [&](char* x, char* y) { return std::to_chars(x, y, d, std::chars_format::fixed); },
                 "fixed double", d);
        // Unlike Format::Fixed, this has to follow the library, which rounds an exact half to
        // even: 12.5 with no decimals gives 12, not 13.
        for (int decimals : {0, 1, 3})
            same(
                [&](char* x, char* y) { return Format::Fallback::ToCharsFixed(x, y, d, decimals); },
                [&](char* x, char* y) {
                    return std::to_chars(x, y, d, std::chars_format::fixed, decimals);
                },
                "decimals", d);
    }
    char tiny[2];
    // The text 12.5 needs four characters, so two have to give an error and not a shortened
    // number.
    EXPECT_EQ(Format::Fallback::ToChars(tiny, tiny + 2, 12.5).ec, std::errc::value_too_large);
}

TEST(FormatTest, FallbackNumberReadingMatchesTheLibrary) {
    const char* texts[] = {"2.5",    "-0.25",  "1e3",     "1E-3",         ".5",   "5.",
                           "abc",    "",       "-",       "+1",           " 1",   "1e",
                           "1e+",    "2.5xyz", "inf",     "-INF",         "nan",  "1e999",
                           "1e-999", "0x10",   "1.5e-45", "3.4028235e38", "12,5", "infinity"};
    for (const char* t : texts) {
        const char* end = t + std::strlen(t);
        // Both start from the same odd value, so a failed read that still writes to its result
        // shows up as a difference.
        float mine = 7.0f, theirs = 7.0f;
        auto a = Format::Fallback::FromChars(t, end, mine);
        auto b = std::from_chars(t, end, theirs, std::chars_format::general);
        EXPECT_EQ(a.ec, b.ec) << t;
        // How much was read matters as well: "2.5xyz" stops after three characters, "12,5" after
        // two, and "1e" after the 1 because the exponent has no digits.
        EXPECT_EQ(a.ptr - t, b.ptr - t) << t;
        // NaN is never equal to itself, so for it only the error and the length read are compared.
        if (!std::isnan(theirs)) {
            EXPECT_EQ(mine, theirs) << t;
        }
        // The range differs by type: 1.5e-45 is at the very bottom for a float but an ordinary
        // double, so both are read.
        double dm = 7.0, dt = 7.0;
        auto c = Format::Fallback::FromChars(t, end, dm);
        auto d = std::from_chars(t, end, dt, std::chars_format::general);
        EXPECT_EQ(c.ec, d.ec) << t;
        EXPECT_EQ(c.ptr - t, d.ptr - t) << t;
        if (!std::isnan(dt)) {
            EXPECT_EQ(dm, dt) << t;
        }
    }
}

TEST(FormatTest, FallbackNumbersKeepAPointWhateverTheLocaleSays) {
    DecimalCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale on this system";
    char buf[64];
    auto r = Format::Fallback::ToCharsFixed(buf, buf + sizeof buf, 2.5, 2);
    EXPECT_EQ(std::string(buf, r.ptr), "2.50");
    r = Format::Fallback::ToChars(buf, buf + sizeof buf, 0.1f);
    EXPECT_EQ(std::string(buf, r.ptr), "0.1");
    float v = 0;
    const char text[] = "2.5";
    // The end pointer shows that the point was taken as part of the number. A reader expecting a
    // comma would stop after the 2.
    EXPECT_EQ(Format::Fallback::FromChars(text, text + 3, v).ptr, text + 3);
    EXPECT_EQ(v, 2.5f);
}
