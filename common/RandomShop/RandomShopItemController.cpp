/*
 * Shows one offer at a time and carries out its claims. OnSpawned and Dispose switch the offer,
 * Claim lowers the claims left, and each of them ends in a fresh CanClaim through UpdateCanClaim,
 * which also owns the inventory subscription.
 */
#include "common/RandomShop/RandomShopItemController.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::RandomShop {

RandomShopItemController::RandomShopItemController(std::shared_ptr<Items::IInventory> inventory,
                                                   std::shared_ptr<Ads::IRewardedAd> rewardedAd)
    : inventory(Platform::NotNull(std::move(inventory), "inventory")),
      rewardedAd(Platform::NotNull(std::move(rewardedAd), "rewardedAd")) {}

// The subscription's callback captures a raw `this`, so it must end with the object.
RandomShopItemController::~RandomShopItemController() { affordability.Dispose(); }

void RandomShopItemController::OnSpawned(std::shared_ptr<const RandomShopConfig::Item> config,
                                         std::int32_t purchasesLeft, ReturnToPool returnToPool) {
    this->config = std::move(config);
    // This first pass still uses the previous offer's claims; the second, after the new number is
    // set, gives the final answer.
    UpdateCanClaim();
    this->purchasesLeft.Set(purchasesLeft);
    UpdateCanClaim();
    this->returnToPool = std::move(returnToPool);
}

void RandomShopItemController::UpdateCanClaim() {
    affordability.Dispose();
    if (!config || purchasesLeft.Value() <= 0) {
        canClaim.Set(false);
        return;
    }
    if (config->IsFree || config->RequiresAdWatch) {
        canClaim.Set(true);
        return;
    }
    canClaim.Set(inventory->CanAfford(config->Cost));
    // The callback reads config without a null check. That holds because wherever config changes,
    // UpdateCanClaim follows and drops the old subscription.
    affordability = inventory->OnAnyItemChanged().Subscribe(
        [this](const Platform::Rx::Unit&) { canClaim.Set(inventory->CanAfford(config->Cost)); });
}

Platform::Tasks::Task<bool> RandomShopItemController::TryClaim() {
    if (config && config->IsFree && canClaim.Value()) {
        Claim();
        return Platform::Tasks::FromResult(true);
    }
    if (config && config->RequiresAdWatch && !config->IsFree && canClaim.Value())
        return ClaimWithAd(weak_from_this(), config, rewardedAd);
    // The claims are tested before TryRemove, so a sold-out offer never takes its Cost.
    if (config && !config->IsFree && !config->RequiresAdWatch && purchasesLeft.Value() > 0 &&
        inventory->TryRemove(config->Cost, SinkAndSource)) {
        Claim();
        return Platform::Tasks::FromResult(true);
    }
    return Platform::Tasks::FromResult(false);
}

// The offer is compared by address. Holding it here keeps that address from being reused during
// the wait; if a redraw gives this controller the same offer again, the claim still goes through.
Platform::Tasks::Task<bool> RandomShopItemController::ClaimWithAd(
    Weak self, std::shared_ptr<const RandomShopConfig::Item> offer,
    std::shared_ptr<Ads::IRewardedAd> rewardedAd) {
    Platform::Tasks::Task<Ads::IRewardedAd::ShowResult> showing = rewardedAd->Show();
    const Ads::IRewardedAd::ShowResult result = co_await std::move(showing);
    if (result != Ads::IRewardedAd::ShowResult::Success) co_return false;
    const auto controller = self.lock();
    // The controller may have been redrawn, disposed or emptied while the advertisement ran.
    if (!controller || controller->config != offer || controller->purchasesLeft.Value() <= 0)
        co_return false;
    controller->Claim();
    co_return true;
}

void RandomShopItemController::Claim() {
    // Keeps the offer alive should a reaction to the added rewards switch this controller to
    // another one.
    const auto offer = config;
    inventory->Add(offer->Rewards, SinkAndSource);
    purchasesLeft.Set(purchasesLeft.Value() - 1);
    UpdateCanClaim();
}

void RandomShopItemController::Dispose() {
    // Clearing the callback before calling it makes a second Dispose skip the pool. PurchasesLeft
    // keeps its last number until the next OnSpawned.
    if (ReturnToPool back = std::exchange(returnToPool, nullptr)) back(shared_from_this());
    config.reset();
    UpdateCanClaim();
}

}  // namespace Qor::RandomShop
