/*
 * Checks number abbreviation and the text view that writes formatted text to a label. The view
 * keeps a format and a set of argument slots; setting a slot formats the text again and passes it
 * to the label. The tests follow that state through formats, index errors, clearing, a subscribed
 * stream and colour changes. Much of the behaviour depends on which earlier call last set up the
 * slots.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/UI/NumericAbbreviation.h"
#include "common/UI/TextView.h"
#include "platform/core/Culture.h"
#include "platform/engine/Engine.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Label.h"
#include "platform/world/WorldServices.h"
#include "tests/support/Assertions.h"

namespace Qor::UI {
namespace {

struct AbbreviationCase {
    std::int32_t amount;
    const char* text;
};

class AbbreviateTo10k : public ::testing::TestWithParam<AbbreviationCase> {};

TEST_P(AbbreviateTo10k, ShortensFromTenThousandOn) {
    EXPECT_EQ(NumericAbbreviationHelpers::AbbreviateTo10k(GetParam().amount), GetParam().text);
}

// From 10000 on, the amount is divided by 1000 and rounded to one decimal, and a zero decimal is
// dropped: 10049 is 10.049 and gives 10k, 10050 is 10.05 and gives 10.1k. There is no larger unit,
// so a million reads 1000k. The threshold looks at the signed amount, which leaves -20000 as it
// is.
INSTANTIATE_TEST_SUITE_P(
    Table, AbbreviateTo10k,
    ::testing::Values(AbbreviationCase{9999, "9999"}, AbbreviationCase{10000, "10k"},
                      AbbreviationCase{10049, "10k"}, AbbreviationCase{10050, "10.1k"},
                      AbbreviationCase{10250, "10.3k"},  // half away from 0
                      AbbreviationCase{12345, "12.3k"},
                      AbbreviationCase{99950, "100k"},  // 99.95000 at 7 digits
                      AbbreviationCase{99999, "100k"}, AbbreviationCase{1000000, "1000k"},
                      AbbreviationCase{-20000, "-20000"}));

TEST(CurrencyText, WrapsTheAmountInTheMonospaceTag) {
    EXPECT_EQ(IntExtensionMethods::ToAbbreviatedCurrencyString(12345, 0.56f),
              "<mspace=0.56em>12.3k</mspace>");
    // The fraction is cut off before the amount is abbreviated, so 10000.9 counts as 10000.
    EXPECT_EQ(FloatExtensionMethods::ToAbbreviatedCurrencyString(10000.9f, 0.56f),
              IntExtensionMethods::ToAbbreviatedCurrencyString(10000, 0.56f));
    // Rounding would give 10000 and therefore 10k; cutting gives 9999, which stays below the
    // threshold and is written out.
    EXPECT_EQ(FloatExtensionMethods::ToAbbreviatedCurrencyString(9999.99f, 0.5f),
              "<mspace=0.5em>9999</mspace>");
}

class TextViewTest : public ::testing::Test {
protected:
    TextViewTest() {
        Platform::Engine::Node& node = scene.CreateRoot("Label");
        label = &node.AddComponent<Platform::UI::Label>();
        view = &node.AddComponent<TextView>();
    }

    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    Platform::UI::Label* label = nullptr;
    TextView* view = nullptr;
};

TEST_F(TextViewTest, AFirstSlotWithoutFormatShowsTheText) {
    view->Set("hello");
    EXPECT_EQ(label->Text(), "hello");
    EXPECT_EQ(view->GetText(), "hello");
    // No format was set, so the first Set made a single slot by itself.
    EXPECT_EQ(view->FormatArguments()->size(), 1u);
}

TEST_F(TextViewTest, AFormatWithTwoSlotsShowsTheOnesThatAreSet) {
    view->SetFormatFromSceneData("{0}/{1}");
    EXPECT_EQ(view->FormatArgumentCount(), 2);
    view->Set("5");
    // Slot 1 has no value yet and is shown as empty text, not as an error.
    EXPECT_EQ(label->Text(), "5/");
    view->Set(7, 1);
    EXPECT_EQ(label->Text(), "5/7");
}

TEST_F(TextViewTest, PlaceholdersAreCountedPerBracePair) {
    // Counts pairs, not distinct indices, so the same index used twice gives 2. An escaped pair
    // such as {{x}} counts as one as well, so the result can be higher than the number of
    // arguments the format needs.
    EXPECT_EQ(TextViewBase::GetArgumentCountFromFormat("{0} and {0}"), 2);
    EXPECT_EQ(TextViewBase::GetArgumentCountFromFormat("{0:N0} {{x}}"), 2);
    EXPECT_EQ(TextViewBase::GetArgumentCountFromFormat("plain"), 0);
}

TEST_F(TextViewTest, IndexErrors) {
    // Without a format there is one slot, so index 1 is already outside.
    EXPECT_THROW_MESSAGE(view->Set("x", 1), Platform::IndexOutOfRangeException,
                         "Index was outside the bounds of the array.");
    // Zero slots are accepted here, but they leave no slot 0 for the plain Set that follows.
    view->SetFormatString("", 0);
    EXPECT_THROW_MESSAGE(view->Set("x"), Platform::IndexOutOfRangeException,
                         "Index was outside the bounds of the array.");
    EXPECT_THROW_MESSAGE(view->Set(std::vector<std::string>{}), Platform::IndexOutOfRangeException,
                         "Index was outside the bounds of the array.");
    EXPECT_THROW_MESSAGE(view->SetFormatString("{0}", -1), Platform::ArgumentOutOfRangeException,
                         "Specified argument was out of the range of valid values.");
}

TEST_F(TextViewTest, AFormatWithMorePlaceholdersThanSlotsFailsAndKeepsTheText) {
    view->Set("before");
    view->SetFormatString("{0} {1}", 1);
    // Slot 0 exists, so the index is valid; it is the formatting that fails, because {1} has no
    // slot. The label is written only after formatting succeeds and so keeps its text.
    EXPECT_THROW(view->Set("x"), Platform::FormatException);
    EXPECT_EQ(label->Text(), "before");
}

TEST_F(TextViewTest, SetFormatStringLeavesTheTextUntilTheNextSet) {
    view->Set("old");
    view->SetFormatString("Level {0}", 1);
    EXPECT_EQ(label->Text(), "old");
    // The list form formats the given values directly and does not store them, which is why slot 0
    // is still empty below. The indexed form does store its value.
    view->Set(std::vector<std::string>{"3"});
    EXPECT_EQ(label->Text(), "Level 3");
    EXPECT_FALSE(view->FormatArguments()->front().has_value());  // the slots are unchanged
    view->Set("4", 0);
    EXPECT_EQ(label->Text(), "Level 4");
}

TEST_F(TextViewTest, ClearForgetsFormatAndSlots) {
    view->SetFormatString("{0}!", 1);
    view->Set("a");
    view->Clear();
    EXPECT_EQ(label->Text(), "");
    EXPECT_FALSE(view->IsFormatStringInUse());
    EXPECT_EQ(view->FormatArgumentCount(), 0);
    // After Clear the slots are absent, not merely empty, so the next Set can make one as on a new
    // view. After SetFormatString with zero slots, the same call throws.
    EXPECT_FALSE(view->FormatArguments().has_value());
    view->Set("b");
    EXPECT_EQ(label->Text(), "b");
}

TEST_F(TextViewTest, TheObservableFormFollowsItsStreamUntilDisposed) {
    view->SetFormatString("x{0}", 1);
    Platform::Rx::ReactiveProperty<int> count(1);
    Platform::Rx::Disposable handle = view->Set(Platform::Rx::Observable<int>(count), 0);
    // The property hands its current value to a new subscriber, so the text is there before any
    // change.
    EXPECT_EQ(label->Text(), "x1");
    count.Set(2);
    EXPECT_EQ(label->Text(), "x2");
    // The caller holds the subscription. Once it is disposed, the later 3 no longer reaches the
    // label.
    handle.Dispose();
    count.Set(3);
    EXPECT_EQ(label->Text(), "x2");
}

TEST_F(TextViewTest, AnAbsentValueIsRefused) {
    EXPECT_THROW(view->Set(std::shared_ptr<std::string>(), 0), Platform::NullReferenceException);
}

TEST_F(TextViewTest, ColourAndOpacity) {
    view->SetColor(Platform::Color{1.0f, 0.0f, 0.0f, 1.0f});
    view->SetOpacity(0.5f);
    // Opacity replaces only the alpha; red, green and blue stay as SetColor left them.
    EXPECT_EQ(label->GetColor(), (Platform::Color{1.0f, 0.0f, 0.0f, 0.5f}));
    Platform::World::WorldServices::Install(engine);
    Platform::Tweens::TweenHandle tween =
        view->TweenColor(Platform::Color{0.0f, 0.0f, 1.0f, 1.0f}, 1.0f);
    // Five frames of 0.25 s make 1.25 s, which is past the tween's one second, so the exact end
    // colour is expected, with alpha back from 0.5 to 1.
    engine.RunFrames(5, 0.25f);
    EXPECT_EQ(label->GetColor(), (Platform::Color{0.0f, 0.0f, 1.0f, 1.0f}));
}

}  // namespace
}  // namespace Qor::UI
