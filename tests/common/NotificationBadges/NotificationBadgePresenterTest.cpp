/*
 * Checks which badge key a marker displays and with what text. The fixture builds a small node
 * tree with a marker and a presenter, connects the presenter to a badge controller through an
 * asset, and lets tests change badges while watching the handler, the label and DisplayedKey. The
 * first active key in list order wins, unless a hide key is active. No test steps the engine, so
 * the marker has to follow a badge change within the call that makes it.
 */
#include "common/NotificationBadges/Presentation/NotificationBadgePresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/NotificationBadges/NotificationBadgeController.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Label.h"
#include "tests/support/Assertions.h"

namespace Qor::NotificationBadges::Presentation {
namespace {

class BadgePresenter : public ::testing::Test {
protected:
    BadgePresenter() {
        asset->ResetValue();
        asset->SetValue(badges);
        Platform::Engine::Node& root = scene.CreateRoot("Button");
        Platform::Engine::Node& marker = root.CreateChild("Marker");
        label = &marker.AddComponent<Platform::UI::Label>();
        auto& view = marker.AddComponent<Qor::UI::TextView>();
        handler = &marker.AddComponent<ActiveAnimations::ActiveHandler>();
        // A sibling of the marker, so switching this node on and off leaves the marker's own node
        // alone.
        presenterNode = &root.CreateChild("Presenter");
        // Made inactive before the component is added, so that the presenter does not start while
        // its fields are still unset.
        presenterNode->SetActive(false);
        presenter = &presenterNode->AddComponent<NotificationBadgePresenter>();
        presenter->notificationBadgeController = asset;
        presenter->activeHandler =
            Platform::Engine::WeakRef<ActiveAnimations::ActiveHandler>(*handler);
        presenter->textView = Platform::Engine::WeakRef<Qor::UI::TextView>(view);
    }
    // Fills both key lists while the node is inactive and only then activates it, so the presenter
    // starts with its full set of keys. Later changes go through AddKey and InsertKey.
    void Enable(std::vector<std::string> keys, std::vector<std::string> hide = {}) {
        presenter->orderedKeys = std::move(keys);
        presenter->hideWhenActiveKeys = std::move(hide);
        presenterNode->SetActive(true);
    }
    bool Shown() const { return handler->IsActive(); }

    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    std::shared_ptr<NotificationBadgeController> badges =
        std::make_shared<NotificationBadgeController>();
    std::shared_ptr<NotificationBadgeControllerReactiveAsset> asset =
        std::make_shared<NotificationBadgeControllerReactiveAsset>();
    // Plain pointers to nodes and components that live in the scene; the fixture does not own
    // them.
    Platform::UI::Label* label = nullptr;
    ActiveAnimations::ActiveHandler* handler = nullptr;
    Platform::Engine::Node* presenterNode = nullptr;
    NotificationBadgePresenter* presenter = nullptr;
};

struct AmountCase {
    std::int32_t amount;
    const char* text;
};

class BadgeAmountText : public ::testing::TestWithParam<AmountCase> {};

TEST_P(BadgeAmountText, ShowsTheNumberUpTo99) {
    EXPECT_EQ(NotificationBadgePresenter::AmountText(GetParam().amount), GetParam().text);
}

// 99 is the last amount shown as a number and 100 the first shown as 99+; zero and negative
// amounts give an empty text.
INSTANTIATE_TEST_SUITE_P(Amounts, BadgeAmountText,
                         ::testing::Values(AmountCase{0, ""}, AmountCase{1, "1"},
                                           AmountCase{99, "99"}, AmountCase{100, "99+"},
                                           AmountCase{-5, ""}, AmountCase{150, "99+"}));

TEST_F(BadgePresenter, AnEmptyKeyListNeverShowsTheMarker) {
    Enable({});
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(presenter->DisplayedKey().has_value());
}

TEST_F(BadgePresenter, ShowsTheAmountOfTheFirstActiveKeyAndFollowsIt) {
    badges->SetAmount("a", 3);
    badges->SetAmount("b", 150);
    Enable({"a", "b"});
    // Both keys have amounts but neither is active; an amount alone does not show the marker.
    EXPECT_FALSE(Shown());
    badges->SetActive("b");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(label->Text(), "99+");
    // A ping is enough to make a active, and a stands before b in the list, so the text switches
    // from 99+ to 3.
    badges->Ping("a");
    EXPECT_EQ(presenter->DisplayedKey(), std::optional<std::string>("a"));
    EXPECT_EQ(label->Text(), "3");
    badges->SetAmount("a", 100);
    EXPECT_EQ(label->Text(), "99+");
    badges->SetAmount("b", 1);  // not displayed: the label stays
    EXPECT_EQ(label->Text(), "99+");
    badges->ConsumePing("a");
    // The display falls back to b and shows 1, the amount set while b was not displayed.
    EXPECT_EQ(label->Text(), "1");
}

TEST_F(BadgePresenter, AHideKeyHidesTheMarkerWhileActive) {
    badges->SetActive("a");
    Enable({"a"}, {"more-important"});
    EXPECT_TRUE(Shown());
    badges->SetActive("more-important");
    EXPECT_FALSE(Shown());
    // The ordinary key stayed active all along, so the marker returns without a new change to it.
    badges->SetInactive("more-important");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(presenter->DisplayedKey(), std::optional<std::string>("a"));
}

TEST_F(BadgePresenter, InsertKeyTakesIndexesUpToTheLength) {
    Enable({"a"});
    // Index 1 equals the present length, which appends. The handle is kept because disposing it
    // takes the key out again.
    auto appended = presenter->InsertKey(1, "b");
    EXPECT_EQ(presenter->OrderedKeys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_THROW_MESSAGE(static_cast<void>(presenter->InsertKey(3, "c")),
                         Platform::ArgumentOutOfRangeException,
                         "Index must be within the bounds of the list.");
    // Repeats the refused call to read ParamName, which the message check above does not look at.
    try {
        auto inserted = presenter->InsertKey(3, "c");
        ADD_FAILURE() << "no error";
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "index");
    }
    EXPECT_THROW(static_cast<void>(presenter->InsertKey(-1, "c")),
                 Platform::ArgumentOutOfRangeException);
    appended.Dispose();
    // Disposing the handle removed b, and the refused inserts left nothing behind.
    EXPECT_EQ(presenter->OrderedKeys(), (std::vector<std::string>{"a"}));
}

TEST_F(BadgePresenter, AnAddedKeyLeavesTheMarkerWhenItsHandleIsDisposed) {
    badges->SetActive("x");
    Enable({});
    // The presenter is already enabled and x already active, so adding the key shows the marker at
    // once.
    auto added = presenter->AddKey("x");
    EXPECT_TRUE(Shown());
    added.Dispose();
    EXPECT_FALSE(Shown());
}

TEST_F(BadgePresenter, DisablingWithConsumePingOnDisableClearsThePingsOfItsKeys) {
    presenter->consumePingOnDisable = true;
    badges->Ping("a");
    badges->Ping("b");
    badges->Ping("other");
    Enable({"a", "b"});
    presenterNode->SetActive(false);
    // The key other is not in the presenter's list, so its ping stays.
    EXPECT_EQ(badges->GetPingedKeys(), (std::vector<std::string>{"other"}));
}

}  // namespace
}  // namespace Qor::NotificationBadges::Presentation
