/*
 * Checks the shop's presenters for hard-currency packs, the ad-free entry and pop-up, and the
 * offer bubbles. PackShop builds offers, purchase options and store products over one inventory,
 * while Stage holds the nodes and components that show them. A test joins the two by setting the
 * shop as a presenter's Model(), then completes purchases through AnsweredProduct and reads the
 * outcome from labels, active flags, recorded icons, loader counts or the log. Presenter fields
 * are wired before the model is set, because setting it is what makes a presenter look up its
 * offer and log a warning if there is none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/FlyingIcons/IFlyingIconsController.h"
#include "common/InAppPurchases/IInAppPurchase.h"
#include "common/Inventory/IInventoryItem.h"
#include "common/Inventory/Inventory.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/Scene.h"
#include "common/SceneManagement/SceneRoot.h"
#include "common/ScreenEffects/ScreenEffect.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/Shop/BoolPurchaseOptionRequirement.h"
#include "common/Shop/CurrencyPurchaseReward.h"
#include "common/Shop/FreePurchaseOption.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "common/Shop/ShopController.h"
#include "common/UI/TextView.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "project/Presentation/Shop/ShopOfferPresenters.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Shop::Presentation {
namespace {

namespace ShopKit = Qor::Shop;
using Platform::Engine::Node;
using OfferPtr = std::shared_ptr<ShopKit::ShopOfferController>;

// A store product whose purchases the test answers.
class AnsweredProduct final : public InAppPurchases::IInAppPurchase {
public:
    explicit AnsweredProduct(std::string id) : id(std::move(id)) {}
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAvailable() override { return available; }
    std::string GetLocalizedPrice() const override { return "$2.99"; }
    // Left empty because the tests buy through PurchaseAsync(), whose result they can hold back.
    void Purchase() override {}
    Platform::Tasks::Task<InAppPurchases::PurchaseResultState> PurchaseAsync() override {
        // Each purchase gets its own source, and its task stays pending until the test answers, so
        // a test decides when the store replies.
        answers.emplace_back();
        return answers.back().Task();
    }
    const std::string& Id() const override { return id; }
    // Answers the latest purchase, so one must have been started before the call.
    void Succeed() { answers.back().SetResult(InAppPurchases::PurchaseResultState::Success); }

    std::vector<Platform::Tasks::CompletionSource<InAppPurchases::PurchaseResultState>> answers;

private:
    Platform::Rx::ReactiveProperty<bool> available{true};
    std::string id;
};

// Writes each flight down as one line of text, so a test can compare what flew, how much and in
// what order with plain strings. The using-declaration keeps the base's Show overloads visible,
// which the overrides here would otherwise hide.
class RecordingFlyingIcons final : public FlyingIcons::IFlyingIconsController {
public:
    using FlyingIcons::IFlyingIconsController::Show;
    void Show(const Platform::Vector3&, const std::string& key, std::int32_t amount,
              const Platform::UI::Sprite&) override {
        // The leading "key" tells this overload from the item one: key "gems" with amount 5 reads
        // "key gems 5".
        shown.push_back(Platform::Format("key {0} {1}", key, amount));
    }
    void Show(const Platform::Vector3&, const Items::IInventoryItem& item,
              const std::optional<std::string>& overrideKey,
              std::optional<std::int32_t> overrideAmount) override {
        // An absent override is written as "-" or -1, so 500 gems without overrides read
        // "hard-currency 500 key - amount -1".
        shown.push_back(Platform::Format("{0} {1} key {2} amount {3}", item.TypeId(),
                                         item.Amount().ToDouble(), overrideKey.value_or("-"),
                                         overrideAmount ? *overrideAmount : -1));
    }
    void AddConsumer(const std::string&, FlyingIcons::IFlyingIconsConsumer&) override {}
    void RemoveConsumer(const std::string&, FlyingIcons::IFlyingIconsConsumer&) override {}

    std::vector<std::string> shown;
};

// Counts the calls and leaves the scene null, so a pop-up that asks to be unloaded stays in place
// and can be clicked again.
class CountingLoader final : public SceneManagement::ISceneLoader {
public:
    void Load(std::optional<std::string>) override { ++loads; }
    void Unload() override { ++unloads; }
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    int loads = 0;
    int unloads = 0;

private:
    std::shared_ptr<SceneManagement::IScene> scene;
};

// A shop of three hard-currency packs (80, 500 and 1200 gems; the last adds keys) bought with
// answered store products, with or without the ad-free offer, over one inventory.
struct PackShop {
    // The order of offers is fixed: packs at 0 to 2, then the ad-free offer at 3 if wanted, then
    // the extra ones. Buy() relies on offers, options and products sharing the same position for
    // the packs.
    explicit PackShop(bool withNoAds = false, std::vector<OfferPtr> extra = {}) {
        std::int32_t index = 0;
        for (const double gems : {80.0, 500.0, 1200.0}) {
            // Ids count from 1 and indices from 0, so "gems1" is the 80-gem pack at index 0.
            const std::string id = "gems" + std::to_string(index + 1);
            auto product = std::make_shared<AnsweredProduct>(id);
            products.push_back(product);
            auto option = std::make_shared<ShopKit::InAppPurchasePurchaseOption>(product);
            // Paired with Dispose() in the destructor.
            option->Initialize();
            options.push_back(option);
            std::vector<ShopKit::ShopOfferController::RewardPointer> rewards{
                std::make_shared<ShopKit::CurrencyPurchaseReward>(inventory, "hard-currency",
                                                                  BigDouble(gems), id)};
            // The second reward on the 1200-gem pack lets a test show that only the first reward,
            // the gems, flies to the player.
            if (index == 2)
                rewards.push_back(std::make_shared<ShopKit::CurrencyPurchaseReward>(
                    inventory, "gear-chest-keys", BigDouble(3), id));
            // The index goes up only here, after the id and the key reward have been chosen by it.
            offers.push_back(std::make_shared<ShopKit::ShopOfferController>(
                id, "", ShopCategories::HardCurrencyOffers, index++, std::move(rewards), option));
        }
        if (withNoAds) {
            noAdsProduct = std::make_shared<AnsweredProduct>("com.qor.falvenor.noads");
            // The offer has no rewards and can be bought only while notAdFree is true, so a test
            // takes it off sale by flipping that property.
            noAdsOption = std::make_shared<ShopKit::InAppPurchasePurchaseOption>(
                noAdsProduct,
                ShopKit::RequirementList{
                    std::make_shared<ShopKit::BoolPurchaseOptionRequirement>(notAdFree)});
            noAdsOption->Initialize();
            // Index 0 does not clash with the first pack, since this offer is in the special
            // offers category.
            offers.push_back(std::make_shared<ShopKit::ShopOfferController>(
                "com.qor.falvenor.noads", "No Ads", ShopCategories::SpecialOffers, 0,
                std::vector<ShopKit::ShopOfferController::RewardPointer>{}, noAdsOption));
        }
        for (auto& offer : extra) offers.push_back(std::move(offer));
        // Passed without a move, so the tests can still reach the offers by position afterwards.
        shop = std::make_shared<ShopKit::ShopController>(offers);
    }
    // Disposes the options initialised in the constructor; noAdsOption is null in a shop without
    // the ad-free offer. Options of extra offers are left to the test that made them.
    ~PackShop() {
        for (auto& option : options) option->Dispose();
        if (noAdsOption) noAdsOption->Dispose();
    }

    // The purchase has to start before the product can answer it. Once answered, its task must
    // already be complete, with no engine step in between. A failed assertion here leaves only
    // this helper, and the calling test carries on.
    void Buy(std::size_t pack) {
        auto purchase = offers[pack]->TryPurchase(options[pack]);
        products[pack]->Succeed();
        ASSERT_TRUE(purchase.IsCompletedSuccessfully());
    }

    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::vector<std::shared_ptr<AnsweredProduct>> products;
    std::vector<std::shared_ptr<ShopKit::InAppPurchasePurchaseOption>> options;
    std::vector<OfferPtr> offers;
    // Starts true: the player has not got the ad-free mode yet, so the offer is on sale.
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> notAdFree =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    std::shared_ptr<AnsweredProduct> noAdsProduct;
    std::shared_ptr<ShopKit::InAppPurchasePurchaseOption> noAdsOption;
    std::shared_ptr<ShopKit::ShopController> shop;
};

// A text view over its label.
Qor::UI::TextView& AddText(Node& node) {
    // Label and view share one node, because TextOf() goes from the view to its node and reads the
    // label there.
    node.AddComponent<Platform::UI::Label>();
    return node.AddComponent<Qor::UI::TextView>();
}

// One scene with a scene root to hold the presenters under test.
struct Stage {
    // The order of these members matters: the engine makes the scene and the scene makes the root,
    // so each must be initialised before the next.
    Platform::Engine::Engine engine;
    Platform::Engine::Scene scene = engine.CreateScene("Shop");
    // The root gets its SceneRoot at once, so it is in place before a test adds any presenter.
    Node& root = [this]() -> Node& {
        Node& made = scene.CreateRoot("Root");
        made.AddComponent<SceneManagement::SceneRoot>();
        return made;
    }();
    std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset> flyingHolder =
        ReactiveAssets::LoadAsset<FlyingIcons::FlyingIconsControllerReactiveAsset>();
    std::shared_ptr<RecordingFlyingIcons> flying = std::make_shared<RecordingFlyingIcons>();

    // Runs after the member initialisers, so holder and recorder both exist; packs added later
    // share this filled holder.
    Stage() { flyingHolder->SetValue(flying); }

    // A pack presenter with its amount text and buy button presenter.
    struct Pack {
        // Borrowed pointers: the components belong to their nodes and are good only as long as the
        // stage.
        HardCurrencyShopOfferPresenter* presenter;
        Qor::UI::TextView* amount;
        ShopKit::Presentation::ShopOfferInAppPurchasePurchaseOptionPresenter* buy;
        Qor::UI::TextView* price;
    };
    // Wires one pack by hand: amount label, buy button with its price label, and the presenter
    // over both. The index is the pack's place in the shop and is not checked here, so the guard
    // tests can pass 3 or -1.
    Pack AddPack(std::int32_t index) {
        Node& node = root.CreateChild("Pack " + std::to_string(index));
        auto& amount = AddText(node.CreateChild("Amount"));
        // The amount 500 is then shown as "500 Gems". Until a presenter sets an amount the label
        // stays empty, which the guard tests check.
        amount.SetFormatString("{0} Gems", 1);
        Node& buyNode = node.CreateChild("Buy");
        auto& price = AddText(buyNode);
        auto& buy = buyNode.AddComponent<
            ShopKit::Presentation::ShopOfferInAppPurchasePurchaseOptionPresenter>();
        buy.SetCostText(&price);
        auto& presenter = node.AddComponent<HardCurrencyShopOfferPresenter>();
        presenter.index = index;
        presenter.amountText = &amount;
        // The tests set a model on the pack presenter only; the price appears because that
        // presenter passes the purchase on to this one.
        presenter.inAppPurchasePurchaseOptionPresenter = &buy;
        presenter.flyingIconsController = flyingHolder;
        return {&presenter, &amount, &buy, &price};
    }
};

// Reads the label and not the view, so a test sees the finished text with the format applied.
std::string TextOf(Qor::UI::TextView& view) {
    return view.GetNode().GetComponent<Platform::UI::Label>()->Text();
}

// --- hard-currency packs ---

TEST(HardCurrencyShopOfferPresenter, ShowsItsPacksAmountAndPriceAndFliesOnlyItsOwnPurchases) {
    // Made ahead of everything else so that warnings logged during the setup are caught too.
    Platform::LogCapture log;
    PackShop packs;
    Stage stage;
    std::vector<Stage::Pack> shown;
    for (std::int32_t index = 0; index < 3; ++index) shown.push_back(stage.AddPack(index));
    // All three presenters watch the same shop, so a purchase of one pack can reach the other two
    // as well. The single line recorded after Buy(1) shows that they ignored it.
    for (auto& pack : shown) pack.presenter->Model().Set(packs.shop);
    EXPECT_EQ(TextOf(*shown[1].amount), "500 Gems");
    EXPECT_EQ(TextOf(*shown[1].price), "$2.99");

    packs.Buy(1);
    EXPECT_EQ(stage.flying->shown, (std::vector<std::string>{"hard-currency 500 key - amount -1"}));
    packs.Buy(2);
    // This pack also grants three keys, yet the list grows from one line to two: the second reward
    // does not fly.
    EXPECT_EQ(stage.flying->shown.size(), 2u);
    EXPECT_EQ(stage.flying->shown[1], "hard-currency 1200 key - amount -1");
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Warning).empty());
}

TEST(HardCurrencyShopOfferPresenter, FollowsTheAmountAndStopsWithTheModel) {
    // The reward takes this property in place of a fixed number, so the amount can change after
    // the presenter is bound.
    auto amount = std::make_shared<Platform::Rx::ReactiveProperty<BigDouble>>(BigDouble(10));
    auto inventory = std::make_shared<Items::Inventory>();
    auto product = std::make_shared<AnsweredProduct>("gems1");
    auto option = std::make_shared<ShopKit::InAppPurchasePurchaseOption>(product);
    auto offer = std::make_shared<ShopKit::ShopOfferController>(
        "gems1", "", ShopCategories::HardCurrencyOffers, 0,
        std::vector<ShopKit::ShopOfferController::RewardPointer>{
            std::make_shared<ShopKit::CurrencyPurchaseReward>(inventory, "hard-currency", amount,
                                                              "gems1")},
        option);
    auto shop = std::make_shared<ShopKit::ShopController>(std::vector<OfferPtr>{offer});
    Stage stage;
    auto pack = stage.AddPack(0);
    pack.presenter->Model().Set(shop);
    EXPECT_EQ(TextOf(*pack.amount), "10 Gems");
    amount->Set(BigDouble(25));
    EXPECT_EQ(TextOf(*pack.amount), "25 Gems");
    // Taking the model away ends the updates but does not clear the label: the later 40 is not
    // shown and "25 Gems" stays.
    pack.presenter->Model().Set(nullptr);
    amount->Set(BigDouble(40));
    EXPECT_EQ(TextOf(*pack.amount), "25 Gems");
}

// A setup in which a pack presenter finds no gem amount to show, with the exact warning it must
// then log.
struct PackGuardCase {
    const char* name;
    // The place the presenter is told to show. PackShop fills 0 to 2, so -1 and 3 fall just
    // outside unless an extra pack sits at 3.
    std::int32_t index;
    // 0: the packs of PackShop; 1: a pack without rewards at 3; 2: a pack whose first reward is
    // not a currency reward at 3.
    int extra;
    const char* warning;
};

// A reward that is not a CurrencyPurchaseReward. It completes at once, so the purchase still
// succeeds and only the presenter finds it unusable.
class DummyReward final : public ShopKit::IPurchaseReward {
public:
    Platform::Tasks::Task<void> GrantReward() override { return Platform::Tasks::CompletedTask(); }
};

class HardCurrencyShopOfferGuard : public ::testing::TestWithParam<PackGuardCase> {};

TEST_P(HardCurrencyShopOfferGuard, WarnsOnceAndShowsNothingWithoutThrowing) {
    Platform::LogCapture log;
    std::vector<OfferPtr> extra;
    auto product = std::make_shared<AnsweredProduct>("odd");
    auto option = std::make_shared<ShopKit::InAppPurchasePurchaseOption>(product);
    // Index 3 puts the odd pack right after the three regular ones, where the presenter of this
    // case looks.
    if (GetParam().extra == 1)
        extra.push_back(std::make_shared<ShopKit::ShopOfferController>(
            "odd", "", ShopCategories::HardCurrencyOffers, 3,
            std::vector<ShopKit::ShopOfferController::RewardPointer>{}, option));
    if (GetParam().extra == 2)
        extra.push_back(std::make_shared<ShopKit::ShopOfferController>(
            "odd", "", ShopCategories::HardCurrencyOffers, 3,
            std::vector<ShopKit::ShopOfferController::RewardPointer>{
                std::make_shared<DummyReward>()},
            option));
    PackShop packs(false, extra);
    Stage stage;
    auto pack = stage.AddPack(GetParam().index);
    EXPECT_NO_THROW(pack.presenter->Model().Set(packs.shop));
    // The whole list is compared, so a second warning would fail the test as surely as a missing
    // one.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning),
              (std::vector<std::string>{GetParam().warning}));
    EXPECT_EQ(TextOf(*pack.amount), "");
    // A regular pack is bought first, and then the odd one if there is one. Neither may fly icons,
    // since the presenter has no pack it can show.
    packs.Buy(0);
    if (GetParam().extra != 0) {
        // Extra offers are added last, so back() is the odd pack. Buy() cannot be used, because
        // its product and option are not in PackShop's lists.
        auto purchase = packs.offers.back()->TryPurchase(option);
        product->Succeed();
        EXPECT_TRUE(purchase.IsCompletedSuccessfully());
    }
    EXPECT_TRUE(stage.flying->shown.empty());
}

// The first two cases find no pack, so the warning quotes the index. The last two find "odd" at
// index 3 and quote its id; an empty reward list and a first reward of another kind give the same
// message.
INSTANTIATE_TEST_SUITE_P(
    Cases, HardCurrencyShopOfferGuard,
    ::testing::Values(PackGuardCase{"PastTheLastPack", 3, 0, "No hard-currency pack at index 3."},
                      PackGuardCase{"Negative", -1, 0, "No hard-currency pack at index -1."},
                      PackGuardCase{"NoRewards", 3, 1,
                                    "The hard-currency pack odd has no currency reward first."},
                      PackGuardCase{"OtherFirstReward", 3, 2,
                                    "The hard-currency pack odd has no currency reward first."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HardCurrencyShopOfferPresenter, WithoutAFlyingIconsControllerBuysQuietly) {
    PackShop packs;
    Stage stage;
    auto pack = stage.AddPack(0);
    // Swaps the stage's filled holder for one without a controller, before the model is set.
    pack.presenter->flyingIconsController =
        ReactiveAssets::LoadAsset<FlyingIcons::FlyingIconsControllerReactiveAsset>();
    pack.presenter->Model().Set(packs.shop);
    packs.Buy(0);
    EXPECT_TRUE(stage.flying->shown.empty());
    // The gems still arrive in the inventory: the flight is only decoration and the purchase does
    // not depend on it.
    EXPECT_EQ(packs.inventory->GetItemAmount("hard-currency").Value(), BigDouble(80));
}

// --- the ad-free entry ---

struct NoAdsEntry {
    NoAdsShopOfferPresenter* presenter;
    Node* section;
    Qor::UI::TextView* title;
    Qor::UI::TextView* price;
};

// The presenter sits on the holder and hides the section below it, not its own node. It therefore
// stays active while the entry is hidden and can show it again.
NoAdsEntry AddNoAdsEntry(Stage& stage) {
    Node& holder = stage.root.CreateChild("No Ads Offer");
    Node& section = holder.CreateChild("Section");
    auto& title = AddText(section.CreateChild("Title"));
    Node& buyNode = section.CreateChild("Buy");
    auto& price = AddText(buyNode);
    auto& buy =
        buyNode
            .AddComponent<ShopKit::Presentation::ShopOfferInAppPurchasePurchaseOptionPresenter>();
    buy.SetCostText(&price);
    auto& presenter = holder.AddComponent<NoAdsShopOfferPresenter>();
    presenter.inAppPurchasePurchaseOptionPresenter = &buy;
    presenter.offerObject = Platform::Engine::WeakRef<Node>(section);
    presenter.titleText = &title;
    return {&presenter, &section, &title, &price};
}

TEST(NoAdsShopOfferPresenter, WithoutTheOfferHidesTheEntryAndWarnsOnce) {
    Platform::LogCapture log;
    PackShop packs;
    Stage stage;
    NoAdsEntry entry = AddNoAdsEntry(stage);
    EXPECT_NO_THROW(entry.presenter->Model().Set(packs.shop));
    EXPECT_FALSE(entry.section->ActiveSelf());
    // The page opened again: still hidden, no second warning.
    entry.presenter->GetNode().SetActive(false);
    entry.presenter->GetNode().SetActive(true);
    EXPECT_FALSE(entry.section->ActiveSelf());
    // The model was never changed while the node went off and on, so the one warning has to come
    // from the first binding alone.
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning),
              (std::vector<std::string>{"The shop has no ad-free offer."}));
}

TEST(NoAdsShopOfferPresenter, ShowsTheEntryExactlyWhileTheOfferCanBeBought) {
    Platform::LogCapture log;
    PackShop packs(true);
    Stage stage;
    NoAdsEntry entry = AddNoAdsEntry(stage);
    entry.presenter->Model().Set(packs.shop);
    EXPECT_TRUE(entry.section->ActiveSelf());
    // The title is the offer's own name from PackShop, while the price comes from the store
    // product.
    EXPECT_EQ(TextOf(*entry.title), "No Ads");
    EXPECT_EQ(TextOf(*entry.price), "$2.99");
    packs.notAdFree->Set(false);  // the player has the ad-free mode
    EXPECT_FALSE(entry.section->ActiveSelf());
    packs.notAdFree->Set(true);
    EXPECT_TRUE(entry.section->ActiveSelf());
    // Without a model the presenter stops following the offer. The change to false on the next
    // line would have hidden the section before; now it stays as it was.
    entry.presenter->Model().Set(nullptr);
    packs.notAdFree->Set(false);
    EXPECT_TRUE(entry.section->ActiveSelf());
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Warning).empty());
}

// --- the ad-free pop-up ---

struct PopUp {
    // The raw pointers belong to the stage's nodes. The loader and the celebration are made with
    // this struct and shared with the presenter's holders, so a test can read them after a click
    // or a purchase.
    NoAdsOfferPopUpPresenter* presenter;
    Platform::UI::Button* close;
    Platform::UI::Button* later;
    Qor::UI::TextView* price;
    std::shared_ptr<CountingLoader> loader = std::make_shared<CountingLoader>();
    std::shared_ptr<ScreenEffects::ScreenEffect> celebration =
        std::make_shared<ScreenEffects::ScreenEffect>();
};

PopUp AddPopUp(Stage& stage) {
    PopUp made;
    Node& buyNode = stage.root.CreateChild("Buy");
    auto& price = AddText(buyNode);
    auto& buy =
        buyNode
            .AddComponent<ShopKit::Presentation::ShopOfferInAppPurchasePurchaseOptionPresenter>();
    buy.SetCostText(&price);
    auto& close = stage.root.CreateChild("Close").AddComponent<Platform::UI::Button>();
    auto& later = stage.root.CreateChild("Later").AddComponent<Platform::UI::Button>();
    // Placed on the root itself, next to the SceneRoot that decides whether the close buttons
    // still take input.
    auto& presenter = stage.root.AddComponent<NoAdsOfferPopUpPresenter>();
    presenter.sceneLoader = ReactiveAssets::LoadAsset<SceneManagement::SceneLoaderReactiveAsset>(
        std::string("s_NoAdsOfferPopUp"));
    // Both holders are filled before a test sets the model, so the presenter has a loader to close
    // with and an effect to play from the start.
    presenter.sceneLoader->SetValue(made.loader);
    presenter.celebrateScreenEffect =
        ReactiveAssets::LoadAsset<ScreenEffects::ScreenEffectReactiveAsset>(std::string("fx"));
    presenter.celebrateScreenEffect->SetValue(made.celebration);
    presenter.inAppPurchasePurchaseOptionPresenter = &buy;
    // Both buttons go into one list and do the same thing: each asks the loader to unload the
    // pop-up.
    presenter.closeButtons.emplace_back(close);
    presenter.closeButtons.emplace_back(later);
    // The pop-up finds its offer by this id. It must equal the id PackShop uses, or the presenter
    // logs that the shop has no such offer.
    presenter.noAdsOfferId = "com.qor.falvenor.noads";
    made.presenter = &presenter;
    made.close = &close;
    made.later = &later;
    made.price = &price;
    return made;
}

TEST(NoAdsOfferPopUpPresenter, EachCloseButtonUnloadsThePopUpWhileTheSceneTakesInput) {
    PackShop packs(true);
    Stage stage;
    PopUp popUp = AddPopUp(stage);
    popUp.presenter->Model().Set(packs.shop);
    EXPECT_EQ(TextOf(*popUp.price), "$2.99");
    popUp.close->InvokeClick();
    popUp.later->InvokeClick();
    // Two clicks give two unloads, as the loader only counts and the pop-up never really goes
    // away.
    EXPECT_EQ(popUp.loader->unloads, 2);
    // Called by hand to put the scene in the state it has just before unloading. From then on a
    // click is ignored, so the count stays at 2 and a closing pop-up is not unloaded again.
    stage.root.GetComponent<SceneManagement::SceneRoot>()->OnBeforeSceneUnload();
    popUp.close->InvokeClick();
    EXPECT_EQ(popUp.loader->unloads, 2);
}

TEST(NoAdsOfferPopUpPresenter, ABoughtOfferCelebratesAndClosesThePopUp) {
    PackShop packs(true);
    Stage stage;
    PopUp popUp = AddPopUp(stage);
    popUp.presenter->Model().Set(packs.shop);
    // The gems come from the same shop, so this checks that the presenter tells its own offer from
    // the others before it celebrates or closes.
    packs.Buy(0);  // another offer
    EXPECT_FALSE(popUp.celebration->IsPlaying().Value());
    EXPECT_EQ(popUp.loader->unloads, 0);
    // Position 3 is the ad-free offer, behind the three packs. Its option and product are separate
    // members, so Buy(), which looks in the pack lists, cannot be used.
    auto purchase = packs.offers[3]->TryPurchase(packs.noAdsOption);
    packs.noAdsProduct->Succeed();
    ASSERT_TRUE(purchase.IsCompletedSuccessfully());
    EXPECT_TRUE(popUp.celebration->IsPlaying().Value());
    // One purchase plays the effect and unloads once, both by the time the store's answer has been
    // handled.
    EXPECT_EQ(popUp.loader->unloads, 1);
}

TEST(NoAdsOfferPopUpPresenter, WithoutTheOfferWarnsAndStillCloses) {
    Platform::LogCapture log;
    PackShop packs;
    Stage stage;
    PopUp popUp = AddPopUp(stage);
    EXPECT_NO_THROW(popUp.presenter->Model().Set(packs.shop));
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning),
              (std::vector<std::string>{"The shop has no ad-free offer com.qor.falvenor.noads."}));
    // The close buttons work without an offer, so a player is not stuck in a pop-up that has
    // nothing to sell.
    popUp.close->InvokeClick();
    EXPECT_EQ(popUp.loader->unloads, 1);
}

// --- the offer bubbles ---

class Sessions final : public SessionManagement::ISessionProvider {
public:
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& SessionCount() override { return count; }
    Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>& SessionStartTimestamp()
        override {
        return start;
    }
    bool IsFirstSessionOfTheDay() const override { return false; }
    // The bubble tests leave the session values alone and steer the ad-free offer through its
    // availability only.
    Platform::Rx::ReactiveProperty<std::int32_t> count{1};
    Platform::Rx::ReactiveProperty<Platform::DateTimeOffset> start;
};

// An offer of a type the bubble presenter has no bubble for. It starts unavailable, so it can be
// handed over without trouble and is refused only when a test makes it available.
class OtherOffer final : public IHighlightableOffer {
public:
    std::int32_t HighlightPriority() const override { return Priorities::EpicWeaponOffer; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsOfferBubbleHighlightAvailable() override {
        return available;
    }
    Platform::Rx::Observable<Platform::Rx::Unit> OnOfferPopUpTriggerRequested() override {
        return requests;
    }
    Platform::Tasks::Task<void> ShowPopUp() override { return Platform::Tasks::CompletedTask(); }
    Platform::Rx::ReactiveProperty<bool> available{false};
    Platform::Rx::Subject<Platform::Rx::Unit> requests;
};

class OfferBubbles : public ::testing::Test {
protected:
    // The bubble is made first but then moved to index 2, behind the other two. Finding it at
    // index 0 later therefore proves that the presenter moved it.
    OfferBubbles() {
        bubble = &stage.root.CreateChild("No Ads Bubble");
        stage.root.CreateChild("Other Bubble");
        stage.root.CreateChild("Another Bubble");
        bubble->SetSiblingIndex(2);
        presenter = &stage.root.AddComponent<HighlightableOffersBubbleCollectionPresenter>();
        presenter->noAdsObject = Platform::Engine::WeakRef<Node>(*bubble);
    }
    // The controller is disposed before the folder is deleted. Deleting a folder that was never
    // created is no error, so it does not matter whether any preferences were saved.
    ~OfferBubbles() override {
        if (controller) controller->Dispose();
        std::filesystem::remove_all(folder);
    }

    // The controller is initialised before the presenter gets it, so the presenter binds to one
    // that already knows its offers.
    void Highlight(std::vector<std::shared_ptr<IHighlightableOffer>> offers) {
        controller = std::make_shared<OfferHighlightController>(std::move(offers));
        controller->EarlyInitialize();
        presenter->Model().Set(controller);
    }

    Stage stage;
    Node* bubble = nullptr;
    HighlightableOffersBubbleCollectionPresenter* presenter = nullptr;
    // The test's name is part of the path, so tests running at the same time do not share a
    // preferences file. This member and the next must stay above noAds, whose initialiser reads
    // both.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("qor-bubbles-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Shared with noAds, so setting it makes the ad-free offer come and go while the presenter is
    // bound.
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> available =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    std::shared_ptr<NoAdsOfferController> noAds = std::make_shared<NoAdsOfferController>(
        std::make_shared<CountingLoader>(), std::make_shared<Sessions>(),
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false), available,
        std::make_shared<Platform::Services::Preferences>(Platform::Services::Files(),
                                                          folder / "preferences.json"));
    std::shared_ptr<OfferHighlightController> controller;
};

TEST_F(OfferBubbles, WithNoOffersTheAdFreeBubbleStaysHidden) {
    // The presenter still gets a model here, only one without offers, which is a different case
    // from a null model.
    Highlight({});
    EXPECT_FALSE(bubble->ActiveSelf());
}

TEST_F(OfferBubbles, TheAvailableAdFreeOfferShowsItsBubbleFirstAndHidesItWhenGone) {
    Highlight({noAds});
    EXPECT_TRUE(bubble->ActiveSelf());
    // Moved from the last place to the first, ahead of the two bubbles that the presenter does not
    // manage.
    EXPECT_EQ(stage.root.Children()[0], bubble);
    available->Set(false);
    EXPECT_FALSE(bubble->ActiveSelf());
    available->Set(true);
    EXPECT_TRUE(bubble->ActiveSelf());
}

TEST_F(OfferBubbles, AnotherKindOfOfferIsRefused) {
    auto other = std::make_shared<OtherOffer>();
    Highlight({noAds, other});
    // The unavailable second offer does not disturb the first: the ad-free bubble shows as usual.
    EXPECT_TRUE(bubble->ActiveSelf());
    // The presenter reacts inside Set(), so its exception comes out of the call that made the
    // offer available. The message spells out the full type name, so renaming OtherOffer or its
    // namespace means changing this text too.
    EXPECT_THROW_MESSAGE(other->available.Set(true), Platform::InvalidOperationException,
                         "Unsupported offer type. "
                         "Qor.Falvenor.Shop.Presentation.(anonymous namespace).OtherOffer");
}

}  // namespace
}  // namespace Qor::Falvenor::Shop::Presentation
