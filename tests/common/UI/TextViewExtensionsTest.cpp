/*
 * Checks the calls that set or clear text, or set a colour, on a whole array of text views. The
 * fixture makes three nodes, each with a label and a text view, and the tests read the outcome
 * from the labels. The array is walked in order, so a failure part way leaves earlier labels
 * changed and later ones untouched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/UI/TextViewExtensions.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Label.h"
#include "tests/support/Assertions.h"

namespace Qor::UI {
namespace {

class TextViewExtensionsTest : public ::testing::Test {
protected:
    TextViewExtensionsTest() {
        for (int i = 0; i < 3; ++i) {
            Platform::Engine::Node& node = scene.CreateRoot("Label" + std::to_string(i));
            labels.push_back(&node.AddComponent<Platform::UI::Label>());
            views.push_back(node.AddComponent<TextView>());
        }
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (auto* label : labels) texts.push_back(label->Text());
        return texts;
    }

    // Must stay declared before the scene, which is created from it, because members are
    // initialised in declaration order.
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    // Runs parallel to the views: the same index in both lists means the same node.
    std::vector<Platform::UI::Label*> labels;
    TextViewExtensions::TextViews views;
};

TEST_F(TextViewExtensionsTest, SetsTheTextOnEveryLabel) {
    TextViewExtensions::SetAll(views, "Ready");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Ready", "Ready", "Ready"}));
    TextViewExtensions::SetAll(views, 42);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"42", "42", "42"}));
    // The 2 is the number of slots for the format, and the list fills them in order, so 3 and 5
    // give "3 of 5".
    TextViewExtensions::SetAll(views, std::string("{0} of {1}"), 2,
                               std::vector<std::string>{"3", "5"});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"3 of 5", "3 of 5", "3 of 5"}));
    TextViewExtensions::ClearAll(views);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "", ""}));
}

TEST_F(TextViewExtensionsTest, SetsTheColourOnEveryLabel) {
    const Platform::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    TextViewExtensions::SetAll(views, red);
    for (auto* label : labels) EXPECT_EQ(label->GetColor(), red);
}

TEST_F(TextViewExtensionsTest, AMissingArrayChangesNothingAndAnUnsetEntryStopsTheWalk) {
    TextViewExtensions::SetAll(views, "before");
    // The cast gives the null a pointer type, which selects the overload that accepts a missing
    // array.
    TextViewExtensions::SetAll(static_cast<const TextViewExtensions::TextViews*>(nullptr), "x");
    TextViewExtensions::ClearAll(static_cast<const TextViewExtensions::TextViews*>(nullptr));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"before", "before", "before"}));
    // Unsets the middle entry: index 0 is written, index 1 throws, and index 2 is never reached
    // and keeps its old text.
    views[1] = {};
    EXPECT_THROW(TextViewExtensions::SetAll(views, "after"), Platform::NullReferenceException);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"after", "before", "before"}));
}

}  // namespace
}  // namespace Qor::UI
