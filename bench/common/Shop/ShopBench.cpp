/*
 * Times a complete offer purchase through the shop's object graph. The option and the reward share
 * one inventory, the offer joins them, and the shop holds the offer, so a subscriber on the shop
 * sees purchases made directly on the offer.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Shop/CurrencyPurchaseOption.h"
#include "common/Shop/CurrencyPurchaseReward.h"
#include "common/Shop/ShopController.h"
#include "common/Shop/ShopOfferController.h"

namespace {

using namespace Qor;

// One purchase of a currency offer: pay 1 soft currency, receive 1 gem, announce it on the offer
// and the shop (one subscriber each).
void TryPurchaseOfACurrencyOffer(benchmark::State& state) {
    // The balance is so large that paying 1 per pass cannot exhaust it, however many iterations
    // the library picks.
    auto inventory =
        std::make_shared<Items::Inventory>(std::vector<Items::IReadOnlyInventory::ItemPointer>{
            std::make_shared<const Items::InventoryItem>("soft-currency", 1e300)});
    auto option = std::make_shared<Shop::CurrencyPurchaseOption>(
        inventory, std::make_shared<const Items::InventoryItem>("soft-currency", 0), BigDouble(1),
        "gem-offer");
    option->Initialize();
    auto reward =
        std::make_shared<Shop::CurrencyPurchaseReward>(inventory, "gem", BigDouble(1), "gem-offer");
    auto offer = std::make_shared<Shop::ShopOfferController>(
        "gem-offer", "", "SpecialOffers", 0,
        std::vector<Shop::ShopOfferController::RewardPointer>{reward}, option);
    Shop::ShopController shop({offer});
    int purchases = 0;
    auto watch =
        shop.OnShopOfferPurchased().Subscribe([&](const Shop::ShopOfferPurchase&) { ++purchases; });
    // Converted to the interface pointer once, so the loop does not pay for a new shared pointer
    // on each call.
    std::shared_ptr<Shop::IReadOnlyPurchaseOption> chosen = option;
    for (auto _ : state) {
        auto purchase = offer->TryPurchase(chosen);
        benchmark::DoNotOptimize(purchase.Result().IsSuccess);
    }
    // One announcement per iteration is expected; any other count means that not every pass timed
    // a full purchase.
    if (purchases != static_cast<int>(state.iterations())) state.SkipWithError("a purchase failed");
}
BENCHMARK(TryPurchaseOfACurrencyOffer);

}  // namespace
