/*
 * Runs the purchase and shop bootstrappers directly on a container filled by hand, without the
 * game's runner or engine. The shop configuration is parsed from inline JSON and turned into
 * offers by category, and a purchase then travels from an offer's option through the store to the
 * inventory and the bought counts in the save data. Order matters: inputs are bound first, then
 * the bootstrappers run, then InitializeBoundObjects brings the bound objects to life. Tests that
 * initialise the container also dispose its objects at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/InAppPurchases/BootstrapInAppPurchases.h"
#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "common/InAppPurchases/ConsumableProductCatalogue.h"
#include "common/InAppPurchases/IInAppPurchase.h"
#include "common/Inventory/Inventory.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/Scene.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/Shop/IShopController.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "platform/core/Log.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/kits/Store/LocalStore.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "platform/tasks/FrameLoop.h"
#include "project/Bootstrapping/BootstrapShop.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Shop/OfferHighlights.h"
#include "project/Domain/Shop/ShopConfig.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

namespace StoreKit = Platform::Kits::Store;
using Qor::Bootstrapping::BootstrappingContainer;

// Stands in for loading a real scene and only counts requests. The scene pointer stays null unless
// a test sets it, and it is a member because Scene returns a reference to it. It serves both as
// the purchase overlay's loader and as the pop-up's.
class CountingLoader final : public SceneManagement::ISceneLoader {
public:
    int loads = 0;
    void Load(std::optional<std::string>) override { ++loads; }
    void Unload() override {}
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    std::shared_ptr<SceneManagement::IScene> scene;
};

TEST(ShopStartup, BuildsOneStoreOfferPerPackAndGrantsItsRewardsWithTheOffersIdAsSource) {
    // Declared first, so it is destroyed last, after the container and the other objects of the
    // test.
    Platform::Tasks::FrameLoop loop;
    Platform::LogCapture capture;
    auto container = std::make_shared<BootstrappingContainer>();
    auto game = std::make_shared<Saving::GameSaveData>();
    game->CreateIfNull();
    auto inventory = std::make_shared<Items::Inventory>();
    // The second pack has two rewards, so the test can tell whether each of them is granted and
    // carries the offer's id.
    auto config = std::make_shared<Shop::ShopConfig>(Shop::ShopConfig::Parse(R"({
        "NoAdsOffer": {"Title": "No Ads", "Id": "com.qor.falvenor.noads"},
        "HardCurrencyOffers": [
            {"Id": "gems.a", "Price": "$1", "Rewards": [{"UniqueId": "hard-currency", "Amount": 10}]},
            {"Id": "gems.b", "Price": "$2", "Rewards": [{"UniqueId": "hard-currency", "Amount": 30},
                                                       {"UniqueId": "gear-chest-keys", "Amount": 1}]}]})",
                                                                             "test"));
    StoreKit::LocalStoreSettings settings;
    // The store's catalogue is built from the packs themselves, so product ids and prices match
    // the configuration. That is where the $2 checked below comes from.
    for (const auto& pack : config->HardCurrencyOffers)
        settings.Catalogue.push_back({pack.Id, pack.Price});
    auto loader = std::make_shared<CountingLoader>();
    container->Bind<Saving::GameSaveData>(game);
    container->Bind<Items::IInventory>(inventory);
    container->Bind<Shop::ShopConfig>(config);
    container->Bind<StoreKit::IStore>(std::make_shared<StoreKit::LocalStore>(
        settings, std::make_shared<StoreKit::ScriptedPurchaseDialog>()));
    container->Bind<Platform::Kits::CrashReporting::ICrashReporter>(
        std::make_shared<Platform::Kits::CrashReporting::RecordingCrashReporter>());
    // These ids repeat those of the packs above and must stay equal to them, since products,
    // offers and options are matched by id.
    container->Bind<InAppPurchases::ConsumableProductCatalogue>(
        std::make_shared<InAppPurchases::ConsumableProductCatalogue>(
            std::vector<std::string>{"gems.a", "gems.b"}));
    // The name must equal the one given to BootstrapInAppPurchases below, which is how the
    // overlay's loads reach this counter.
    container->Bind<SceneManagement::ISceneLoader>(loader, std::string("s_IapRequestOverlay"));

    auto purchases =
        std::make_shared<InAppPurchases::BootstrapInAppPurchases>("s_IapRequestOverlay");
    // No frame runs between the call and the check, so Run has to finish at once. Purchases go
    // before the shop because the shop's options are built around the purchase products.
    ASSERT_TRUE(purchases->Run(container, {}).IsCompletedSuccessfully());
    auto shopBootstrapper = std::make_shared<BootstrapShop>();
    ASSERT_TRUE(shopBootstrapper->Run(container, {}).IsCompletedSuccessfully());
    // Called once after both bootstrappers, so the objects bound by either of them are initialised
    // together.
    container->InitializeBoundObjects();
    // Gives the store a frame to come up, after which the option can report itself available.
    loop.RunFrames(1);

    const auto shop = container->Get<Qor::Shop::IShopController>();
    const auto& packs = shop->ShopOffersByCategoryId().At("HardCurrencyOffers");
    ASSERT_EQ(packs.Count(), 2u);
    // Index 1 is the second configured pack: offers keep the order of the configuration.
    const auto offer = packs.At(1);
    EXPECT_EQ(offer->Id(), "gems.b");
    // The packs above are configured without a title, so the offer shows an empty one.
    EXPECT_EQ(offer->DisplayTitle(), "");
    // The offer lists its options by a more general type. The cast gives null for another kind of
    // option, which the assertion below catches before the pointer is used.
    auto option = std::dynamic_pointer_cast<Qor::Shop::InAppPurchasePurchaseOption>(
        offer->PurchaseOptions().at(0));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->LocalizedPrice(), "$2");
    // Initialised with the container: available once the store sells the product.
    EXPECT_EQ(container->Get<Qor::Shop::InAppPurchasePurchaseOption>(std::string("gems.b")),
              option);
    EXPECT_TRUE(option->IsAvailable().Value());

    std::vector<std::string> sources;
    // Subscribed before the purchase, so every add made by granting the rewards is recorded.
    auto adds = inventory->ObserveAdd().Subscribe(
        [&](const Items::InventoryItemEvent& e) { sources.push_back(e.faucetOrSink); });
    auto purchase = offer->TryPurchase(option);
    // The purchase is asynchronous and moves on only as frames run. Its result is read after the
    // assertion that it has completed.
    loop.RunFrames(3);
    ASSERT_TRUE(purchase.IsCompletedSuccessfully());
    EXPECT_TRUE(purchase.Result().IsSuccess);
    EXPECT_EQ(inventory->GetItem("hard-currency")->Amount().ToDouble(), 30.0);
    EXPECT_EQ(inventory->GetItem("gear-chest-keys")->Amount().ToDouble(), 1.0);
    // One entry for each of the two rewards, both naming the offer as the source.
    EXPECT_EQ(sources, (std::vector<std::string>{"gems.b", "gems.b"}));
    // The save data stores the id with its dot spelled out: gems.b is kept under gemsDOTb. Looking
    // it up by the plain id would find nothing.
    EXPECT_EQ(game->ShopSaveData->BoughtCountByOfferId.At("gemsDOTb"), 1);
    // One purchase shows the request overlay once.
    EXPECT_EQ(loader->loads, 1);
    container->DisposeBoundObjects();
}

// --- the ad-free offer ---

class NoAdsProduct final : public InAppPurchases::IInAppPurchase {
public:
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAvailable() override { return available; }
    std::string GetLocalizedPrice() const override { return "$3.99"; }
    void Purchase() override {}
    // Returns a task that is already complete, so no frame loop is needed to finish it.
    Platform::Tasks::Task<InAppPurchases::PurchaseResultState> PurchaseAsync() override {
        return Platform::Tasks::FromResult(InAppPurchases::PurchaseResultState::Success);
    }
    const std::string& Id() const override { return id; }

private:
    // Stays true throughout these tests, so a change in the option's availability can come only
    // from the ad-free flag.
    Platform::Rx::ReactiveProperty<bool> available{true};
    std::string id = "com.qor.falvenor.noads";
};

// A fixed session state: the second session, and not the first of its day. Nothing here advances
// it, so what the offer does in these tests happens within one session.
class Sessions final : public SessionManagement::ISessionProvider {
public:
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& SessionCount() override { return count; }
    Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>& SessionStartTimestamp()
        override {
        return start;
    }
    bool IsFirstSessionOfTheDay() const override { return false; }
    Platform::Rx::ReactiveProperty<std::int32_t> count{2};
    Platform::Rx::ReactiveProperty<Platform::DateTimeOffset> start;
};

// A container with what the ad-free offer needs: the configuration (no packs), its product, the
// pop-up's loader, the game page's scene, sessions and preferences.
class NoAdsShopStartup : public ::testing::Test {
protected:
    // The members used here are declared further down with initialisers of their own. Those run
    // before this body, so the container, product, loader and folder are ready.
    NoAdsShopStartup() {
        auto game = std::make_shared<Saving::GameSaveData>();
        game->CreateIfNull();
        container->Bind<Saving::GameSaveData>(game);
        // With no packs configured, the ad-free offer is the only one that can appear, and the
        // tests need no store.
        container->Bind<Shop::ShopConfig>(
            std::make_shared<Shop::ShopConfig>(Shop::ShopConfig::Parse(
                R"({"NoAdsOffer": {"Title": "No Ads", "Id": "com.qor.falvenor.noads"},
                "HardCurrencyOffers": []})",
                "test")));
        // Bound under the same id as the NoAdsOffer in the configuration above. The two must match
        // for the offer to find its product.
        container->Bind<InAppPurchases::IInAppPurchase>(product,
                                                        std::string("com.qor.falvenor.noads"));
        container->Bind<SceneManagement::ISceneLoader>(popUp, std::string("s_NoAdsOfferPopUp"));
        // The scene takes its state from gamePageWanted, so a test opens the game page by setting
        // that property.
        container->Bind<SceneManagement::IScene>(
            std::make_shared<SceneManagement::Scene>("s_GamePage", gamePageWanted),
            std::string("s_GamePage"));
        container->Bind<SessionManagement::ISessionProvider>(std::make_shared<Sessions>());
        container->Bind<Platform::Services::Preferences>(
            std::make_shared<Platform::Services::Preferences>(Platform::Services::Files(),
                                                              folder / "preferences.json"));
    }
    // Removes the preferences the test may have written. A folder that was never created is no
    // error for remove_all.
    ~NoAdsShopStartup() override { std::filesystem::remove_all(folder); }

    Platform::Tasks::FrameLoop loop;
    std::shared_ptr<BootstrappingContainer> container = std::make_shared<BootstrappingContainer>();
    std::shared_ptr<NoAdsProduct> product = std::make_shared<NoAdsProduct>();
    std::shared_ptr<CountingLoader> popUp = std::make_shared<CountingLoader>();
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> gamePageWanted =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> isAdFree =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    // The running test's name is part of the path, so tests of this fixture do not see each
    // other's preferences. A current test exists here because the fixture is constructed for each
    // test.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("qor-noads-shop-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(NoAdsShopStartup, TheStartUpsShopHasNoAdFreeOffer) {
    auto shopBootstrapper = std::make_shared<BootstrapShop>();
    // The offer is left out by default and has to be asked for before Run.
    EXPECT_FALSE(shopBootstrapper->IncludesNoAdsOffer());
    ASSERT_TRUE(shopBootstrapper->Run(container, {}).IsCompletedSuccessfully());
    const auto shop = container->Get<Qor::Shop::IShopController>();
    EXPECT_FALSE(shop->ShopOffersByCategoryId().ContainsKey(std::string("SpecialOffers")));
    EXPECT_FALSE(container->HasValue<Shop::NoAdsOfferController>());
    // The highlight controller is bound even without the offer, so code that asks for it gets an
    // empty list and not a missing binding.
    EXPECT_TRUE(
        container->Get<Shop::IOfferHighlightController>()->HighlightedOfferBubbles().empty());
}

TEST_F(NoAdsShopStartup, IncludedTheOfferIsTheFirstSpecialOfferAndHighlightedWhileNotOwned) {
    auto shopBootstrapper = std::make_shared<BootstrapShop>();
    // Comes before Run, which builds the categories. The flag is handed over as a shared property,
    // so later changes to it reach the finished offer.
    shopBootstrapper->IncludeNoAdsOffer(isAdFree);
    ASSERT_TRUE(shopBootstrapper->Run(container, {}).IsCompletedSuccessfully());
    container->InitializeBoundObjects();

    const auto shop = container->Get<Qor::Shop::IShopController>();
    const auto& special = shop->ShopOffersByCategoryId().At(std::string("SpecialOffers"));
    ASSERT_EQ(special.Count(), 1u);
    const auto offer = special.At(0);
    EXPECT_EQ(offer->Id(), "com.qor.falvenor.noads");
    EXPECT_EQ(offer->DisplayTitle(), "No Ads");
    // Buying this offer grants no inventory items. Its effect is reported through the ad-free
    // flag.
    EXPECT_TRUE(offer->PurchaseRewards().empty());
    EXPECT_EQ(container->Get<Qor::Shop::ShopOfferController>(std::string("com.qor.falvenor.noads")),
              offer);
    const auto option = container->Get<Qor::Shop::InAppPurchasePurchaseOption>(
        std::string("com.qor.falvenor.noads"));
    ASSERT_EQ(offer->PurchaseOptions().size(), 1u);
    // Offer, option and product are compared by pointer: the container and the shop must share the
    // same objects, or a change made through one would not show in the other.
    EXPECT_EQ(offer->PurchaseOptions()[0], option);
    EXPECT_EQ(option->Product(), product);
    EXPECT_TRUE(option->IsAvailable().Value());

    const auto noAds = container->Get<Shop::NoAdsOfferController>();
    const auto highlights = container->Get<Shop::IOfferHighlightController>();
    ASSERT_EQ(highlights->HighlightedOfferBubbles().size(), 1u);
    EXPECT_EQ(highlights->HighlightedOfferBubbles()[0], noAds);
    // Owning the ad-free mode takes the offer off the shelf and its bubble away.
    isAdFree->Set(true);
    // Checked without running a frame, so the change has to arrive during Set itself.
    EXPECT_FALSE(option->IsAvailable().Value());
    EXPECT_TRUE(highlights->HighlightedOfferBubbles().empty());
    // Back to not owned, so the offer is on sale again when the game page opens below.
    isAdFree->Set(false);
    EXPECT_TRUE(option->IsAvailable().Value());
    // The game page asks for the pop-up once per session.
    int asked = 0;
    // Subscribed before the page opens. A request made by then would otherwise be missed and the
    // count would stay at 0.
    auto requests = noAds->OnOfferPopUpTriggerRequested().Subscribe(
        [&](const Platform::Rx::Unit&) { ++asked; });
    gamePageWanted->Set(true);
    EXPECT_EQ(asked, 1);
    container->DisposeBoundObjects();
}

TEST_F(NoAdsShopStartup, WithoutAnAdFreeInputTheOfferStaysAvailable) {
    auto shopBootstrapper = std::make_shared<BootstrapShop>();
    // A null flag is accepted and means that nothing ever reports the ad-free mode as owned, so
    // availability depends on the product alone.
    shopBootstrapper->IncludeNoAdsOffer(nullptr);
    ASSERT_TRUE(shopBootstrapper->Run(container, {}).IsCompletedSuccessfully());
    container->InitializeBoundObjects();
    EXPECT_TRUE(
        container
            ->Get<Qor::Shop::InAppPurchasePurchaseOption>(std::string("com.qor.falvenor.noads"))
            ->IsAvailable()
            .Value());
    container->DisposeBoundObjects();
}

// Uses its own container, not the fixture, because the fixture binds a configuration and this test
// needs it absent.
TEST(ShopStartupNoAdsOffer, WithoutAConfigurationIsRefused) {
    auto container = std::make_shared<BootstrappingContainer>();
    auto game = std::make_shared<Saving::GameSaveData>();
    game->CreateIfNull();
    container->Bind<Saving::GameSaveData>(game);
    auto shopBootstrapper = std::make_shared<BootstrapShop>();
    // Running the shop without a configuration still succeeds. Only asking for the ad-free offer,
    // which takes its title and id from there, is refused.
    ASSERT_TRUE(shopBootstrapper->Run(container, {}).IsCompletedSuccessfully());
    std::vector<std::shared_ptr<Qor::Shop::ShopOfferController>> offers;
    EXPECT_THROW_MESSAGE(shopBootstrapper->InstallNoAdsOffer(offers),
                         Platform::InvalidOperationException,
                         "The shop has no configuration to take the ad-free offer from.");
    // The refusal comes before anything is appended, so the caller's list is unchanged after the
    // exception.
    EXPECT_TRUE(offers.empty());
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
