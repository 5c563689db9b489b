#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Ads/IRewardedAd.h"
#include "common/Energy/EnergyInventoryDecorator.h"
#include "common/Energy/EnergySystemReactiveAsset.h"
#include "common/Energy/IEnergySystem.h"
#include "common/FlyingIcons/FlyingIconsControllerReactiveAsset.h"
#include "common/FlyingIcons/IFlyingIconsController.h"
#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/InventoryReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/SceneLoaderReactiveAsset.h"
#include "common/UI/TextView.h"
#include "common/UI/TimeSpanView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "project/Presentation/Energy/EnergyOfferPopUp.h"
#include "project/Presentation/Energy/EnergyTopBarPresenter.h"

namespace Qor::Falvenor::Energy::Presentation {
namespace {

using Platform::DateTimeOffset;
using Platform::TimeSpan;
using Platform::Engine::Node;
using Platform::Engine::WeakRef;

// An energy system whose values the test sets; Add and Remove change the amount without a cap.
class SetEnergy final : public Qor::Energy::IEnergySystem {
public:
    // The maximum goes only into the config and nothing clamps the amount to it, so a test can
    // hold 7 of 5.
    explicit SetEnergy(std::int32_t maximum) { config.MaxEnergy = maximum; }
    const Qor::Energy::EnergyConfig& Config() const override { return config; }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& Energy() override { return energy; }
    Platform::Rx::IReadOnlyReactiveProperty<DateTimeOffset>& LastEnergyRefillTime() override {
        return lastRefill;
    }
    TimeSpan RefillDuration() const override { return TimeSpan::FromSeconds(1800); }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& HasInfiniteEnergy() override { return infinite; }
    Platform::Rx::IReadOnlyReactiveProperty<DateTimeOffset>& InfiniteEnergyEndTime() override {
        return infiniteEnd;
    }
    // Both times come straight from fields and are not worked out from the refill time or the
    // clock, so the expected timer texts stay the same however many frames run.
    TimeSpan GetTimeToNextRefill() const override { return toNextRefill; }
    TimeSpan GetTimeUntilInfiniteEnergyEnds() const override { return untilInfiniteEnds; }
    void Add(std::int32_t amount) override { energy.Set(energy.Value() + amount); }
    void Remove(std::int32_t amount) override { energy.Set(energy.Value() - amount); }
    void AddInfiniteEnergy(std::int32_t) override {}
    void Reset() override {}

    Qor::Energy::EnergyConfig config;
    Platform::Rx::ReactiveProperty<std::int32_t> energy{0};
    Platform::Rx::ReactiveProperty<DateTimeOffset> lastRefill;
    Platform::Rx::ReactiveProperty<bool> infinite{false};
    Platform::Rx::ReactiveProperty<DateTimeOffset> infiniteEnd;
    // 1205 seconds, shown as "20m 5s".
    TimeSpan toNextRefill = TimeSpan::FromSeconds(20 * 60 + 5);
    // 7800 seconds, shown as "2h 10m".
    TimeSpan untilInfiniteEnds = TimeSpan::FromSeconds(2 * 3600 + 10 * 60);
};

// Counts calls and loads nothing. The pop-up gets two of these, one to close itself and one to
// open the shop, so the counts tell which way a click went.
class CountedLoader final : public SceneManagement::ISceneLoader {
public:
    void Load(std::optional<std::string>) override { ++loads; }
    void Unload() override { ++unloads; }
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    int loads = 0;
    int unloads = 0;
    std::shared_ptr<SceneManagement::IScene> scene;
};

// An advertisement that runs until the test answers it. Show hands out the task of a completion
// source, so the time between click and result can be checked as well as the result.
class AnsweredAd final : public Ads::IRewardedAd {
public:
    const std::string& Name() const override { return name; }
    Platform::Tasks::Task<ShowResult> Show() override {
        ++shows;
        return answer.Task();
    }
    // Forwards to the plain Show, so a call through either overload is counted in shows.
    Platform::Tasks::Task<ShowResult> Show(ParametersPointer) override { return Show(); }
    Platform::Rx::Observable<ParametersPointer> OnSuccess() override { return successes; }
    void Dispose() override {}
    std::string name = "EnergyRefill";
    // One source serves every call to Show, so a single answer settles them all.
    Platform::Tasks::CompletionSource<ShowResult> answer;
    Platform::Rx::Subject<ParametersPointer> successes;
    int shows = 0;
};

// Records flights by key and amount, such as "energy x1". The overload that takes an inventory
// item records nothing, so a test that expects an entry also pins which overload the presenter
// calls.
class CountedIcons final : public FlyingIcons::IFlyingIconsController {
public:
    void Show(const Platform::Vector3&, const std::string& key, std::int32_t amount,
              const Platform::UI::Sprite&) override {
        flown.push_back(key + " x" + std::to_string(amount));
    }
    void Show(const Platform::Vector3&, const Items::IInventoryItem&,
              const std::optional<std::string>&, std::optional<std::int32_t>) override {}
    void AddConsumer(const std::string&, FlyingIcons::IFlyingIconsConsumer&) override {}
    void RemoveConsumer(const std::string&, FlyingIcons::IFlyingIconsConsumer&) override {}
    std::vector<std::string> flown;
};

// Wraps a value in a reactive asset of type A, ready to hand to a presenter. Callers name V as the
// interface pointer, so a pointer to a test class is converted on the way in.
template <class A, class V>
std::shared_ptr<A> Holding(V value) {
    auto asset = std::make_shared<A>("");
    asset->ResetValue();
    asset->SetValue(std::move(value));
    return asset;
}

// The members build on one another: the engine takes the clock, the scene comes from the engine
// and the root from the scene. They are initialised in the order of declaration, so that order has
// to stay.
struct Stage {
    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> clock =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine{clock};
    Platform::Engine::Scene scene = engine.CreateScene("Energy");
    Node& root = scene.CreateRoot("Root");

    // Clock and engine move by the same sixtieth of a second, so waits on real time and waits on
    // frames stay in step.
    void Frame() {
        clock->Advance(1.0 / 60.0);
        engine.Step(1.0f / 60.0f);
    }
    // The label goes on the same node as the view because that is where TextOf looks for the shown
    // text.
    Qor::UI::TextView& Text(const char* name) {
        Node& node = root.CreateChild(name);
        node.AddComponent<Platform::UI::Label>();
        return node.AddComponent<Qor::UI::TextView>();
    }
    Qor::UI::TimeSpanView& Timer(const char* name) {
        Node& node = root.CreateChild(name);
        node.AddComponent<Platform::UI::Label>();
        return node.AddComponent<Qor::UI::TimeSpanView>();
    }
    // Needs a Label on the component's node, as Text and Timer provide; the result of the lookup
    // is used unchecked.
    static std::string TextOf(const Platform::Engine::Component& component) {
        return component.GetNode().GetComponent<Platform::UI::Label>()->Text();
    }
};

// --- the top bar ---

struct TopBar : Stage {
    // The energy system has a maximum of 5, which the expected states and fill shares below rely
    // on.
    std::shared_ptr<SetEnergy> energy = std::make_shared<SetEnergy>(5);
    EnergyTopBarPresenter& presenter = root.AddComponent<EnergyTopBarPresenter>();
    Node& full = root.CreateChild("Full");
    Node& infinite = root.CreateChild("Infinite");
    Node& finite = root.CreateChild("Finite");
    Qor::UI::TimeSpanView& timer = Timer("Timer");
    Qor::UI::TextView& amount = Text("Amount");
    Platform::UI::Image& fill = root.CreateChild("Fill").AddComponent<Platform::UI::Image>();

    TopBar() {
        // The indicators, timer, text and bar are wired here, but the Model stays empty until
        // Show, so a test can prepare the energy values first.
        presenter.fullIndicator = WeakRef<Node>(full);
        presenter.infiniteIndicator = WeakRef<Node>(infinite);
        presenter.finiteIndicator = WeakRef<Node>(finite);
        presenter.timer = WeakRef<Qor::UI::TimeSpanView>(timer);
        presenter.amountText = WeakRef<Qor::UI::TextView>(amount);
        presenter.fillBar = WeakRef<Platform::UI::Image>(fill);
    }
    void Show() { presenter.Model().Set(energy); }
    // "infinite finite full timer(text)" as shown now.
    std::string State() {
        // Each active indicator adds a word and a space, and the timer part always closes the
        // string. Finite and full both on with the timer hidden gives "finite full no timer".
        std::string state;
        state += infinite.ActiveSelf() ? "infinite " : "";
        state += finite.ActiveSelf() ? "finite " : "";
        state += full.ActiveSelf() ? "full " : "";
        state += timer.GetNode().ActiveSelf() ? "timer " + TextOf(timer) : "no timer";
        return state;
    }
};

// The energy values to set, and the state string and bar fill expected one frame later.
struct TopBarCase {
    const char* name;
    std::int32_t energy;
    bool infinite;
    std::string state;
    float fill;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes. It has to stay in the namespace of TopBarCase.
void PrintTo(const TopBarCase& c, std::ostream* out) { *out << c.name; }

class EnergyTopBar : public ::testing::TestWithParam<TopBarCase> {};

TEST_P(EnergyTopBar, ShowsTheStateOneFrameAfterTheModelArrives) {
    const TopBarCase& c = GetParam();
    TopBar bar;
    bar.energy->energy.Set(c.energy);
    bar.energy->infinite.Set(c.infinite);
    // Turned off by hand, so a "full" in the state can only come from the presenter.
    bar.full.SetActive(false);
    bar.Show();
    EXPECT_EQ(Stage::TextOf(bar.amount), "");  // not before the next frame
    bar.Frame();
    EXPECT_EQ(bar.State(), c.state);
    EXPECT_EQ(Stage::TextOf(bar.amount), std::to_string(c.energy));
    EXPECT_FLOAT_EQ(bar.fill.FillAmount(), c.fill);
}

// With a maximum of 5, an amount of 2 fills 2 / 5 = 0.4 and 7 is held at 1. Infinite energy fills
// the bar even at 2 and shows the time until it ends instead of the time to the next refill.
INSTANTIATE_TEST_SUITE_P(
    States, EnergyTopBar,
    ::testing::Values(TopBarCase{"Infinite", 2, true, "infinite timer 2h 10m", 1.0f},
                      TopBarCase{"BelowTheMaximum", 2, false, "finite timer 20m 5s", 0.4f},
                      TopBarCase{"AtTheMaximum", 5, false, "finite full no timer", 1.0f},
                      TopBarCase{"AboveTheMaximum", 7, false, "finite full no timer", 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnergyTopBarPresenter, FollowsEachChangeOneFrameLater) {
    TopBar bar;
    bar.energy->energy.Set(5);
    bar.Show();
    bar.Frame();
    bar.Frame();
    ASSERT_EQ(bar.State(), "finite full no timer");
    bar.energy->energy.Set(4);
    // Read before a frame has run, so the old state must still be there.
    EXPECT_EQ(bar.State(), "finite full no timer");
    bar.Frame();
    EXPECT_EQ(bar.State(), "finite timer 20m 5s");
    // The amount is still 4 of 5 here, so this also shows that infinite energy takes precedence
    // over the refill timer.
    bar.energy->infinite.Set(true);
    bar.Frame();
    EXPECT_EQ(bar.State(), "infinite timer 2h 10m");
}

// An amount, a maximum and the share of the bar they should fill.
struct FillCase {
    std::int32_t energy;
    std::int32_t maximum;
    float fill;
};

class EnergyFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(EnergyFill, IsTheShareOfTheMaximumAndWholeWithoutOne) {
    EXPECT_FLOAT_EQ(EnergyTopBarPresenter::FillOf(GetParam().energy, GetParam().maximum),
                    GetParam().fill);
}

// The share is kept between 0 and 1: 9 of 5 gives 1 and -1 of 5 gives 0. With a maximum of zero or
// less there is nothing to divide by and the bar is whole, even at an amount of 0.
INSTANTIATE_TEST_SUITE_P(Shares, EnergyFill,
                         ::testing::Values(FillCase{2, 5, 0.4f}, FillCase{0, 5, 0.0f},
                                           FillCase{9, 5, 1.0f}, FillCase{-1, 5, 0.0f},
                                           FillCase{0, 0, 1.0f}, FillCase{3, 0, 1.0f},
                                           FillCase{3, -2, 1.0f}));

TEST(EnergyTopBarPresenter, AZeroMaximumShowsAFullBarWithoutDividingByIt) {
    TopBar bar;
    // The amount is 0 as well and so counts as having reached the maximum, which gives the full
    // state without a timer.
    bar.energy->config.MaxEnergy = 0;
    bar.Show();
    bar.Frame();
    bar.Frame();
    EXPECT_EQ(bar.State(), "finite full no timer");
    EXPECT_FLOAT_EQ(bar.fill.FillAmount(), 1.0f);
}

// --- the offer pop-up ---

struct OfferPopUp : Stage {
    std::shared_ptr<SetEnergy> energy = std::make_shared<SetEnergy>(5);
    // The wallet is the plain inventory that holds the gems. The presenter sees only the decorated
    // inventory around it, which also knows the energy system, so tests can read gems and energy
    // at their sources.
    std::shared_ptr<Items::Inventory> wallet;
    std::shared_ptr<Items::IInventory> inventory;
    std::shared_ptr<CountedLoader> loader = std::make_shared<CountedLoader>();
    std::shared_ptr<CountedLoader> shop = std::make_shared<CountedLoader>();
    std::shared_ptr<AnsweredAd> ad = std::make_shared<AnsweredAd>();
    std::shared_ptr<CountedIcons> icons = std::make_shared<CountedIcons>();
    EnergyOfferPopUp& presenter = root.AddComponent<EnergyOfferPopUp>();
    Qor::UI::TextView& amount = Text("Amount");
    Qor::UI::TimeSpanView& refill = Timer("Refill");
    Node& maxed = root.CreateChild("Max");
    Qor::UI::TextView& cost = Text("Cost");
    Platform::UI::Button& buy = root.CreateChild("Buy").AddComponent<Platform::UI::Button>();
    Platform::UI::Button& watch = root.CreateChild("Watch").AddComponent<Platform::UI::Button>();

    // Starts with the given gems and, unless told otherwise, 2 of 5 energy, so that a refill has
    // room.
    explicit OfferPopUp(double gems, std::int32_t shown = 2) {
        wallet =
            std::make_shared<Items::Inventory>(std::vector<Items::IReadOnlyInventory::ItemPointer>{
                std::make_shared<const Items::InventoryItem>("hard-currency", BigDouble(gems))});
        // The decorator passes gems on to the wallet and turns the "energy" item into energy of
        // the system, which is why a purchase shows up in both.
        inventory = std::make_shared<Qor::Energy::EnergyInventoryDecorator>(
            wallet, energy, "energy", "infinite-energy-");
        energy->energy.Set(shown);
        using SceneLoaderAsset = SceneManagement::SceneLoaderReactiveAsset;
        presenter.inventory =
            Holding<Items::InventoryReactiveAsset, std::shared_ptr<Items::IInventory>>(inventory);
        presenter.flyingIconsController =
            Holding<FlyingIcons::FlyingIconsControllerReactiveAsset,
                    std::shared_ptr<FlyingIcons::IFlyingIconsController>>(icons);
        presenter.sceneLoader =
            Holding<SceneLoaderAsset, std::shared_ptr<SceneManagement::ISceneLoader>>(loader);
        presenter.shopPopUpLoader =
            Holding<SceneLoaderAsset, std::shared_ptr<SceneManagement::ISceneLoader>>(shop);
        presenter.rewardedAd =
            Holding<ReactiveAssets::ReactiveAsset<std::shared_ptr<Ads::IRewardedAd>>,
                    std::shared_ptr<Ads::IRewardedAd>>(ad);
        cost.SetFormatFromSceneData("{0} gems");
        amount.SetFormatFromSceneData("{0}");
        presenter.energyAmountTextView = WeakRef<Qor::UI::TextView>(amount);
        presenter.refillTimeSpanView = WeakRef<Qor::UI::TimeSpanView>(refill);
        presenter.maxLivesView = WeakRef<Node>(maxed);
        presenter.buyRefillHardCurrencyCostText = WeakRef<Qor::UI::TextView>(cost);
        presenter.buyRefillButton = WeakRef<Platform::UI::Button>(buy);
        presenter.adRefillButton = WeakRef<Platform::UI::Button>(watch);
        // The price in gems that the tests work with: 25 pays it and leaves 15, 10 pays it exactly
        // and 9 falls short.
        presenter.refillHardCurrencyCost = 10;
        // Set last, because the presenter fills its views as soon as the Model arrives and needs
        // the references and formats by then.
        presenter.Model().Set(energy);
    }
    // Relies on the "hard-currency" item that the constructor puts into the wallet, even when its
    // amount is 0.
    double Gems() const { return wallet->GetItem("hard-currency")->Amount().ToDouble(); }
};

TEST(EnergyOfferPopUp, ShowsTheAmountTheRefillTimeAndTheCost) {
    OfferPopUp popUp(50);
    // No frame is stepped in this test: unlike the top bar, the pop-up has to show its values as
    // soon as they are set.
    EXPECT_EQ(Stage::TextOf(popUp.amount), "2");
    EXPECT_EQ(Stage::TextOf(popUp.refill), "20m 5s");
    EXPECT_EQ(Stage::TextOf(popUp.cost), "10 gems");
    EXPECT_FALSE(popUp.maxed.ActiveSelf());
    popUp.energy->energy.Set(5);
    EXPECT_EQ(Stage::TextOf(popUp.amount), "5");
    EXPECT_TRUE(popUp.maxed.ActiveSelf());
    // Below the maximum again, so the marker checked next can be on only because of the infinite
    // energy.
    popUp.energy->energy.Set(1);
    popUp.energy->infinite.Set(true);
    EXPECT_TRUE(popUp.maxed.ActiveSelf());
}

TEST(EnergyOfferPopUp, ARefillForGemsAddsOneEnergyFliesItAndCloses) {
    OfferPopUp popUp(25);
    popUp.buy.InvokeClick();
    // A refill is worth one energy, 2 to 3, and does not fill up to the maximum of 5.
    EXPECT_EQ(popUp.energy->energy.Value(), 3);
    EXPECT_DOUBLE_EQ(popUp.Gems(), 15);
    EXPECT_EQ(popUp.icons->flown, std::vector<std::string>{"energy x1"});
    // The unload is how the pop-up closes itself; the shop's loader must stay untouched.
    EXPECT_EQ(popUp.loader->unloads, 1);
    EXPECT_EQ(popUp.shop->loads, 0);
}

TEST(EnergyOfferPopUp, TooFewGemsOpenTheShopAndChangeNothing) {
    // One gem short of the price of 10.
    OfferPopUp popUp(9);
    popUp.buy.InvokeClick();
    EXPECT_EQ(popUp.shop->loads, 1);
    EXPECT_EQ(popUp.energy->energy.Value(), 2);
    EXPECT_DOUBLE_EQ(popUp.Gems(), 9);
    EXPECT_EQ(popUp.loader->unloads, 0);
}

TEST(EnergyOfferPopUp, AFullEnergyStillTakesARefill) {
    // Exactly the price in gems, with the energy already at its maximum. The purchase goes through
    // and takes the amount to 6, past the maximum, and the gems to 0.
    OfferPopUp popUp(10, 5);
    popUp.buy.InvokeClick();
    EXPECT_EQ(popUp.energy->energy.Value(), 6);
    EXPECT_DOUBLE_EQ(popUp.Gems(), 0);
}

TEST(EnergyOfferPopUp, AWatchedAdvertisementRefillsForFree) {
    // With no gems at all, the refill below can only have been paid for by the advertisement.
    OfferPopUp popUp(0);
    popUp.watch.InvokeClick();
    EXPECT_EQ(popUp.ad->shows, 1);
    EXPECT_EQ(popUp.energy->energy.Value(), 2);  // not before the advertisement ends
    popUp.ad->answer.SetResult(Ads::IRewardedAd::ShowResult::Success);
    // The presenter picks up the answer while the engine steps, so the refill is checked after a
    // frame.
    popUp.Frame();
    EXPECT_EQ(popUp.energy->energy.Value(), 3);
    EXPECT_EQ(popUp.icons->flown, std::vector<std::string>{"energy x1"});
    EXPECT_EQ(popUp.loader->unloads, 1);
}

TEST(EnergyOfferPopUp, AFailedAdvertisementLeavesThePopUpOpenAndTheEnergyAsItWas) {
    OfferPopUp popUp(0);
    popUp.watch.InvokeClick();
    popUp.ad->answer.SetResult(Ads::IRewardedAd::ShowResult::Failure);
    // The frame gives the presenter the chance to act on the answer; without it the unchanged
    // values would prove nothing.
    popUp.Frame();
    EXPECT_EQ(popUp.energy->energy.Value(), 2);
    EXPECT_TRUE(popUp.icons->flown.empty());
    EXPECT_EQ(popUp.loader->unloads, 0);
}

}  // namespace
}  // namespace Qor::Falvenor::Energy::Presentation
