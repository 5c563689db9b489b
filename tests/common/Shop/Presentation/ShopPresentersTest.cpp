#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/Shop/Presentation/PurchaseOptionRequirementPresenters.h"
#include "common/Shop/Presentation/ShopOfferPurchaseOptionPresenters.h"
#include "common/Shop/Presentation/ShopOfferRewardPresenters.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "common/UI/TextView.h"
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
    Platform::Rx::ReactiveProperty<bool> available{false};
    int started = 0;
    std::vector<Platform::Tasks::CompletionSource<InAppPurchases::PurchaseResultState>> answers;
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAvailable() override { return available; }
    std::string GetLocalizedPrice() const override { return price; }
    void Purchase() override {}
    Platform::Tasks::Task<InAppPurchases::PurchaseResultState> PurchaseAsync() override {
        ++started;
        answers.emplace_back();
        return answers.back().Task();
    }
    const std::string& Id() const override { return id; }
    std::string id = "gems.small";
    std::string price = "Not available";
};

struct Scene {
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Shop");
};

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
    product->answers[0].SetResult(InAppPurchases::PurchaseResultState::Failed);
    EXPECT_FALSE(presenter.IsProcessingPurchaseClicked());
    button.InvokeClick();
    EXPECT_EQ(product->started, 2);
    product->answers[1].SetResult(InAppPurchases::PurchaseResultState::Success);
    EXPECT_FALSE(presenter.IsProcessingPurchaseClicked());
}

class BerlinClock : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("TZ")) previous = old;
        hadZone = std::getenv("TZ") != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    void TearDown() override {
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

TEST_F(BerlinClock, ADailyRequirementPresenterAt2230ShowsAnHourAndAHalf) {
    Scene s;
    auto clock = std::make_shared<TimeProviders::FakeTimeProvider>();
    clock->SetFakeNow(DateTimeOffset::Parse("2024-07-01T22:00:00+02:00"));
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
    view.SetDeviceClock([deviceNow] { return deviceNow; });
    auto& presenter = root.AddComponent<DailyPurchaseOptionRequirementPresenter>();
    presenter.SetIsAvailableText(&available);
    presenter.SetIsUnavailableObject(&unavailable);
    presenter.SetTimeUntilAvailableText(&view);
    presenter.SetDeviceClock([deviceNow] { return deviceNow; });
    presenter.SetUp(requirement);
    EXPECT_EQ(label.Text(), "1h 30m");
    EXPECT_FALSE(available.ActiveSelf());
    EXPECT_TRUE(unavailable.ActiveSelf());
    EXPECT_TRUE(timer.ActiveSelf());
}

TEST_F(BerlinClock, ATimedRequirementPresenterHidesTheDurationOnceFulfilled) {
    Scene s;
    auto clock = std::make_shared<TimeProviders::FakeTimeProvider>();
    const DateTimeOffset now = clock->GetNow();
    auto requirement =
        std::make_shared<TimedPurchaseOptionRequirement>(clock, 2.0f, now.AddMinutes(2));
    requirement->Initialize();
    auto& root = s.scene.CreateRoot("Timed");
    auto& available = s.scene.CreateRoot("Available");
    auto& timer = s.scene.CreateRoot("Timer");
    auto& label = timer.AddComponent<Platform::UI::Label>();
    auto& view = timer.AddComponent<UI::TimeSpanView>();
    view.SetDeviceClock([now] { return now; });
    auto& presenter = root.AddComponent<TimedPurchaseOptionRequirementPresenter>();
    presenter.SetIsAvailableText(&available);
    presenter.SetTimeUntilAvailableText(&view);
    presenter.SetDeviceClock([now] { return now; });
    presenter.SetUp(requirement);
    EXPECT_EQ(label.Text(), "2m 0s");
    EXPECT_FALSE(available.ActiveSelf());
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
    int streams = 0;
    void Present(std::string_view, Platform::UI::Image&) override {}
    Platform::Rx::Disposable Present(std::string_view, std::string_view, UI::TextView& view,
                                     Platform::Rx::Observable<BigDouble> amount) override {
        ++streams;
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
    const Items::InventoryItemPresentationConfig& GetConfig(std::string_view) const override {
        throw Platform::InvalidOperationException("not used");
    }
};

class RecordingRewardPresenter final : public ShopOfferCurrencyPurchaseRewardPresenter {
public:
    std::vector<std::string> granted;

protected:
    void OnRewardGranted(const std::string& id, const BigDouble& amount) override {
        granted.push_back(id + " " + std::to_string(static_cast<int>(amount.ToDouble())));
    }
};

TEST(ShopOfferCurrencyPurchaseRewardPresenter, PresentsTheAmountTwiceAtSetUpAndHearsEveryGrant) {
    Scene s;
    auto& node = s.scene.CreateRoot("Reward");
    auto& label = node.AddComponent<Platform::UI::Label>();
    auto& text = node.AddComponent<UI::TextView>();
    auto& presenter = node.AddComponent<RecordingRewardPresenter>();
    auto provider = std::make_shared<CountingProvider>();
    presenter.RewardPresenter().presentationProvider = provider;
    presenter.RewardPresenter().texts.push_back({"{amount}", &text, {}});
    auto inventory = std::make_shared<Items::Inventory>();
    auto amount = std::make_shared<Platform::Rx::ReactiveProperty<BigDouble>>(BigDouble(80));
    auto reward =
        std::make_shared<CurrencyPurchaseReward>(inventory, "hard-currency", amount, "gems.small");
    presenter.SetUp(reward);
    EXPECT_EQ(provider->streams, 2);
    EXPECT_EQ(label.Text(), "80");
    amount->Set(BigDouble(120));
    EXPECT_EQ(label.Text(), "120");
    (void)reward->GrantReward();
    EXPECT_EQ(presenter.granted, (std::vector<std::string>{"gems.small 120"}));
    EXPECT_EQ(presenter.MaxParticleCountPerBurst(), 20);
}

}  // namespace
}  // namespace Qor::Shop::Presentation
