#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/InAppPurchases/BootstrapInAppPurchases.h"
#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "common/InAppPurchases/ConsumableProductCatalogue.h"
#include "common/Inventory/Inventory.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/Shop/IShopController.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "platform/core/Log.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/kits/Store/LocalStore.h"
#include "platform/tasks/FrameLoop.h"
#include "project/Bootstrapping/BootstrapShop.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Shop/ShopConfig.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

namespace StoreKit = Platform::Kits::Store;
using Qor::Bootstrapping::BootstrappingContainer;

class CountingLoader final : public SceneManagement::ISceneLoader {
public:
    int loads = 0;
    void Load(std::optional<std::string>) override { ++loads; }
    void Unload() override {}
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    std::shared_ptr<SceneManagement::IScene> scene;
};

TEST(ShopStartup, BuildsOneStoreOfferPerPackAndGrantsItsRewardsWithTheOffersIdAsSource) {
    Platform::Tasks::FrameLoop loop;
    Platform::LogCapture capture;
    auto container = std::make_shared<BootstrappingContainer>();
    auto game = std::make_shared<Saving::GameSaveData>();
    game->CreateIfNull();
    auto inventory = std::make_shared<Items::Inventory>();
    auto config = std::make_shared<Shop::ShopConfig>(Shop::ShopConfig::Parse(R"({
        "NoAdsOffer": {"Title": "No Ads", "Id": "com.qor.falvenor.noads"},
        "HardCurrencyOffers": [
            {"Id": "gems.a", "Price": "$1", "Rewards": [{"UniqueId": "hard-currency", "Amount": 10}]},
            {"Id": "gems.b", "Price": "$2", "Rewards": [{"UniqueId": "hard-currency", "Amount": 30},
                                                       {"UniqueId": "gear-chest-keys", "Amount": 1}]}]})",
                                                                             "test"));
    StoreKit::LocalStoreSettings settings;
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
    container->Bind<InAppPurchases::ConsumableProductCatalogue>(
        std::make_shared<InAppPurchases::ConsumableProductCatalogue>(
            std::vector<std::string>{"gems.a", "gems.b"}));
    container->Bind<SceneManagement::ISceneLoader>(loader, std::string("s_IapRequestOverlay"));

    auto purchases =
        std::make_shared<InAppPurchases::BootstrapInAppPurchases>("s_IapRequestOverlay");
    ASSERT_TRUE(purchases->Run(container, {}).IsCompletedSuccessfully());
    auto shopBootstrapper = std::make_shared<BootstrapShop>();
    ASSERT_TRUE(shopBootstrapper->Run(container, {}).IsCompletedSuccessfully());
    container->InitializeBoundObjects();
    loop.RunFrames(1);

    const auto shop = container->Get<Qor::Shop::IShopController>();
    const auto& packs = shop->ShopOffersByCategoryId().At("HardCurrencyOffers");
    ASSERT_EQ(packs.Count(), 2u);
    const auto offer = packs.At(1);
    EXPECT_EQ(offer->Id(), "gems.b");
    EXPECT_EQ(offer->DisplayTitle(), "");
    auto option = std::dynamic_pointer_cast<Qor::Shop::InAppPurchasePurchaseOption>(
        offer->PurchaseOptions().at(0));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->LocalizedPrice(), "$2");

    std::vector<std::string> sources;
    auto adds = inventory->ObserveAdd().Subscribe(
        [&](const Items::InventoryItemEvent& e) { sources.push_back(e.faucetOrSink); });
    auto purchase = offer->TryPurchase(option);
    loop.RunFrames(3);
    ASSERT_TRUE(purchase.IsCompletedSuccessfully());
    EXPECT_TRUE(purchase.Result().IsSuccess);
    EXPECT_EQ(inventory->GetItem("hard-currency")->Amount().ToDouble(), 30.0);
    EXPECT_EQ(inventory->GetItem("gear-chest-keys")->Amount().ToDouble(), 1.0);
    EXPECT_EQ(sources, (std::vector<std::string>{"gems.b", "gems.b"}));
    EXPECT_EQ(game->ShopSaveData->BoughtCountByOfferId.At("gemsDOTb"), 1);
    EXPECT_EQ(loader->loads, 1);
    container->DisposeBoundObjects();
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
