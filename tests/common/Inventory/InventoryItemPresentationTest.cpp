/*
 * Checks the configuration builder and the BigDouble text formatting without an engine or a view.
 * The builder test makes two configurations from one builder and looks for anything carried over
 * from the first to the second. The table builds a configuration per case and compares the text
 * that InventoryItemText::Of returns. The last test fixes how ReplaceAll treats its own output and
 * an empty search text.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/Presentation/InventoryItemPresentationConfig.h"
#include "common/Inventory/Presentation/InventoryItemText.h"
#include "platform/core/Color.h"

namespace Qor::Items {
namespace {

using Builder = InventoryItemPresentationConfig::Builder;

TEST(InventoryItemPresentationConfigTest, BuilderStartsAfreshAfterEachBuild) {
    Builder builder;
    // Both flags are set against their defaults, true for refusing negatives and false for showing
    // the amount, so a value left in the builder would show in the next configuration.
    const auto gems = builder.SetTypeId("gem")
                          .SetSingular("Gem")
                          .SetPlural("Gems")
                          .SetDescription("Shiny")
                          .SetTextSpriteTag("<sprite=gem>")
                          .SetDoNotPresentNegativeAmount(true)
                          .SetDisplayAmount(false)
                          .SetPrimaryPresentationColor(Platform::Color::Red)
                          .SetSecondaryPresentationColor(Platform::Color::Blue)
                          .Build();
    // With just a type id set, the remaining getters of this configuration have to read as
    // defaults.
    const auto plain = builder.SetTypeId("coin").Build();

    EXPECT_EQ(gems->TypeId(), "gem");
    EXPECT_EQ(gems->Singular(), "Gem");
    EXPECT_EQ(gems->Plural(), "Gems");
    EXPECT_EQ(gems->Description(), "Shiny");
    EXPECT_EQ(gems->TextSpriteTag(), "<sprite=gem>");
    EXPECT_TRUE(gems->DoNotPresentNegativeAmount());
    EXPECT_FALSE(gems->DisplayAmount());
    EXPECT_EQ(gems->PrimaryPresentationColor(), Platform::Color::Red);
    EXPECT_EQ(gems->SecondaryPresentationColor(), Platform::Color::Blue);

    EXPECT_EQ(plain->TypeId(), "coin");
    EXPECT_EQ(plain->Plural(), "");
    EXPECT_FALSE(plain->DoNotPresentNegativeAmount());
    EXPECT_TRUE(plain->DisplayAmount());
    // The outer parentheses keep the preprocessor from splitting the braced colour into several
    // macro arguments at its commas.
    EXPECT_EQ(plain->PrimaryPresentationColor(), (Platform::Color{0, 0, 0, 0}));
    EXPECT_EQ(plain->SecondaryPresentationColor(), (Platform::Color{0, 0, 0, 0}));
    EXPECT_EQ(plain->Sprite(), nullptr);
    // The second Build clears the builder as well, so it can be used again without setting every
    // field anew.
    EXPECT_EQ(builder.TypeId(), "");
    EXPECT_TRUE(builder.DisplayAmount());
}

struct TextCase {
    const char* name;
    const char* format;
    double amount;
    bool displayAmount;
    bool doNotPresentNegativeAmount;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class InventoryItemBigDoubleText : public ::testing::TestWithParam<TextCase> {};

TEST_P(InventoryItemBigDoubleText, FillsThePlaceholders) {
    const TextCase& c = GetParam();
    const auto config = Builder()
                            .SetTypeId("gem")
                            .SetSingular("Gem")
                            .SetPlural("Gems")
                            .SetTextSpriteTag("<sprite=gem>")
                            .SetDisplayAmount(c.displayAmount)
                            .SetDoNotPresentNegativeAmount(c.doNotPresentNegativeAmount)
                            .Build();
    EXPECT_EQ(InventoryItemText::Of(*config, c.format, BigDouble(c.amount)), c.text);
}

// A single unit means exactly 1, so 1.0000001 reads as Gems. A hidden amount leaves its
// surroundings alone, giving "[]" for "[{amount}]". With negatives presented as zero, -5 prints 0
// but keeps the plural. A placeholder that occurs twice is filled in both places.
INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryItemBigDoubleText,
    ::testing::Values(TextCase{"One", "{amount} {name}", 1, true, false, "1 Gem"},
                      TextCase{"Two", "{amount} {name}", 2, true, false, "2 Gems"},
                      TextCase{"Zero", "{amount} {name}", 0, true, false, "0 Gems"},
                      TextCase{"JustAboveOne", "{name}", 1.0000001, true, false, "Gems"},
                      TextCase{"AmountHidden", "[{amount}] {name} {sprite}", 5, false, false,
                               "[] Gems <sprite=gem>"},
                      TextCase{"NegativeShownAsZeroStillPlural", "{amount} {name}", -5, true, true,
                               "0 Gems"},
                      TextCase{"NegativeShown", "{amount} {name}", -5, true, false, "-5 Gems"},
                      TextCase{"NoPlaceholders", "Gems!", 3, true, false, "Gems!"},
                      TextCase{"PlaceholderTwice", "{sprite}{amount}/{amount}{sprite}", 7, true,
                               false, "<sprite=gem>7/7<sprite=gem>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InventoryItemTextTest, ReplacementsAreNotSearchedAgain) {
    // Two occurrences, each replaced by two, give four. Searching the inserted text again would
    // find the pattern each time and not end.
    EXPECT_EQ(InventoryItemText::ReplaceAll("{a}{a}", "{a}", "{a}{a}"), "{a}{a}{a}{a}");
    // An empty search text matches at every position, so it is treated as nothing to replace and
    // the input comes back as it was.
    EXPECT_EQ(InventoryItemText::ReplaceAll("x", "", "y"), "x");
}

}  // namespace
}  // namespace Qor::Items
