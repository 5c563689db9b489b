/*
 * Draws a shop's offers by weight and shows each through a pooled offer controller. The
 * constructor restores saved offers or makes a first draw; paid redraws, advertisement redraws and
 * event restarts all go through SpawnAllItems, which returns the shown controllers to the pool,
 * refills the draw list and raises OnItemsChanged once the new set is complete. The pool is shared
 * with the controllers' return callbacks, so Dispose on a controller is what makes it available
 * again.
 */
#include "common/RandomShop/RandomShopController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"

namespace Qor::RandomShop {

namespace {

// The check has to come before the member is stored, because the initialiser of canAffordReroll
// dereferences both the configuration and the inventory.
std::shared_ptr<const RandomShopConfig> CheckedConfig(std::shared_ptr<const RandomShopConfig> c) {
    return Platform::NotNull(std::move(c), "config");
}

std::shared_ptr<Items::IInventory> CheckedInventory(std::shared_ptr<Items::IInventory> inventory) {
    return Platform::NotNull(std::move(inventory), "inventory");
}

}  // namespace

RandomShopController::RandomShopController(
    std::shared_ptr<const RandomShopConfig> config, std::shared_ptr<Items::IInventory> inventory,
    std::shared_ptr<Ads::IRewardedAd> rewardedAd,
    std::shared_ptr<RandomShopControllerReactiveAsset> activeController,
    std::int32_t rerollsWithAdCount,
    const std::vector<std::shared_ptr<IReadOnlyRandomShopItemSaveData>>& savedItems,
    std::shared_ptr<Platform::Services::IRandom> random)
    : config(CheckedConfig(std::move(config))),
      inventory(CheckedInventory(std::move(inventory))),
      rewardedAd(Platform::NotNull(std::move(rewardedAd), "rewardedAd")),
      activeController(Platform::NotNull(std::move(activeController), "activeController")),
      random(Platform::NotNull(std::move(random), "random")),
      canAffordReroll(Platform::Rx::Select(this->inventory->OnAnyItemChanged(),
                                           [owner = this->inventory.get(),
                                            shop = this->config](const Platform::Rx::Unit&) {
                                               // The raw inventory pointer stays valid here:
                                               // members are destroyed in reverse order of
                                               // declaration, so canAffordReroll goes before the
                                               // inventory it reads.
                                               return owner->CanAfford(shop->RerollCost);
                                           }),
                      this->inventory->CanAfford(this->config->RerollCost)),
      rerollsWithAdCount(rerollsWithAdCount),
      canRerollWithAd(Platform::Rx::Select(this->rerollsWithAdCount,
                                           [max = this->config->MaxAdRerolls](
                                               const std::int32_t& count) { return count < max; }),
                      rerollsWithAdCount < this->config->MaxAdRerolls) {
    itemWeights.reserve(this->config->Items.size());
    // A record with 0 claims left is restored too, so a sold-out offer stays on show and still
    // counts as restored. ItemAmount does not limit this step.
    for (const auto& record : savedItems) {
        if (!record) continue;
        for (const auto& offer : this->config->Items) {
            if (!offer || !record->Id || offer->Id != *record->Id) continue;
            auto controller =
                std::make_shared<RandomShopItemController>(this->inventory, this->rewardedAd);
            controller->OnSpawned(offer, record->PurchasesLeft, PushOntoPool());
            items.push_back(std::move(controller));
            break;
        }
    }
    if (items.empty()) SpawnAllItems(false);
}

RandomShopController::~RandomShopController() = default;

// The list is a snapshot, but its controllers are reused: after a redraw, one kept from an older
// list may show another offer or none.
std::vector<std::shared_ptr<IRandomShopItemController>> RandomShopController::Items() const {
    return {items.begin(), items.end()};
}

const std::string& RandomShopController::Title() const {
    static const std::string title = "Black Market";
    return title;
}

const Platform::UI::Sprite& RandomShopController::Icon() const {
    static const Platform::UI::Sprite none;
    return none;
}

// The callback holds the pool weakly, so a controller disposed after the shop is gone is simply
// released.
RandomShopItemController::ReturnToPool RandomShopController::PushOntoPool() const {
    return [pool = std::weak_ptr<Pool>(itemPool)](std::shared_ptr<RandomShopItemController> item) {
        if (const auto idle = pool.lock()) idle->push_back(std::move(item));
    };
}

// The list is moved out first, so a subscriber reacting to a controller's Dispose finds no shown
// offers and cannot disturb this loop.
void RandomShopController::DisposeItems() {
    std::vector<std::shared_ptr<RandomShopItemController>> shown = std::move(items);
    items.clear();
    for (const auto& item : shown) item->Dispose();
}

void RandomShopController::Spawn(std::shared_ptr<const RandomShopConfig::Item> itemConfig,
                                 std::int32_t purchasesLeft) {
    std::shared_ptr<RandomShopItemController> item;
    if (itemPool->empty()) {
        item = std::make_shared<RandomShopItemController>(inventory, rewardedAd);
    } else {
        item = std::move(itemPool->back());
        itemPool->pop_back();
    }
    item->OnSpawned(std::move(itemConfig), purchasesLeft, PushOntoPool());
    items.push_back(std::move(item));
}

void RandomShopController::SpawnAllItems(bool isReroll) {
    DisposeItems();
    itemWeights.clear();
    for (const auto& offer : config->Items) {
        if (!offer) continue;
        // Guaranteed offers use up ItemAmount as well: with ItemAmount 3 and two of them, one more
        // is drawn; with four, all four show and the loop below does not run.
        if (!isReroll && offer->IsGuaranteed)
            Spawn(offer, offer->PurchasableAmount);
        else
            itemWeights.emplace_back(offer, offer->Weight);
    }
    while (items.size() < static_cast<std::size_t>(std::max(config->ItemAmount, 0))) {
        float total = 0.0f;
        for (const auto& [offer, weight] : itemWeights) total += weight;
        if (itemWeights.empty()) break;
        // For weights 1, 3 and 6 the total is 10; r = 3.5 becomes 2.5 after the first entry and
        // -0.5 after the second, so the second is taken and the next draw runs over 1 and 6. An r
        // of 0 takes the first entry left, even one of weight 0.
        float r = random->Range(0.0f, total);
        auto taken = itemWeights.end();
        for (auto entry = itemWeights.begin(); entry != itemWeights.end(); ++entry) {
            r -= entry->second;
            if (r <= 0.0f) {
                taken = entry;
                break;
            }
        }
        if (taken == itemWeights.end()) break;
        // Copied before the erase, which destroys the entry that `taken` points to.
        std::shared_ptr<const RandomShopConfig::Item> offer = taken->first;
        itemWeights.erase(taken);
        Spawn(offer, offer->PurchasableAmount);
    }
    onItemsChanged.OnNext(Platform::Rx::Unit{});
}

void RandomShopController::Reroll() {
    // TryRemove both decides and pays, so CanAffordReroll is only information for callers and is
    // not consulted.
    if (inventory->TryRemove(config->RerollCost, RerollSink)) SpawnAllItems(true);
}

Platform::Tasks::Task<bool> RandomShopController::TryRerollWithAd() {
    if (!canRerollWithAd.Value()) return Platform::Tasks::FromResult(false);
    return RerollWithAd(weak_from_this(), rewardedAd);
}

// Static with a weak self, so a running advertisement does not keep the shop alive. The count
// rises only after Success, so an advertisement that ends otherwise uses up no redraw.
Platform::Tasks::Task<bool> RandomShopController::RerollWithAd(
    Weak self, std::shared_ptr<Ads::IRewardedAd> rewardedAd) {
    Platform::Tasks::Task<Ads::IRewardedAd::ShowResult> showing = rewardedAd->Show();
    const Ads::IRewardedAd::ShowResult result = co_await std::move(showing);
    const auto shop = self.lock();
    if (!shop || result != Ads::IRewardedAd::ShowResult::Success) co_return false;
    shop->SpawnAllItems(true);
    shop->rerollsWithAdCount.Set(shop->rerollsWithAdCount.Value() + 1);
    co_return true;
}

void RandomShopController::OnEventEnable() {
    if (const auto holder = activeController.lock()) holder->Set(shared_from_this());
}

// The advertisement count is left alone here; OnEventRestarted resets it. A save controller that
// follows the shop reacts to the event by emptying the saved offers, so a shop later built from
// that record starts with a first draw.
void RandomShopController::OnEventDisable() {
    DisposeItems();
    onItemsChanged.OnNext(Platform::Rx::Unit{});
}

void RandomShopController::OnEventRestarted() {
    SpawnAllItems(false);
    rerollsWithAdCount.Set(0);
}

}  // namespace Qor::RandomShop
