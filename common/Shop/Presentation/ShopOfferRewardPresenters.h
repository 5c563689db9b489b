#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/Presentation/InventoryItemAmountPresenter.h"
#include "common/Shop/CurrencyPurchaseOption.h"
#include "common/Shop/CurrencyPurchaseReward.h"
#include "common/Shop/Presentation/ShopOfferPurchaseOptionPresenter.h"
#include "platform/engine/Component.h"
#include "platform/rx/CompositeDisposable.h"

namespace Qor::Shop::Presentation {

// Shows a currency reward's amount (following it) and hands each grant to OnRewardGranted, which a
// kind overrides (for instance to fly icons, at most MaxParticleCountPerBurst a burst).
class ShopOfferCurrencyPurchaseRewardPresenter : public Platform::Engine::Component {
public:
    Items::InventoryItemAmountPresenter& RewardPresenter() noexcept { return rewardPresenter; }
    std::int32_t MaxParticleCountPerBurst() const noexcept { return maxParticleCountPerBurst; }
    void SetMaxParticleCountPerBurst(std::int32_t value) noexcept {
        maxParticleCountPerBurst = value;
    }

    virtual void SetUp(std::shared_ptr<CurrencyPurchaseReward> reward);

protected:
    virtual void OnRewardGranted(const std::string& rewardId, const BigDouble& amount);
    void OnDestroy() override;

private:
    Items::InventoryItemAmountPresenter rewardPresenter;
    std::int32_t maxParticleCountPerBurst = 20;
    std::shared_ptr<CurrencyPurchaseReward> reward;
    Platform::Rx::CompositeDisposable rewardSubscriptions;
};

// The buy button of a currency option: follows the currency amount (and, when given, the amounts
// still in flight) and calls UpdateText on each value, which a kind overrides to show the cost
// and the owned currency.
class ShopOfferCurrencyPurchaseOptionPresenter
    : public ShopOfferPurchaseOptionPresenter<CurrencyPurchaseOption> {
public:
    Items::InventoryItemAmountPresenter& CostPresenter() noexcept { return costPresenter; }
    Items::InventoryItemAmountPresenter& OwnedPriceCurrencyPresenter() noexcept {
        return ownedPriceCurrencyPresenter;
    }
    void AddOutstandingAmount(Platform::Rx::Observable<BigDouble> amount) {
        outstandingAmounts.push_back(std::move(amount));
    }

protected:
    void OnPurchaseOptionChanged(const std::shared_ptr<CurrencyPurchaseOption>& option) override;
    void HandleUnsuccesfulPurchase(const std::string&) override {}
    virtual void UpdateText() {}
    void OnDestroy() override;

private:
    Items::InventoryItemAmountPresenter costPresenter;
    Items::InventoryItemAmountPresenter ownedPriceCurrencyPresenter;
    std::vector<Platform::Rx::Observable<BigDouble>> outstandingAmounts;
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::Shop::Presentation
