#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Ads/IRewardedAd.h"
#include "common/Inventory/IInventory.h"
#include "common/RandomShop/IRandomShopController.h"
#include "common/RandomShop/RandomShopControllerReactiveAsset.h"
#include "common/RandomShop/RandomShopItemController.h"
#include "common/RandomShop/Saving/IReadOnlyRandomShopItemSaveData.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/services/IRandom.h"
#include "platform/ui/Sprite.h"

namespace Qor::RandomShop {

// One random shop over its configuration, run by a live-ops schedule. Make it with
// std::make_shared. Main thread only.
//
// Construction restores the saved offers in their order (each record by the first configured
// offer with its id, with the saved claims left; records of offers no longer configured are
// dropped) without a change event; when none is restored it makes a first draw.
//
// The draw: every shown offer returns to the pool. A first draw of a cycle shows every
// guaranteed offer (in configured order, beyond ItemAmount if need be) and draws from the others;
// a redraw draws from all offers. While fewer than ItemAmount offers are shown: r =
// random.Range(0, sum of the weights left), and the first offer whose running sum of weights
// reaches r is shown and leaves the pool, so each offer is drawn at most once; an empty pool (or
// float rounding past the total) ends the draw. Every drawn offer starts at PurchasableAmount
// claims. Then OnItemsChanged raises once.
//
// Reroll takes RerollCost (all or nothing, sink "random_shop_reroll") and redraws; a refusal
// changes nothing. TryRerollWithAd completes with false while CanRerollWithAd is false
// (RerollsWithAdCount >= MaxAdRerolls), without showing the advertisement; on Success it redraws,
// then raises RerollsWithAdCount by 1; any other result gives false. A shop destroyed while the
// advertisement runs completes with false.
//
// Event hooks: OnEventEnable makes the shop the holder's value (held weakly); OnEventDisable
// empties the shown set and raises OnItemsChanged; OnEventRestarted makes a first draw, then sets
// RerollsWithAdCount to 0.
class RandomShopController final : public IRandomShopController,
                                   public std::enable_shared_from_this<RandomShopController> {
public:
    static constexpr const char* RerollSink = "random_shop_reroll";

    // ArgumentNullException "config", "inventory", "rewardedAd", "activeController" or "random"
    // for a missing one; null saved records are skipped.
    RandomShopController(
        std::shared_ptr<const RandomShopConfig> config,
        std::shared_ptr<Items::IInventory> inventory, std::shared_ptr<Ads::IRewardedAd> rewardedAd,
        std::shared_ptr<RandomShopControllerReactiveAsset> activeController,
        std::int32_t rerollsWithAdCount,
        const std::vector<std::shared_ptr<IReadOnlyRandomShopItemSaveData>>& savedItems,
        std::shared_ptr<Platform::Services::IRandom> random);
    RandomShopController(const RandomShopController&) = delete;
    RandomShopController& operator=(const RandomShopController&) = delete;
    ~RandomShopController() override;

    const RandomShopConfig& Config() const override { return *config; }
    std::vector<std::shared_ptr<IRandomShopItemController>> Items() const override;
    Platform::Rx::IObservable<Platform::Rx::Unit>& OnItemsChanged() override {
        return onItemsChanged;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanAffordReroll() override {
        return canAffordReroll;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanRerollWithAd() override {
        return canRerollWithAd;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& RerollsWithAdCount() override {
        return rerollsWithAdCount;
    }
    void Reroll() override;
    Platform::Tasks::Task<bool> TryRerollWithAd() override;

    // Always false: the shop never asks for attention.
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationActive() override {
        return isNotificationActive;
    }
    bool ShowInDefaultEventsUI() const override { return false; }
    const std::string& Title() const override;
    const Platform::UI::Sprite& Icon() const override;
    void OnEventEnable() override;
    void OnEventRestarted() override;
    void OnEventDisable() override;
    void OpenEvent() override {}

    // The idle offer controllers.
    std::size_t PooledCount() const noexcept { return itemPool->size(); }

private:
    using Weak = std::weak_ptr<RandomShopController>;
    using Pool = std::vector<std::shared_ptr<RandomShopItemController>>;

    static Platform::Tasks::Task<bool> RerollWithAd(Weak self,
                                                    std::shared_ptr<Ads::IRewardedAd> rewardedAd);
    void SpawnAllItems(bool isReroll);
    void Spawn(std::shared_ptr<const RandomShopConfig::Item> itemConfig,
               std::int32_t purchasesLeft);
    void DisposeItems();
    RandomShopItemController::ReturnToPool PushOntoPool() const;

    std::shared_ptr<const RandomShopConfig> config;
    std::shared_ptr<Items::IInventory> inventory;
    std::shared_ptr<Ads::IRewardedAd> rewardedAd;
    std::weak_ptr<RandomShopControllerReactiveAsset> activeController;
    std::shared_ptr<Platform::Services::IRandom> random;
    std::vector<std::shared_ptr<RandomShopItemController>> items;
    Platform::Rx::ReadOnlyReactiveProperty<bool> canAffordReroll;
    Platform::Rx::ReactiveProperty<std::int32_t> rerollsWithAdCount;
    Platform::Rx::ReadOnlyReactiveProperty<bool> canRerollWithAd;
    Platform::Rx::ReactiveProperty<bool> isNotificationActive{false};
    Platform::Rx::Subject<Platform::Rx::Unit> onItemsChanged;
    // Shared with the offers' return callbacks, which hold it weakly.
    std::shared_ptr<Pool> itemPool = std::make_shared<Pool>();
    // The draw pool in insertion order; cleared and refilled for each draw.
    std::vector<std::pair<std::shared_ptr<const RandomShopConfig::Item>, float>> itemWeights;
};

}  // namespace Qor::RandomShop
