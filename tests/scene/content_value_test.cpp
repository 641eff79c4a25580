// The value checks every content reader shares.
#include "scene/content_value.hpp"
#include "scene/toml_source.hpp"

#include <gtest/gtest.h>

namespace {
// Reads `key` of a one-line document with `read`, returning the error text or "".
template <class Read> std::string ErrorOf(const std::string& line, Read read) {
    const toml::table doc = TomlSource::Parse(line, "test.toml");
    // Only the first key is read, so the line must hold at least one. Its name goes into the error
    // text, which is why the expected messages repeat it.
    const std::string key(doc.begin()->first.str());
    try {
        // Only a ContentError becomes text. Any other exception leaves this function and fails the
        // test.
        read(ContentValue{"test.toml", doc.begin()->second, key});
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}
} // namespace

TEST(ContentValue, NumbersOutsideTheirRangeAreRefusedWithTheRange) {
    struct Case {
        const char* line;
        ContentRange range;
        const char* error; // "" when accepted
    } cases[] = {
        {"v = 5", ContentRange::Between(0, 10), ""},
        {"v = 10.0", ContentRange::Between(0, 10), ""},
        {"v = 10.5", ContentRange::Between(0, 10), "test.toml:1: v: must lie between 0 and 10"},
        {"v = -0.25", ContentRange::Between(0, 1.5), "test.toml:1: v: must lie between 0 and 1.5"},
        {"v = 1e30", ContentRange::Positive(100),
         "test.toml:1: v: must be greater than 0 and at most 100"},
        {"v = 0", ContentRange::Positive(100),
         "test.toml:1: v: must be greater than 0 and at most 100"},
        {"v = 0.001", ContentRange::Positive(100), ""},
        {"v = nan", ContentRange::Between(0, 10), "test.toml:1: v: expected a finite number"},
        {"v = -inf", ContentRange::Between(-10, 10), "test.toml:1: v: expected a finite number"},
        {"v = \"5\"", ContentRange::Between(0, 10), "test.toml:1: v: expected a number"},
        // Past 2^53 an integer has no exact double; it must still meet the range.
        {"v = 9007199254740993", ContentRange::Between(0, 10),
         "test.toml:1: v: must lie between 0 and 10"},
        {"v = -9223372036854775808", ContentRange::Between(-10, 10),
         "test.toml:1: v: must lie between -10 and 10"},
        {"v = 9007199254740993", ContentRange::Between(0, 1e19), ""},
    };
    // The whole message is compared, with file, line and key. The cases show that Between accepts
    // both its ends while Positive refuses 0. The last one is accepted because 1e19 lies above
    // every signed 64-bit integer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ErrorOf(c.line, [&](const ContentValue& v) { v.Number(c.range); }), c.error);
    }
}

TEST(ContentValue, WholeNumbersListsAndTypes) {
    // Both ends are allowed. Hexadecimal 0x0b is 11, one too many, and 2.0 is refused for its type
    // although its value is whole.
    auto integer = [](const ContentValue& v) { v.Integer(1, 10); };
    EXPECT_EQ(ErrorOf("n = 10", integer), "");
    EXPECT_EQ(ErrorOf("n = 0x0b", integer), "test.toml:1: n: must lie between 1 and 10");
    EXPECT_EQ(ErrorOf("n = 2.0", integer), "test.toml:1: n: expected a whole number");

    // The number of entries and the range of each one are both checked, and whole numbers may
    // stand among the fractions. A bad entry is reported under the key of the list, without its
    // position.
    auto list = [](const ContentValue& v) { v.Floats(3, 4, ContentRange::Between(0, 1)); };
    EXPECT_EQ(ErrorOf("c = [0.5, 1, 0]", list), "");
    EXPECT_EQ(ErrorOf("c = [0.5, 1]", list), "test.toml:1: c: expected a list of 3 to 4 numbers");
    EXPECT_EQ(ErrorOf("c = [0.5, 1, 2]", list), "test.toml:1: c: must lie between 0 and 1");
    EXPECT_EQ(ErrorOf("c = [0.5, 1, 9007199254740993]", list),
              "test.toml:1: c: must lie between 0 and 1");

    // Values are not converted: 1 does not pass for true, nor for a string in the next check.
    EXPECT_EQ(ErrorOf("b = 1", [](const ContentValue& v) { v.Boolean(); }),
              "test.toml:1: b: expected true or false");
    EXPECT_EQ(ErrorOf("s = 1", [](const ContentValue& v) { v.String(); }),
              "test.toml:1: s: expected a string");
}
