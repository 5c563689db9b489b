#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/FlyingIcons/FlyingIconsControllerReactiveAsset.h"
#include "common/FlyingIcons/Presentation/FlyingIconsPresenter.h"
#include "common/Inventory/Presentation/InventoryItemAmountPresenter.h"
#include "common/Shop/CurrencyPurchaseOption.h"
#include "common/Shop/CurrencyPurchaseReward.h"
#include "common/Shop/FirstPurchaseCurrencyPurchaseReward.h"
#include "common/Shop/Presentation/ShopOfferPurchaseOptionPresenter.h"
#include "common/UI/TextView.h"
#include "platform/engine/Component.h"
#include "platform/rx/CompositeDisposable.h"

namespace Qor::Shop::Presentation {

// Shows a currency reward's amount (following it) and hands each grant to OnRewardGranted, which a
// kind overrides (for instance to fly icons, at most MaxParticleCountPerBurst a burst).
class ShopOfferCurrencyPurchaseRewardPresenter : public Platform::Engine::Component {
public:
    Items::InventoryItemAmountPresenter& RewardPresenter() noexcept { return rewardPresenter; }
    const std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset>& FlyingIconsController()
        const noexcept {
        return flyingIconsController;
    }
    void SetFlyingIconsController(
        std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset> holder) {
        flyingIconsController = std::move(holder);
    }
    std::int32_t MaxParticleCountPerBurst() const noexcept { return maxParticleCountPerBurst; }
    void SetMaxParticleCountPerBurst(std::int32_t value) noexcept {
        maxParticleCountPerBurst = value;
    }

    virtual void SetUp(std::shared_ptr<CurrencyPurchaseReward> reward);

protected:
    virtual void OnRewardGranted(const std::string& rewardId, const BigDouble& amount);
    void OnDestroy() override;
    const std::shared_ptr<CurrencyPurchaseReward>& Reward() const noexcept { return reward; }

private:
    Items::InventoryItemAmountPresenter rewardPresenter;
    std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset> flyingIconsController;
    std::int32_t maxParticleCountPerBurst = 20;
    std::shared_ptr<CurrencyPurchaseReward> reward;
    Platform::Rx::CompositeDisposable rewardSubscriptions;
};

// Shows a first-purchase currency reward: every value of its amount and of its bonus flag (the
// current ones at once, at SetUp) calls UpdateView, and each grant goes to OnRewardGranted; a kind
// overrides both (the standard and bonus texts, icons at most MaxParticleCountPerBurst a burst).
// A new SetUp ends the earlier reward's subscriptions; destruction ends them for good.
class ShopOfferFirstPurchaseCurrencyRewardPresenter : public Platform::Engine::Component {
public:
    UI::TextView* StandardRewardTextView() const noexcept { return standardRewardTextView; }
    UI::TextView* FirstPurchaseBonusTextView() const noexcept { return firstPurchaseBonusTextView; }
    void SetTextViews(UI::TextView* standard, UI::TextView* firstPurchaseBonus) noexcept {
        standardRewardTextView = standard;
        firstPurchaseBonusTextView = firstPurchaseBonus;
    }
    const std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset>& FlyingIconsController()
        const noexcept {
        return flyingIconsController;
    }
    void SetFlyingIconsController(
        std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset> holder) {
        flyingIconsController = std::move(holder);
    }
    std::int32_t MaxParticleCountPerBurst() const noexcept { return maxParticleCountPerBurst; }
    void SetMaxParticleCountPerBurst(std::int32_t value) noexcept {
        maxParticleCountPerBurst = value;
    }

    virtual void SetUp(std::shared_ptr<FirstPurchaseCurrencyPurchaseReward> reward);

protected:
    virtual void OnRewardGranted(const std::string& rewardId, const BigDouble& amount);
    virtual void UpdateView(FirstPurchaseCurrencyPurchaseReward& reward);
    void OnDestroy() override;
    const std::shared_ptr<FirstPurchaseCurrencyPurchaseReward>& Reward() const noexcept {
        return reward;
    }

private:
    UI::TextView* standardRewardTextView = nullptr;
    UI::TextView* firstPurchaseBonusTextView = nullptr;
    std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset> flyingIconsController;
    std::int32_t maxParticleCountPerBurst = 20;
    std::shared_ptr<FirstPurchaseCurrencyPurchaseReward> reward;
    Platform::Rx::CompositeDisposable rewardSubscriptions;
};

// The buy button of a currency option: follows the currency amount and the amount still in flight
// towards each of its flying-icons presenters (those alive at OnPurchaseOptionChanged), and calls
// UpdateText on each value, which a kind overrides to show the cost and the owned currency.
class ShopOfferCurrencyPurchaseOptionPresenter
    : public ShopOfferPurchaseOptionPresenter<CurrencyPurchaseOption> {
public:
    Items::InventoryItemAmountPresenter& CostPresenter() noexcept { return costPresenter; }
    Items::InventoryItemAmountPresenter& OwnedPriceCurrencyPresenter() noexcept {
        return ownedPriceCurrencyPresenter;
    }
    std::vector<Platform::Engine::WeakRef<FlyingIcons::Presentation::FlyingIconsPresenter>>&
    FlyingIconsPresenters() noexcept {
        return flyingIconsPresenters;
    }

protected:
    void OnPurchaseOptionChanged(const std::shared_ptr<CurrencyPurchaseOption>& option) override;
    void HandleUnsuccesfulPurchase(const std::string&) override {}
    virtual void UpdateText() {}
    void OnDestroy() override;

private:
    Items::InventoryItemAmountPresenter costPresenter;
    Items::InventoryItemAmountPresenter ownedPriceCurrencyPresenter;
    std::vector<Platform::Engine::WeakRef<FlyingIcons::Presentation::FlyingIconsPresenter>>
        flyingIconsPresenters;
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::Shop::Presentation
