#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "common/Ads/IRewardedAd.h"
#include "common/Inventory/IInventory.h"
#include "common/RandomShop/IRandomShopItemController.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::RandomShop {

// One pooled offer controller of a random shop. Make it with std::make_shared. Main thread only.
//
// CanClaim is recomputed whenever the offer or its claims left change: false without an offer or
// with no claims left; true for a free or advertised offer; otherwise whether the inventory
// affords the offer's Cost, followed at every change of the inventory.
//
// TryClaim: a free offer is claimed at once while CanClaim holds; an advertised one (not free)
// shows the advertisement while CanClaim holds and is claimed on Success; any other offer is
// claimed when it has claims left and its Cost is taken from the inventory (all or nothing, sink
// "random_shop_offer"). A claim adds the Rewards with the source "random_shop_offer" and lowers
// PurchasesLeft by 1. An advertised claim whose controller shows another offer (or none, or has
// no claims left) by the time the advertisement ends completes with false and grants nothing.
// Every refusal is false; a failure of the advertisement fails the task.
class RandomShopItemController final
    : public IRandomShopItemController,
      public std::enable_shared_from_this<RandomShopItemController> {
public:
    static constexpr const char* SinkAndSource = "random_shop_offer";
    using ReturnToPool = std::function<void(std::shared_ptr<RandomShopItemController>)>;

    // ArgumentNullException "inventory" or "rewardedAd" for a missing one.
    RandomShopItemController(std::shared_ptr<Items::IInventory> inventory,
                             std::shared_ptr<Ads::IRewardedAd> rewardedAd);
    RandomShopItemController(const RandomShopItemController&) = delete;
    RandomShopItemController& operator=(const RandomShopItemController&) = delete;
    ~RandomShopItemController() override;

    // Shows the offer with the given claims left; Dispose hands the controller to returnToPool.
    void OnSpawned(std::shared_ptr<const RandomShopConfig::Item> config, std::int32_t purchasesLeft,
                   ReturnToPool returnToPool);

    const RandomShopConfig::Item* Config() const override { return config.get(); }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& PurchasesLeft() override {
        return purchasesLeft;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanClaim() override { return canClaim; }
    Platform::Tasks::Task<bool> TryClaim() override;
    // Hands the controller to its pool (once), then shows no offer.
    void Dispose() override;

private:
    using Weak = std::weak_ptr<RandomShopItemController>;

    static Platform::Tasks::Task<bool> ClaimWithAd(
        Weak self, std::shared_ptr<const RandomShopConfig::Item> offer,
        std::shared_ptr<Ads::IRewardedAd> rewardedAd);
    void UpdateCanClaim();
    void Claim();

    std::shared_ptr<Items::IInventory> inventory;
    std::shared_ptr<Ads::IRewardedAd> rewardedAd;
    std::shared_ptr<const RandomShopConfig::Item> config;
    Platform::Rx::ReactiveProperty<std::int32_t> purchasesLeft{0};
    ReturnToPool returnToPool;
    Platform::Rx::ReactiveProperty<bool> canClaim{false};
    // Follows the inventory while a paid offer with claims left is shown.
    Platform::Rx::Disposable affordability;
};

}  // namespace Qor::RandomShop
