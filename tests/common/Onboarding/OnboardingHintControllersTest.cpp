/*
 * Exercises the controllers for highlights, pointers and dialogue directly, with no view attached.
 * Highlights and pointers are stored under their anchor asset, and the record of a removed entry
 * goes into a pool for a later add. The dialogue walks through the texts it was given and
 * publishes the current one as a reactive value. Error cases compare the exact message and then
 * check that what was stored before is unchanged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Onboarding/ButtonHighlights/OnboardingHighlightUIButtonController.h"
#include "common/Onboarding/Dialogue/OnboardingDialogueController.h"
#include "common/Onboarding/Pointer/OnboardingPointerController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/support/Assertions.h"

namespace Qor::Onboarding::Tests {
namespace {

using Platform::Engine::Node;
using Platform::Engine::WeakRef;

class OnboardingHintControllersTest : public ::testing::Test {
protected:
    // Makes a root node and an anchor asset of the same name; that name reappears in the error
    // text for an unknown highlight.
    std::shared_ptr<ReactiveAssets::TransformReactiveAsset> Button(const std::string& name) {
        auto asset = ReactiveAssets::LoadAsset<ReactiveAssets::TransformReactiveAsset>(name);
        asset->SetValue(WeakRef<Node>(scene.CreateRoot(name)));
        return asset;
    }
    // The animation config stays unset, because these tests read only the anchor of a highlight.
    std::shared_ptr<const OnboardingHighlightUIButtonConfig> ConfigOn(
        std::shared_ptr<ReactiveAssets::TransformReactiveAsset> anchor) {
        auto config = std::make_shared<OnboardingHighlightUIButtonConfig>();
        config->SceneAnchor = std::move(anchor);
        return config;
    }
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("Main");
};

TEST_F(OnboardingHintControllersTest, ARemovedHighlightsRecordIsReusedOnAnotherAnchor) {
    OnboardingHighlightUIButtonController highlights;
    const auto play = Button("Play");
    const auto shop = Button("Shop");
    highlights.AddHighlight(ConfigOn(play));
    // Kept across the removal so the test can tell whether the next add hands out this very
    // record.
    const auto first = highlights.ActiveHighlights().At(play);
    highlights.RemoveHighlight(play);
    EXPECT_EQ(highlights.PooledCount(), 1u);
    highlights.AddHighlight(ConfigOn(shop));
    EXPECT_EQ(highlights.ActiveHighlights().At(shop), first);
    // The reused record must be bound to the new anchor; a leftover from Play would send a view to
    // the wrong button.
    EXPECT_EQ(first->SceneAnchor(), shop);
}

TEST_F(OnboardingHintControllersTest, HighlightErrorsLeaveTheHighlightsAsTheyWere) {
    OnboardingHighlightUIButtonController highlights;
    const auto play = Button("Play");
    highlights.AddHighlight(ConfigOn(play));
    EXPECT_THROW_MESSAGE(highlights.AddHighlight(ConfigOn(play)), Platform::ArgumentException,
                         "An item with the same key has already been added.");
    EXPECT_EQ(highlights.ActiveHighlights().Count(), 1);
    const auto shop = Button("Shop");
    EXPECT_THROW_MESSAGE(highlights.RemoveHighlight(shop), Platform::ArgumentOutOfRangeException,
                         "The scene anchor is not currently highlighted. Shop");
    // After the step the node is gone and has no name to offer, so the message ends right after
    // the space. The error must still be the ordinary one, not a failure while building its text.
    shop->Value().Get()->Destroy();
    engine.Step(0.1f);
    // Written out by hand because the parameter name is checked along with the message. Reaching
    // ADD_FAILURE means that nothing was thrown.
    try {
        highlights.RemoveHighlight(shop);
        ADD_FAILURE() << "no error";
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "The scene anchor is not currently highlighted. ");
        EXPECT_EQ(error.ParamName(), "sceneAnchor");
    }
}

TEST_F(OnboardingHintControllersTest, APointerTextIsFormattedOnlyWithArguments) {
    OnboardingPointerController pointers;
    const auto play = Button("Play");
    const auto shop = Button("Shop");
    pointers.AddPointer(play, 90.0f, {1.0f, 2.0f}, "Tap {0}!", true, {"here"});
    // The same text without arguments is not formatted, so the braces survive: the first pointer
    // reads "Tap here!" and this one "Tap {0}!". A literal text may therefore contain braces.
    pointers.AddPointer(shop, 0.0f, {}, "Tap {0}!", false);
    const auto& first = *pointers.ActivePointers().At(play);
    EXPECT_EQ(first.Text(), "Tap here!");
    EXPECT_EQ(first.AngleFromAnchor(), 90.0f);
    EXPECT_EQ(first.OffsetFromAnchor(), (Platform::Vector2{1.0f, 2.0f}));
    EXPECT_TRUE(first.BlockOtherInput());
    EXPECT_EQ(pointers.ActivePointers().At(shop)->Text(), "Tap {0}!");
}

TEST_F(OnboardingHintControllersTest, PointerErrorsAreTheDictionarysAndChangeNothing) {
    OnboardingPointerController pointers;
    const auto play = Button("Play");
    pointers.AddPointer(play, 0.0f, {}, "a", false);
    EXPECT_THROW_MESSAGE(pointers.AddPointer(play, 0.0f, {}, "b", false),
                         Platform::ArgumentException,
                         "An item with the same key has already been added.");
    // The refused add must not have written its text "b" into the existing pointer.
    EXPECT_EQ(pointers.ActivePointers().At(play)->Text(), "a");
    pointers.RemovePointer(play);
    EXPECT_THROW_MESSAGE(pointers.RemovePointer(play), Platform::KeyNotFoundException,
                         "The given key was not present in the dictionary.");
    // Only one removal succeeded, yet two records are pooled: the refused add had taken a record
    // as well, and that one is not lost.
    EXPECT_EQ(pointers.PooledCount(), 2u);
}

TEST_F(OnboardingHintControllersTest, TheDialogueShowsItsTextsInTurnThenTheEmptyText) {
    OnboardingDialogueController dialogue;
    std::vector<std::optional<std::string>> seen;
    auto watch = dialogue.CurrentDialogueText().Subscribe(
        [&seen](const std::optional<std::string>& text) { seen.push_back(text); });
    // Add shows the first text at once, so two advances are enough to reach "three".
    dialogue.Add({{"one", "two", "three"}});
    dialogue.AdvanceStep();
    dialogue.AdvanceStep();
    EXPECT_EQ(dialogue.CurrentDialogueText().Value(), std::optional<std::string>("three"));
    dialogue.AdvanceStep();
    // The third advance moved past the last text to the empty one. This further advance changes
    // nothing, so seen holds "" only once.
    dialogue.AdvanceStep();
    EXPECT_EQ(seen,
              (std::vector<std::optional<std::string>>{std::nullopt, "one", "two", "three", ""}));
    // A dialogue without texts has no first entry to show. The add fails and the current text
    // stays as it was.
    EXPECT_THROW_MESSAGE(dialogue.Add({}), Platform::IndexOutOfRangeException,
                         "Index was outside the bounds of the array.");
    EXPECT_EQ(dialogue.CurrentDialogueText().Value(), std::optional<std::string>(""));
}

TEST_F(OnboardingHintControllersTest, TwoEqualTextsInARowNotifyOnce) {
    OnboardingDialogueController dialogue;
    int changes = 0;
    auto watch = dialogue.CurrentDialogueText().Subscribe(
        [&changes](const std::optional<std::string>&) { ++changes; });
    dialogue.Add({{"same", "same"}});
    // The step moves on to the second text, but the reactive value stays quiet when it is set to
    // an equal one. A subscriber therefore cannot count steps by counting notifications.
    dialogue.AdvanceStep();
    EXPECT_EQ(changes, 2);  // the missing text at subscription, then "same" once
}

}  // namespace
}  // namespace Qor::Onboarding::Tests
