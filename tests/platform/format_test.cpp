// The game's number texts and the child-by-position lookups the screens rely on.
#include "persistence/decimal_comma_locale.hpp"
#include "platform/format.hpp"
#include "platform/scene.hpp"
#include "platform/ui.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(FormatTest, FixedDecimalsRoundHalvesAwayFromZeroAndNeverShowMinusZero) {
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
    EXPECT_EQ(Format::Shortest(0.1f), "0.1");
    EXPECT_EQ(Format::Shortest(-0.0f), "0");
}

TEST(FormatTest, APointWhateverTheLocaleSays) {
    DecimalCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale on this system";
    EXPECT_EQ(Format::F1(2.5f), "2.5");
    EXPECT_EQ(Format::Shortest(12.5f), "12.5");
    EXPECT_EQ(Format::Int(1234567), "1234567");
}

namespace {
enum class Gear { Low, High, Reverse };
constexpr Format::Named<Gear> kGears[] = {{Gear::Low, "Low"}, {Gear::High, "HIGH"}};
} // namespace

TEST(FormatTest, NameTablesReadBothWaysAndListTheirNames) {
    EXPECT_STREQ(Format::NameOf(kGears, Gear::High), "HIGH");
    EXPECT_STREQ(Format::NameOf(kGears, Gear::Reverse, "?"), "?");
    EXPECT_EQ(Format::ValueNamed(kGears, "Low"), Gear::Low);
    EXPECT_EQ(Format::ValueNamed(kGears, "low"), std::nullopt);
    EXPECT_EQ(Format::ValueNamed(kGears, "low", true), Gear::Low);
    EXPECT_EQ(Format::ValueNamed(kGears, "HIGH!", true), std::nullopt);
    EXPECT_EQ(Format::ValueNamed(kGears, "", true), std::nullopt);
    EXPECT_EQ(Format::NameList(kGears), "Low or HIGH");
    EXPECT_EQ(Format::Alternatives({"a", "b", "c"}), "a, b or c");
    EXPECT_EQ(Format::Alternatives({"a"}), "a");
}

TEST(ChildLookupTest, PathsReachNestedChildrenAndMissingStepsDoNothing) {
    Harness h([](Scene& scene) {
        GameObject* root = CreateUIObject(scene, "Root");
        CreateUIObject(scene, "A", root->transform());
        GameObject* b = CreateUIObject(scene, "B", root->transform());
        CreateUIObject(scene, "Label", b->transform())->AddComponent<Text>()->text = "old";
    });
    GameObject* root = h.FindPath("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Ui::ChildAt(root, {1, 0})->name(), "Label");
    EXPECT_EQ(Ui::ChildAt(root, {}), root);
    for (auto missing : {Ui::ChildAt(root, {2}), Ui::ChildAt(root, {0, 0}), Ui::ChildAt(root, {-1}),
                         Ui::ChildAt(nullptr, {0})})
        EXPECT_EQ(missing, nullptr);

    Ui::SetChildText(root, {1, 0}, "new");
    EXPECT_EQ(Ui::ChildText(root, {1, 0})->text, "new");
    // Nothing there, or no text there: nothing happens.
    Ui::SetChildText(root, {5}, "x");
    Ui::SetChildText(root, {0}, "x");
    Ui::SetText(nullptr, "x");
    Ui::Show(nullptr, true);

    Ui::ShowChild(root, {1}, false);
    EXPECT_FALSE(Ui::ChildAt(root, {1})->activeSelf());
    Ui::ShowChild(root, {1}, true);
    Ui::HideChildren(root);
    EXPECT_FALSE(Ui::ChildAt(root, {0})->activeSelf());
    EXPECT_FALSE(Ui::ChildAt(root, {1})->activeSelf());
    Ui::HideChildren(nullptr);
}
