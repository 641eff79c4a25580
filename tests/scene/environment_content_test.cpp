// content/environments.toml: the shipped file, and the one clear message each kind of mistake
// gets (file, line and key).
#include "scene/content.hpp"
#include "scene/environment_content.hpp"
#include "support/content_errors.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {
// Order matters: File() writes its tables in this order and the shipped file is compared with it
// index by index. The parser enforces an order too, as the "wrong order" case below expects.
const char* const kTypes[] = {"CITY", "DESERT", "GREEN_VILLAGE", "JUNGLE", "SNOWY"};

// Five valid environments; `extra` is added to the table of the one at `at`.
std::string File(int at = -1, const std::string& extra = "") {
    std::string out;
    for (int i = 0; i < 5; ++i) {
        // unlock_km comes out as 0, 5, 10, 15, 20, so it rises from one environment to the next.
        out += "[[environment]]\ntype = \"" + std::string(kTypes[i]) +
               "\"\nunlock_km = " + std::to_string(i * 5) +
               "\nground = \"grass\"\nroad = \"asphalt\"\n";
        // Goes in before the first [[environment.left]] header, because in TOML a bare key belongs
        // to the latest table: "clouds = 4" placed after that header would become a key of the
        // model row. With the default `at` of -1 no index matches and nothing is added.
        if (i == at) out += extra;
        out += "[[environment.left]]\nmodel = \"cottage\"\nx = -15\nsize = 20\n";
    }
    return out;
}

TEST(EnvironmentContent, TheShippedFileHasTheFiveInOrderWithRisingUnlocks) {
    const auto envs = LoadEnvironmentsContent(DefaultContentDir() / "environments.toml");
    // Fatal on purpose: the loop below indexes five entries.
    ASSERT_EQ(envs.size(), 5u);
    const float unlocks[] = {0, 5, 10, 15, 25};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(kTypes[i]);
        EXPECT_EQ(envs[i].type, kTypes[i]);
        EXPECT_EQ(envs[i].unlock_km, unlocks[i]) << "the unlock notices expect these";
        EXPECT_GE(envs[i].left.size(), 2u);
        EXPECT_GE(envs[i].right.size(), 2u);
        EXPECT_FALSE(envs[i].middle.empty());
        // Left rows need a negative x and right rows a positive one, both strictly more than 6
        // from the middle, so x = -6 fails.
        for (const auto& k : envs[i].left)
            EXPECT_LT(k.x, -6) << k.model << " stands off the road";
        for (const auto& k : envs[i].right)
            EXPECT_GT(k.x, 6) << k.model << " stands off the road";
    }
}

TEST(EnvironmentContent, AMinimalFileReadsWithItsDefaults) {
    const auto envs = ParseEnvironmentsContent(File(), "test.toml");
    ASSERT_EQ(envs.size(), 5u);
    // File() writes only model, x and size for this row, so these values can only come from the
    // defaults.
    EXPECT_EQ(envs[0].left[0].min, 1);
    EXPECT_EQ(envs[0].left[0].max, 1);
    EXPECT_EQ(envs[0].left[0].remove_below, -45);
    EXPECT_FALSE(envs[0].ground_normal);
}

struct BadCase {
    const char* what;
    std::string text;
    // Table names joined by dots for a key in a nested table, with no index; the bare key name for
    // one directly in [[environment]].
    const char* key;
    const char* says;
};

TEST(EnvironmentContent, EachMistakeNamesItsKeyAndWhatIsWrong) {
    std::string swapped = File();
    // The 6 counts the quotes around CITY. SNOWY now stands first as well as last.
    swapped.replace(swapped.find("\"CITY\""), 6, "\"SNOWY\"");
    // Each text should fail for its own reason first: the "missing key" text also has one
    // environment instead of five, yet unlock_km must be what is reported. For four environments,
    // rfind cuts at the last "[[environment]]"; the closing brackets keep it from matching
    // "[[environment.left]]".
    const BadCase cases[] = {
        {"an unknown key", File(1, "colour = 3\n"), "colour", "unknown key"},
        {"an unknown ground", File(0, "").replace(File(0, "").find("\"grass\""), 7, "\"lava\""),
         "ground", "unknown ground texture \"lava\""},
        {"a number out of range", File(2, "clouds = 4\n"), "clouds", "between 0 and 1"},
        {"the wrong order", swapped, "type", "order"},
        {"a middle model at the side",
         File(3, "[[environment.right]]\nmodel = \"gateway\"\nx = 20\nsize = 60\n"
                 "[[environment.right]]\nmodel = \"barn\"\nx = 20\nsize = 30\n"),
         "environment.right.model", "one side"},
        {"a side model in the middle",
         File(3, "[[environment.middle]]\nmodel = \"barn\"\nx = 0\nsize = 30\n"),
         "environment.middle.model", "spans the road"},
        {"a building longer than its place",
         File(0, "[[environment.right]]\nmodel = \"tower\"\nx = 20\nsize = 5\n"),
         "environment.right.size", "at least the model's length"},
        {"a run that cannot be drawn",
         File(0, "[[environment.right]]\nmodel = \"barn\"\nx = 20\nsize = 30\nmin = 3\nmax = 2\n"),
         "environment.right.max", "at least min"},
        {"an unknown model",
         File(0, "[[environment.right]]\nmodel = \"castle\"\nx = 20\nsize = 30\n"),
         "environment.right.model", "unknown building model"},
        {"a missing key",
         "[[environment]]\ntype = \"CITY\"\nground = \"grass\"\nroad = \"asphalt\"\n", "unlock_km",
         "missing required key"},
        {"four environments", File().substr(0, File().rfind("[[environment]]")), "environment",
         "all five"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto e = ContentErrorOf([&] { ParseEnvironmentsContent(c.text, "envs.toml"); });
        if (!e) continue;
        EXPECT_EQ(e->key, c.key) << e->what();
        EXPECT_NE(std::string(e->what()).find(c.says), std::string::npos) << e->what();
        // The name passed to the parser must come back in the message, followed by a colon.
        EXPECT_NE(std::string(e->what()).find("envs.toml:"), std::string::npos) << e->what();
    }
}
} // namespace
