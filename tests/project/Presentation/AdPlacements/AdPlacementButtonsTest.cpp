/*
 * Checks two advertisement buttons on small scenes built by hand. The first follows a manager's
 * active placement: it shows the button and the reward amount while a placement of its own type is
 * offered, and a click watches that placement. The second fills a slider with the share of boost
 * time left and lets a click through while another advertisement may be watched. The fakes count
 * the watches, so the tests drive them through reactive properties and clicks and then compare the
 * counts, the labels and the nodes' active state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/Presentation/InventoryItemPresentationProvider.h"
#include "common/UI/TextView.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "project/Presentation/AdPlacements/BoostIncomeButtonPresenter.h"
#include "project/Presentation/AdPlacements/InstantIncomeTimedAdPlacementButton.h"

namespace Qor::Falvenor::AdPlacements::Presentation {
namespace {

using Platform::TimeSpan;
using TimedAdPlacements::ITimedAdPlacement;

// A placement that counts the advertisements it is asked to show.
class CountedPlacement : public virtual ITimedAdPlacement {
public:
    bool CanBeActivated() override { return true; }
    std::int32_t ShowPriority() override { return 0; }
    float ActiveTimeInSeconds() override { return 60; }
    // The body has nothing to wait for, so once started it counts and finishes in one go; the
    // tests read watches straight after a click.
    Platform::Tasks::Task<bool> Watch() override {
        ++watches;
        co_return true;
    }
    void StartRewards() override {}
    void Close() override {}
    // Both events share one subject that is not fired here, so a listener hears neither a watched
    // nor a closed advertisement.
    Platform::Rx::Observable<Platform::Rx::Unit> OnAdWatched() override { return subject; }
    Platform::Rx::Observable<Platform::Rx::Unit> OnAdClosed() override { return subject; }

    int watches = 0;

private:
    Platform::Rx::Subject<Platform::Rx::Unit> subject;
};

// Takes the placement behaviour from CountedPlacement and adds the reward. The base is inherited
// virtually so that it can be shared with the other interface instead of appearing twice.
class InstantIncome final : public CountedPlacement, public IInstantIncomeTimedAdPlacement {
public:
    explicit InstantIncome(double amount)
        : reward(std::make_shared<const Items::InventoryItem>("soft-currency", BigDouble(amount))) {
    }
    Platform::Rx::IReadOnlyReactiveProperty<Items::IReadOnlyInventory::ItemPointer>& Reward()
        override {
        return reward;
    }
    // Public so that a test can change the reward while the placement is shown, or after it was
    // replaced.
    Platform::Rx::ReactiveProperty<Items::IReadOnlyInventory::ItemPointer> reward;
};

class OfferingManager final : public TimedAdPlacements::ITimedAdPlacementManager {
public:
    TimedAdPlacements::SecondsRange AdFrequencyRangeInSeconds() const override { return {}; }
    void SetAdFrequencyRangeInSeconds(TimedAdPlacements::SecondsRange) override {}
    Platform::Rx::IReadOnlyReactiveProperty<std::shared_ptr<ITimedAdPlacement>>& ActiveTimedAd()
        override {
        return active;
    }
    TimeSpan ActiveTimeLeft() const override { return {}; }
    TimeSpan TotalActiveTime() const override { return {}; }

    // Starts with no placement; the tests offer and withdraw one by setting this.
    Platform::Rx::ReactiveProperty<std::shared_ptr<ITimedAdPlacement>> active{
        std::shared_ptr<ITimedAdPlacement>()};
};

// The references point into nodes owned by the scene, and each one is initialized from members
// above it, so the declaration order is also the order in which the scene is built.
struct TimedPage {
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Game");
    Platform::Engine::Node& root = scene.CreateRoot("Game");
    Platform::Engine::Node& buttonNode = root.CreateChild("InstantIncome");
    Platform::UI::Button& button = buttonNode.AddComponent<Platform::UI::Button>();
    Platform::Engine::Node& amountNode = buttonNode.CreateChild("Amount");
    Platform::UI::Label& amountLabel = amountNode.AddComponent<Platform::UI::Label>();
    Qor::UI::TextView& amountText = amountNode.AddComponent<Qor::UI::TextView>();
    InstantIncomeTimedAdPlacementButton& presenter =
        root.AddComponent<InstantIncomeTimedAdPlacementButton>();
    std::shared_ptr<OfferingManager> manager = std::make_shared<OfferingManager>();

    TimedPage() {
        amountText.SetFormatFromSceneData("{0}");
        // The amount presenter needs an entry for the reward's type id; this one covers
        // "soft-currency" and turns its amount on.
        presenter.InstantIncomeAmountPresenter().presentationProvider =
            std::make_shared<Items::InventoryItemPresentationProvider>(
                std::vector<std::shared_ptr<Items::InventoryItemPresentationConfig>>{
                    Items::InventoryItemPresentationConfig::Builder()
                        .SetTypeId("soft-currency")
                        .SetDisplayAmount(true)
                        .Build()});
        presenter.InstantIncomeAmountPresenter().texts.push_back({"+{amount}", &amountText, {}});
        presenter.SetButton(Platform::Engine::WeakRef<Platform::UI::Button>(button));
        // Set last, when the button, the text and the provider are in place, because the presenter
        // reacts to the model at once.
        presenter.Model().Set(manager);
    }
};

TEST(InstantIncomeTimedAdPlacementButton, HidesTheButtonWhileNoPlacementIsOffered) {
    TimedPage page;
    // The manager is there but offers nothing, which alone must hide the button.
    EXPECT_FALSE(page.buttonNode.ActiveSelf());
    auto offer = std::make_shared<InstantIncome>(1000);
    page.manager->active.Set(offer);
    EXPECT_TRUE(page.buttonNode.ActiveSelf());
    // 1000 is shortened to 1k and put into the "+{amount}" pattern.
    EXPECT_EQ(page.amountLabel.Text(), "+1k");
    page.button.InvokeClick();
    EXPECT_EQ(offer->watches, 1);
    page.manager->active.Set(nullptr);
    EXPECT_FALSE(page.buttonNode.ActiveSelf());
    // A click on the hidden button must not reach the withdrawn placement, so the count stays at
    // 1.
    page.button.InvokeClick();
    EXPECT_EQ(offer->watches, 1);
    // The offer is put back so that the next check is about the missing manager: with the
    // placement still active, clearing the model alone has to hide the button.
    page.manager->active.Set(offer);
    page.presenter.Model().Set(nullptr);
    EXPECT_FALSE(page.buttonNode.ActiveSelf());
}

TEST(InstantIncomeTimedAdPlacementButton, WatchesOnlyTheReplacingPlacementAndShowsItsReward) {
    TimedPage page;
    auto first = std::make_shared<InstantIncome>(1000);
    auto second = std::make_shared<InstantIncome>(2000);
    page.manager->active.Set(first);
    // Replaced directly, with no null in between, so the presenter must drop its link to the first
    // placement while taking the second.
    page.manager->active.Set(second);
    page.button.InvokeClick();
    EXPECT_EQ(first->watches, 0);
    EXPECT_EQ(second->watches, 1);
    EXPECT_EQ(page.amountLabel.Text(), "+2k");
    // The first placement's reward no longer reaches the label.
    first->reward.Set(
        std::make_shared<const Items::InventoryItem>("soft-currency", BigDouble(5000)));
    EXPECT_EQ(page.amountLabel.Text(), "+2k");
}

TEST(InstantIncomeTimedAdPlacementButton, HidesTheButtonAndLogsAPlacementOfAnotherType) {
    TimedPage page;
    Platform::LogCapture log;
    // A plain CountedPlacement is a valid placement but has no reward, so it is not the type this
    // button handles.
    auto other = std::make_shared<CountedPlacement>();
    page.manager->active.Set(other);
    EXPECT_FALSE(page.buttonNode.ActiveSelf());
    // The whole list is compared: one error, and no second one from the same offer.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error),
              std::vector<std::string>{
                  "The timed advertisement button got a placement of another type than its own; "
                  "the button stays hidden."});
    // The refused placement must not be left behind the button either.
    page.button.InvokeClick();
    EXPECT_EQ(other->watches, 0);
}

class Buff final : public IIncomeBuffAdPlacement {
public:
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsActive() override { return active; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanWatchAd() override { return canWatch; }
    // The times are plain values with no change signal, so the presenter has to read them again
    // each frame.
    TimeSpan ActiveTimeLeft() const override { return left; }
    TimeSpan MaxActiveTime() const override { return max; }
    Platform::Tasks::Task<bool> WatchAd() override {
        ++watches;
        co_return true;
    }

    Platform::Rx::ReactiveProperty<bool> active{false};
    Platform::Rx::ReactiveProperty<bool> canWatch{true};
    TimeSpan left = TimeSpan::FromSeconds(30);
    TimeSpan max = TimeSpan::FromSeconds(120);
    int watches = 0;
};

// As in TimedPage, the members build the scene in order, and the constructor hands over the button
// and slider before the model.
struct BuffPage {
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Game");
    Platform::Engine::Node& root = scene.CreateRoot("Game");
    Platform::UI::Button& button = root.CreateChild("Boost").AddComponent<Platform::UI::Button>();
    Platform::UI::Slider& slider = root.CreateChild("Time").AddComponent<Platform::UI::Slider>();
    BoostIncomeButtonPresenter& presenter = root.AddComponent<BoostIncomeButtonPresenter>();
    std::shared_ptr<Buff> buff = std::make_shared<Buff>();

    BuffPage() {
        presenter.SetButton(Platform::Engine::WeakRef<Platform::UI::Button>(button));
        presenter.SetSlider(Platform::Engine::WeakRef<Platform::UI::Slider>(slider));
        presenter.Model().Set(buff);
    }
};

TEST(BoostIncomeButtonPresenter, ShowsTheTimeLeftOfTheMaximumEveryFrame) {
    BuffPage page;
    // The slider is filled by the frame, not by setting the model, so one has to run before it is
    // read: 30 s of 120 s gives 0.25.
    page.engine.RunFrames(1);
    EXPECT_FLOAT_EQ(page.slider.Value(), 0.25f);
    page.buff->left = TimeSpan::FromSeconds(120);
    page.engine.RunFrames(1);
    EXPECT_FLOAT_EQ(page.slider.Value(), 1.0f);
}

TEST(BoostIncomeButtonPresenter, WatchesOnlyWhileAnotherExtensionFits) {
    BuffPage page;
    // Unlike the other button, this one is checked by its clicks and not by being hidden: a click
    // while canWatch is false must do nothing, and the same button must work again once it is
    // true.
    page.buff->canWatch.Set(false);
    page.button.InvokeClick();
    EXPECT_EQ(page.buff->watches, 0);
    page.buff->canWatch.Set(true);
    page.button.InvokeClick();
    EXPECT_EQ(page.buff->watches, 1);
}

struct FractionCase {
    double left;
    double max;
    float expected;
};

class BoostIncomeFraction : public testing::TestWithParam<FractionCase> {};

// The function is called directly with seconds left and the maximum, so no scene is needed.
TEST_P(BoostIncomeFraction, NeverDividesByZero) {
    const FractionCase& c = GetParam();
    EXPECT_FLOAT_EQ(BoostIncomeButtonPresenter::Fraction(TimeSpan::FromSeconds(c.left),
                                                         TimeSpan::FromSeconds(c.max)),
                    c.expected);
}

// A maximum of 0 gives 0 whether or not time is left. 200 of 120 would be about 1.67 and is held
// at 1, the end of the slider.
INSTANTIATE_TEST_SUITE_P(Cases, BoostIncomeFraction,
                         testing::Values(FractionCase{30, 120, 0.25f}, FractionCase{0, 120, 0.0f},
                                         FractionCase{10, 0, 0.0f}, FractionCase{0, 0, 0.0f},
                                         FractionCase{200, 120, 1.0f}));

}  // namespace
}  // namespace Qor::Falvenor::AdPlacements::Presentation
