/*
 * Runs the shop's presenters as components in an engine scene and checks what they put on labels,
 * nodes and recording lists. The tests build nodes, give the components their references, hand
 * over a model, and then change the model to see whether the view follows. Test doubles sit at the
 * edges: a product whose purchase ends when the test says so, a provider that counts its
 * subscriptions, and subclasses that record calls of protected hooks. References have to be in
 * place before SetUp or activation, because that is when the presenters read them. Clocks are
 * fixed, so the waits move on only with engine steps.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "common/FlyingIcons/Presentation/FlyingIconsPresenter.h"
#include "common/Inventory/Inventory.h"
#include "common/Shop/CurrencyPurchaseOption.h"
#include "common/Shop/FirstPurchaseCurrencyPurchaseReward.h"
#include "common/Shop/Presentation/PurchaseOptionRequirementPresenters.h"
#include "common/Shop/Presentation/ShopOfferPresenter.h"
#include "common/Shop/Presentation/ShopOfferPurchaseOptionPresenters.h"
#include "common/Shop/Presentation/ShopOfferRewardPresenters.h"
#include "common/Shop/ShopController.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "common/UI/TextView.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Qor::Shop::Presentation {
namespace {

using Platform::DateTimeOffset;

// A store product whose purchases the test answers.
class AnsweredProduct final : public InAppPurchases::IInAppPurchase {
public:
    // Stays false in the purchase test, so the taps there start purchases although the product
    // never reports itself available.
    Platform::Rx::ReactiveProperty<bool> available{false};
    int started = 0;
    // One source for each PurchaseAsync call, in call order: answers[0] ends the first purchase
    // and answers[1] the second.
    std::vector<Platform::Tasks::CompletionSource<InAppPurchases::PurchaseResultState>> answers;
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAvailable() override { return available; }
    std::string GetLocalizedPrice() const override { return price; }
    void Purchase() override {}
    Platform::Tasks::Task<InAppPurchases::PurchaseResultState> PurchaseAsync() override {
        ++started;
        // The source is kept so that the test can complete it later. Until then the returned task
        // is pending, which keeps the presenter in its processing state.
        answers.emplace_back();
        return answers.back().Task();
    }
    const std::string& Id() const override { return id; }
    std::string id = "gems.small";
    // Changed by the test after SetUp to show that the label does not follow a later price.
    std::string price = "Not available";
};

// Members are initialised in the order of their declaration, so the engine must come before the
// scene that it creates.
struct Scene {
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Shop");
};

// The first tap leaves a purchase pending, so the second one is dropped. A failed and a successful
// answer both end the processing state, and after the failure the next tap starts purchase number
// two.
TEST(ShopOfferInAppPurchasePurchaseOptionPresenter,
     ADoubleTapStartsOnePurchaseAndALaterTapAnother) {
    Scene s;
    auto& node = s.scene.CreateRoot("Buy");
    auto& button = node.AddComponent<Platform::UI::Button>();
    auto& label = node.AddComponent<Platform::UI::Label>();
    auto& cost = node.AddComponent<UI::TextView>();
    auto& presenter = node.AddComponent<ShopOfferInAppPurchasePurchaseOptionPresenter>();
    presenter.SetButton(&button);
    presenter.SetCostText(&cost);
    presenter.SetEnabled(
        false);  // the button is read when enabled: enable again now that it is set
    presenter.SetEnabled(true);
    auto product = std::make_shared<AnsweredProduct>();
    auto option = std::make_shared<InAppPurchasePurchaseOption>(product);
    // The offer has no rewards, so a purchase here exercises the button and the option alone.
    auto offer = std::make_shared<ShopOfferController>(
        "gems.small", "", "HardCurrencyOffers", 0,
        std::vector<ShopOfferController::RewardPointer>{}, option);
    presenter.SetUp(offer, option);
    EXPECT_EQ(label.Text(), "Not available");
    product->price = "$0.99";  // shown once: the text keeps what it showed at SetUp
    EXPECT_EQ(label.Text(), "Not available");

    button.InvokeClick();
    button.InvokeClick();
    EXPECT_EQ(product->started, 1);
    EXPECT_TRUE(presenter.IsProcessingPurchaseClicked());
    // The presenter continues inside SetResult: its processing flag is already down on the next
    // line, with no engine step between.
    product->answers[0].SetResult(InAppPurchases::PurchaseResultState::Failed);
    EXPECT_FALSE(presenter.IsProcessingPurchaseClicked());
    button.InvokeClick();
    EXPECT_EQ(product->started, 2);
    product->answers[1].SetResult(InAppPurchases::PurchaseResultState::Success);
    EXPECT_FALSE(presenter.IsProcessingPurchaseClicked());
}

// Fixes the local time zone for a test and puts the old one back. A daily requirement ends at
// local midnight, so the expected duration would otherwise depend on the machine. The zone is
// given by name, so the system needs its zone data.
class BerlinClock : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied before setenv runs, because the pointer from getenv may no longer be
        // valid once the environment changes.
        if (const char* old = std::getenv("TZ")) previous = old;
        hadZone = std::getenv("TZ") != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        // The C library takes up a changed TZ reliably only after this call, so it follows the
        // change both here and in TearDown.
        tzset();
    }
    void TearDown() override {
        // A variable that was unset is removed again instead of being set to an empty text, which
        // the C library treats differently.
        if (hadZone)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadZone = false;
    std::string previous;
};

// Two clocks take part. The requirement is used at 22:00 by its own clock, which sets the target
// to midnight, while the view counts from the device clock at 22:30. That leaves 1h 30m; counting
// from the requirement's clock would give two hours.
TEST_F(BerlinClock, ADailyRequirementPresenterAt2230ShowsAnHourAndAHalf) {
    Scene s;
    auto clock = std::make_shared<TimeProviders::FakeTimeProvider>();
    clock->SetFakeNow(DateTimeOffset::Parse("2024-07-01T22:00:00+02:00"));
    // MinValue as the last purchase lets the requirement start fulfilled, so the use below is what
    // begins the wait.
    auto requirement =
        std::make_shared<DailyPurchaseOptionRequirement>(clock, DateTimeOffset::MinValue);
    requirement->Initialize();
    requirement->OnPurchaseOptionUsed();

    auto& root = s.scene.CreateRoot("Daily");
    auto& available = s.scene.CreateRoot("Available");
    auto& unavailable = s.scene.CreateRoot("Unavailable");
    auto& timer = s.scene.CreateRoot("Timer");
    auto& label = timer.AddComponent<Platform::UI::Label>();
    auto& view = timer.AddComponent<UI::TimeSpanView>();
    const DateTimeOffset deviceNow = DateTimeOffset::Parse("2024-07-01T22:30:00+02:00");
    // The view and the presenter each have a device clock of their own, and both get the same
    // fixed time so that they agree on the remaining duration.
    view.SetDeviceClock([deviceNow] { return deviceNow; });
    auto& presenter = root.AddComponent<DailyPurchaseOptionRequirementPresenter>();
    presenter.SetIsAvailableText(&available);
    presenter.SetIsUnavailableObject(&unavailable);
    presenter.SetTimeUntilAvailableText(&view);
    presenter.SetDeviceClock([deviceNow] { return deviceNow; });
    presenter.SetUp(requirement);
    EXPECT_EQ(label.Text(), "1h 30m");
    // While the wait lasts, the node for the available state is hidden, and the unavailable node
    // and the timer are shown.
    EXPECT_FALSE(available.ActiveSelf());
    EXPECT_TRUE(unavailable.ActiveSelf());
    EXPECT_TRUE(timer.ActiveSelf());
}

// The requirement starts unfulfilled because its next available time lies two minutes ahead;
// nothing is purchased here. When the wait ends, the presenter swaps the timer for the available
// node.
TEST_F(BerlinClock, ATimedRequirementPresenterHidesTheDurationOnceFulfilled) {
    Scene s;
    auto clock = std::make_shared<TimeProviders::FakeTimeProvider>();
    // The clock keeps its default time, since only the distance of two minutes matters to this
    // test.
    const DateTimeOffset now = clock->GetNow();
    auto requirement =
        std::make_shared<TimedPurchaseOptionRequirement>(clock, 2.0f, now.AddMinutes(2));
    requirement->Initialize();
    auto& root = s.scene.CreateRoot("Timed");
    auto& available = s.scene.CreateRoot("Available");
    auto& timer = s.scene.CreateRoot("Timer");
    auto& label = timer.AddComponent<Platform::UI::Label>();
    auto& view = timer.AddComponent<UI::TimeSpanView>();
    // The device clock never moves, so the switch at the end comes from the requirement's own wait
    // and not from a countdown that reaches zero.
    view.SetDeviceClock([now] { return now; });
    auto& presenter = root.AddComponent<TimedPurchaseOptionRequirementPresenter>();
    presenter.SetIsAvailableText(&available);
    presenter.SetTimeUntilAvailableText(&view);
    presenter.SetDeviceClock([now] { return now; });
    presenter.SetUp(requirement);
    EXPECT_EQ(label.Text(), "2m 0s");
    EXPECT_FALSE(available.ActiveSelf());
    // The wait is 2 minutes, or 120 steps of one second; one more step leaves room for the end of
    // the wait to be handled.
    for (int i = 0; i < 121; ++i) s.engine.Step(1.0f);
    EXPECT_TRUE(requirement->IsFulfilled().Value());
    EXPECT_TRUE(available.ActiveSelf());
    EXPECT_FALSE(timer.ActiveSelf());
}

// Counts the texts the reward presenter's provider is asked for.
class CountingProvider final : public Items::IInventoryItemPresentationProvider {
public:
    using IInventoryItemPresentationProvider::GetConfig;
    using IInventoryItemPresentationProvider::Present;
    // Only the overload that takes an observable amount counts here. The overloads with a fixed
    // amount do nothing, so a presenter that used them would leave both the count and the label
    // unchanged.
    int streams = 0;
    void Present(std::string_view, Platform::UI::Image&) override {}
    Platform::Rx::Disposable Present(std::string_view, std::string_view, UI::TextView& view,
                                     Platform::Rx::Observable<BigDouble> amount) override {
        ++streams;
        // The subscription can outlive the view. The weak reference is checked for each value, so
        // an amount that arrives after the view is gone is dropped.
        Platform::Engine::WeakRef<UI::TextView> weak(view);
        return amount.Subscribe([weak](const BigDouble& value) {
            if (auto* shown = weak.Get())
                shown->Set(std::to_string(static_cast<int>(value.ToDouble())));
        });
    }
    void Present(std::string_view, std::string_view, UI::TextView&, std::int32_t) override {}
    void Present(std::string_view, std::string_view, UI::TextView&, float) override {}
    void Present(std::string_view, std::string_view, UI::TextView&, const BigDouble&) override {}
    Platform::Rx::Disposable Present(std::string_view, const Graphics*, const Graphics*) override {
        return {};
    }
    // The reward presenter is not expected to ask for a configuration, and a call would show
    // itself by this exception.
    const Items::InventoryItemPresentationConfig& GetConfig(std::string_view) const override {
        throw Platform::InvalidOperationException("not used");
    }
};

// Records each grant as the id and the whole part of the amount, for example "gems.small 120".
class RecordingRewardPresenter final : public ShopOfferCurrencyPurchaseRewardPresenter {
public:
    std::vector<std::string> granted;

protected:
    void OnRewardGranted(const std::string& id, const BigDouble& amount) override {
        granted.push_back(id + " " + std::to_string(static_cast<int>(amount.ToDouble())));
    }
};

// SetUp subscribes to the amount, so the label follows later changes without another SetUp, and a
// grant reaches the hook with the amount valid at that moment.
TEST(ShopOfferCurrencyPurchaseRewardPresenter, PresentsTheAmountTwiceAtSetUpAndHearsEveryGrant) {
    Scene s;
    auto& node = s.scene.CreateRoot("Reward");
    auto& label = node.AddComponent<Platform::UI::Label>();
    auto& text = node.AddComponent<UI::TextView>();
    auto& presenter = node.AddComponent<RecordingRewardPresenter>();
    auto provider = std::make_shared<CountingProvider>();
    // The provider and the text entry must be set before SetUp, which makes its subscriptions
    // through them at once.
    presenter.RewardPresenter().presentationProvider = provider;
    presenter.RewardPresenter().texts.push_back({"{amount}", &text, {}});
    auto inventory = std::make_shared<Items::Inventory>();
    auto amount = std::make_shared<Platform::Rx::ReactiveProperty<BigDouble>>(BigDouble(80));
    auto reward =
        std::make_shared<CurrencyPurchaseReward>(inventory, "hard-currency", amount, "gems.small");
    presenter.SetUp(reward);
    // There is a single text entry, yet SetUp presents it twice. Both streams write the same value
    // to the same view, so the label alone would not reveal the second one.
    EXPECT_EQ(provider->streams, 2);
    EXPECT_EQ(label.Text(), "80");
    amount->Set(BigDouble(120));
    EXPECT_EQ(label.Text(), "120");
    (void)reward->GrantReward();
    // The recorded id is the reward's last constructor argument, not the item id "hard-currency",
    // and the amount is the changed 120, not the initial 80.
    EXPECT_EQ(presenter.granted, (std::vector<std::string>{"gems.small 120"}));
    EXPECT_EQ(presenter.MaxParticleCountPerBurst(), 20);
}

// An offer presenter that records the offers it is given.
class RecordingOfferPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<ShopOfferController>> {
public:
    // Gets an entry for each model handed over, so an empty list proves that no offer was found.
    std::vector<std::string> shown;

protected:
    void OnModelChanged(const std::shared_ptr<ShopOfferController>& offer) override {
        shown.push_back(offer->Id());
    }
};

// Builds an offer that needs no product, currency or reward. Its category and index are the two
// keys by which a finder looks it up.
std::shared_ptr<ShopOfferController> FreeOffer(std::string id, std::string category,
                                               std::int32_t index) {
    return std::make_shared<ShopOfferController>(std::move(id), "", std::move(category), index,
                                                 std::vector<ShopOfferController::RewardPointer>{},
                                                 std::make_shared<FreePurchaseOption>());
}

// Holds three offers in two categories. "HardCurrencyOffers" has the indices 0 and 1, so index 2
// is the first one missing, which the failing cases below depend on.
struct ShopScene : Scene {
    std::shared_ptr<ShopControllerReactiveAsset> holder =
        ReactiveAssets::LoadAsset<ShopControllerReactiveAsset>();
    ShopScene() {
        // The controller is stored before a card can be made, because a finder looks up its offer
        // as soon as its node activates.
        holder->SetValue(
            std::make_shared<ShopController>(std::vector<std::shared_ptr<ShopOfferController>>{
                FreeOffer("daily", "Daily", 0), FreeOffer("gems.small", "HardCurrencyOffers", 0),
                FreeOffer("gems.large", "HardCurrencyOffers", 1)}));
    }
    // The finder and the offer presenter on one node, created in the scene when it activates.
    std::pair<ShopOfferPresenter*, RecordingOfferPresenter*> Card(std::string category,
                                                                  std::int32_t index) {
        auto& node = scene.CreateRoot("Card");
        // Keeps the finder from starting its lookup while the controller, category, index and
        // target are still being set.
        node.SetActive(false);
        auto& offer = node.AddComponent<RecordingOfferPresenter>();
        auto& finder = node.AddComponent<ShopOfferPresenter>();
        finder.SetShopController(holder);
        finder.SetCategoryId(std::move(category));
        finder.SetIndexInCategory(index);
        finder.SetShopOfferPresenter(offer);
        // The lookup runs within this call. A missing key ends up in the log and does not escape
        // as an exception, so the card is returned in that case too.
        node.SetActive(true);
        return {&finder, &offer};
    }
};

// Index 1 must give "gems.large" and not its neighbour at index 0, and the second card shows that
// the category is used as well. Both cards read the same controller.
TEST(ShopOfferPresenter, GivesTheOfferAtItsCategoryAndIndexToTheOfferPresenter) {
    ShopScene s;
    const auto [finder, offer] = s.Card("HardCurrencyOffers", 1);
    EXPECT_EQ(offer->shown, (std::vector<std::string>{"gems.large"}));
    const auto [daily, dailyOffer] = s.Card("Daily", 0);
    EXPECT_EQ(dailyOffer->shown, (std::vector<std::string>{"daily"}));
}

// The keys to look up, and a text that the logged error has to contain.
struct MissingOffer {
    std::string category;
    std::int32_t index;
    std::string message;
};

class ShopOfferPresenterMissing : public ::testing::TestWithParam<MissingOffer> {};

// The error names the key that failed: the category when that is unknown, otherwise the index
// within it.
TEST_P(ShopOfferPresenterMissing, FailsTheCreationWithTheMissingKey) {
    ShopScene s;
    // The capture has to exist before the card is created, since the error is logged during
    // activation.
    Platform::LogCapture capture;
    const auto [finder, offer] = s.Card(GetParam().category, GetParam().index);
    EXPECT_TRUE(offer->shown.empty());
    const auto errors = capture.Messages(Platform::LogLevel::Exception);
    // Stops the test when the count differs, so that errors[0] below is not read from an empty
    // list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(GetParam().message), std::string::npos) << errors[0];
}

// The first case fails at the category; the second finds its category and fails at the index.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShopOfferPresenterMissing,
    ::testing::Values(MissingOffer{"Weekly", 0,
                                   "The given key 'Weekly' was not present in the dictionary."},
                      MissingOffer{"HardCurrencyOffers", 2,
                                   "The given key '2' was not present in the dictionary."}));

// A first-purchase reward worth double while its bonus is active.
class DoubledFirstPurchase final : public FirstPurchaseCurrencyPurchaseReward {
public:
    // The standard amount and the bonus are both 80, so the reward is worth 160 while the bonus is
    // active and 80 afterwards.
    DoubledFirstPurchase(std::shared_ptr<Items::IInventory> inventory,
                         std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> bonus)
        : FirstPurchaseCurrencyPurchaseReward(
              std::move(inventory), "hard-currency",
              std::make_shared<Platform::Rx::ReactiveProperty<BigDouble>>(BigDouble(80)),
              "gems.small", std::move(bonus), BigDouble(80)) {}

protected:
    // Writes the amount from inside the flag's change. Whoever listens to both the amount and the
    // flag is therefore told twice for one change of the flag.
    void OnFirstPurchaseRewardActiveChanged(bool active) override {
        MutableAmount().Set(active ? StandardAmount() + FirstPurchaseBonusAmount()
                                   : StandardAmount());
    }
};

// Records into the test's lists, which outlive the component.
class RecordingFirstPurchasePresenter final : public ShopOfferFirstPurchaseCurrencyRewardPresenter {
public:
    // Both pointers must be set before SetUp, which calls UpdateView at once and writes through
    // them.
    std::vector<std::string>* views = nullptr;
    std::vector<std::string>* granted = nullptr;

protected:
    // An entry is the whole amount, followed by " bonus" while the flag is set: "160 bonus" or
    // "80".
    void UpdateView(FirstPurchaseCurrencyPurchaseReward& reward) override {
        views->push_back(std::to_string(static_cast<int>(reward.Amount().Value().ToDouble())) +
                         (reward.IsFirstPurhaseBonusActive().Value() ? " bonus" : ""));
    }
    void OnRewardGranted(const std::string& id, const BigDouble& amount) override {
        granted->push_back(id + " " + std::to_string(static_cast<int>(amount.ToDouble())));
    }
};

TEST(ShopOfferFirstPurchaseCurrencyRewardPresenter, UpdatesOnEveryAmountAndFlagUntilDestroyed) {
    Scene s;
    auto& node = s.scene.CreateRoot("Reward");
    std::vector<std::string> views;
    std::vector<std::string> granted;
    auto& presenter = node.AddComponent<RecordingFirstPurchasePresenter>();
    presenter.views = &views;
    presenter.granted = &granted;
    auto inventory = std::make_shared<Items::Inventory>();
    auto bonus = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    auto reward = std::make_shared<DoubledFirstPurchase>(inventory, bonus);
    // Must come before SetUp: it raises the amount from 80 to 160, so the first views already show
    // the bonus.
    reward->Initialize();
    presenter.SetUp(reward);
    // The current amount and flag at once.
    EXPECT_EQ(views, (std::vector<std::string>{"160 bonus", "160 bonus"}));
    EXPECT_EQ(presenter.MaxParticleCountPerBurst(), 20);

    // Drops the two entries from SetUp, so that what follows comes from the grant alone.
    views.clear();
    (void)reward->GrantReward();
    // The grant of the bonus amount; the flag's end brings the amount back (the reward sets the
    // amount from inside the flag's change), and each of the two changes updates the view.
    EXPECT_EQ(granted, (std::vector<std::string>{"gems.small 160"}));
    // The flag already reads false when the amount changes, so neither entry carries " bonus".
    EXPECT_EQ(views, (std::vector<std::string>{"80", "80"}));
    // The inventory receives the full 160, although the amount is back at 80 when the grant
    // returns.
    EXPECT_EQ(inventory->GetItem("hard-currency")->Amount().ToDouble(), 160.0);

    views.clear();
    // The reward lives on in the test's shared pointer; only the presenter goes. The step of zero
    // seconds runs a frame without moving time on.
    node.Destroy();
    s.engine.Step(0.0f);
    // Turns the bonus on again, so the flag and the amount both change and a further grant
    // follows. A subscription left over from the presenter would add entries.
    bonus->Set(true);
    (void)reward->GrantReward();
    EXPECT_TRUE(views.empty());
    // This list was not cleared, so its one entry is the grant made before the destruction.
    EXPECT_EQ(granted.size(), 1u);
}

// Counts the text updates in place of performing them, so the test sees how often the presenter
// reacts and needs no label.
class CountingCurrencyOptionPresenter final : public ShopOfferCurrencyPurchaseOptionPresenter {
public:
    int updates = 0;

protected:
    void UpdateText() override { ++updates; }
};

// The presenter refreshes on two sources, the amount of the currency and the icons in flight.
// Losing the icons must not end the updates for the currency.
TEST(ShopOfferCurrencyPurchaseOptionPresenter, UpdatesOnTheCurrencyAndOnTheIconsInFlight) {
    Scene s;
    auto inventory = std::make_shared<Items::Inventory>();
    // The item is added first, because the option below is built from what GetItem returns.
    inventory->Add("soft-currency", BigDouble(100), "test");
    auto option = std::make_shared<CurrencyPurchaseOption>(
        inventory, inventory->GetItem("soft-currency"), BigDouble(30), "keys.coins");
    option->Initialize();
    auto offer = std::make_shared<ShopOfferController>(
        "keys", "", "Keys", 0, std::vector<ShopOfferController::RewardPointer>{}, option);

    auto& counter = s.scene.CreateRoot("Counter");
    auto& icons = counter.AddComponent<FlyingIcons::Presentation::FlyingIconsPresenter>();
    auto& node = s.scene.CreateRoot("Buy");
    auto& presenter = node.AddComponent<CountingCurrencyOptionPresenter>();
    // The icons are registered before SetUp, which subscribes to them; their current value makes
    // up one of the two updates counted below.
    presenter.FlyingIconsPresenters().emplace_back(icons);
    presenter.SetUp(offer, option);
    EXPECT_EQ(presenter.updates, 2);  // the currency's and the icons' current values

    inventory->Add("soft-currency", BigDouble(5), "test");
    // One change of the currency gives exactly one update, from 2 to 3.
    EXPECT_EQ(presenter.updates, 3);
    counter.Destroy();
    s.engine.Step(0.0f);
    // The count is taken after the destruction, so an update caused by the destruction itself
    // would not disturb the comparison.
    const int before = presenter.updates;
    inventory->Add("soft-currency", BigDouble(5), "test");
    EXPECT_EQ(presenter.updates, before + 1);  // the currency still; the icons are gone
    option->Dispose();
}

}  // namespace
}  // namespace Qor::Shop::Presentation
