#include "project/Bootstrapping/BootstrapShop.h"

#include <memory>
#include <string>
#include <vector>

#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "common/Inventory/IInventory.h"
#include "common/Shop/CurrencyPurchaseReward.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "common/Shop/ShopController.h"
#include "platform/rx/Operators.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Shop/IShopOfferPurchases.h"
#include "project/Domain/Shop/OfferHighlights.h"
#include "project/Domain/Shop/ShopConfig.h"
#include "project/Domain/Shop/ShopSaveDataController.h"

namespace Qor::Falvenor::Bootstrapping {

namespace {

// The shop's purchases as offer ids, for the shop record.
class ShopOfferPurchases final : public Shop::IShopOfferPurchases {
public:
    explicit ShopOfferPurchases(std::shared_ptr<Qor::Shop::IShopController> shop)
        : shop(std::move(shop)) {}
    Platform::Rx::Observable<std::string> OnShopOfferPurchased() override {
        return Platform::Rx::Select(
            shop->OnShopOfferPurchased(), [](const Qor::Shop::ShopOfferPurchase& purchase) {
                return purchase.Offer ? purchase.Offer->Id() : std::string();
            });
    }

private:
    std::shared_ptr<Qor::Shop::IShopController> shop;
};

}  // namespace

Platform::Tasks::Task<void> BootstrapShop::RunInternal(Platform::Tasks::CancellationToken) {
    const auto saveData = Get<Saving::GameSaveData>();
    std::vector<std::shared_ptr<Qor::Shop::ShopOfferController>> offers;
    if (HasValue<Shop::ShopConfig>()) {
        const auto config = Get<Shop::ShopConfig>();
        std::shared_ptr<Items::IInventory> inventory;
        std::int32_t index = 0;
        for (const auto& pack : config->HardCurrencyOffers) {
            if (!inventory) inventory = Get<Items::IInventory>();
            auto option = std::make_shared<Qor::Shop::InAppPurchasePurchaseOption>(
                Get<InAppPurchases::ConsumableInAppPurchase>(pack.Id));
            std::vector<Qor::Shop::ShopOfferController::RewardPointer> rewards;
            for (const auto& item : pack.Rewards)
                rewards.push_back(std::make_shared<Qor::Shop::CurrencyPurchaseReward>(
                    inventory, item.UniqueId(), item.Amount(), pack.Id));
            offers.push_back(std::make_shared<Qor::Shop::ShopOfferController>(
                pack.Id, "", HardCurrencyOffersCategoryId, index++, std::move(rewards),
                std::move(option)));
        }
    }
    auto shop = std::make_shared<Qor::Shop::ShopController>(std::move(offers));
    Bind<Qor::Shop::IShopController>(shop);
    Bind<Shop::ShopSaveDataController>(std::make_shared<Shop::ShopSaveDataController>(
        std::make_shared<ShopOfferPurchases>(shop), saveData->ShopSaveData));
    Bind<Shop::IOfferHighlightController>(std::make_shared<Shop::OfferHighlightController>(
        GetAllOfType<Shop::IHighlightableOffer>()));
    return Platform::Tasks::CompletedTask();
}

}  // namespace Qor::Falvenor::Bootstrapping
