#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Inventory/IInventory.h"
#include "common/Inventory/Presentation/IInventoryItemPresentationProvider.h"
#include "common/OverlayText/IOverlayTextController.h"

namespace Qor::Items {

// An inventory that tells the player why a single removal failed. TryRemove of one item that
// cannot be afforded shows the format filled with the plural name of the item's type ("Not
// enough {0}" gives "Not enough Gems") as an overlay text in the default colour, once per
// attempt, and returns false. A list of more than one entry that cannot be afforded fails
// through the shared list removal without a text; a list of exactly one entry shows it.
//
// Everything else goes to the decorated inventory unchanged: its stacks, streams, amount
// properties and holding flags are the ones this decorator hands out. The shortfall text needs a
// presentation configuration for the item's type (the provider's KeyNotFoundException otherwise,
// after nothing was removed); successful removals never consult the provider.
class InventoryItemCollectionInsufficientAmountDecorator final : public IInventory {
public:
    using IInventory::Add;
    using IInventory::TryRemove;
    using IReadOnlyInventory::CanAfford;
    using IReadOnlyInventory::Contains;
    using IReadOnlyInventory::GetItem;

    // All three objects must be given (ArgumentNullException naming the missing one).
    InventoryItemCollectionInsufficientAmountDecorator(
        std::shared_ptr<IInventory> decorated,
        std::shared_ptr<OverlayText::IOverlayTextController> overlayTextController,
        std::shared_ptr<IInventoryItemPresentationProvider> inventoryItemPresentationProvider,
        std::string format);

    std::vector<ItemPointer> Items() const override { return decorated->Items(); }
    ItemPointer GetItem(std::string_view uniqueId) const override {
        return decorated->GetItem(uniqueId);
    }
    Platform::Rx::Observable<InventoryItemEvent> ObserveAdd() override {
        return decorated->ObserveAdd();
    }
    Platform::Rx::Observable<InventoryItemEvent> ObserveRemove() override {
        return decorated->ObserveRemove();
    }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& GetItemAmount(
        std::string_view uniqueId) override {
        return decorated->GetItemAmount(uniqueId);
    }
    bool CanAfford(std::string_view uniqueId, const BigDouble& amount) const override {
        return decorated->CanAfford(uniqueId, amount);
    }
    bool Contains(std::string_view uniqueId) const override {
        return decorated->Contains(uniqueId);
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& ContainsAsReactiveProperty(
        std::string_view uniqueId) override {
        return decorated->ContainsAsReactiveProperty(uniqueId);
    }
    void Add(ItemPointer item, std::string_view faucet) override {
        decorated->Add(std::move(item), faucet);
    }
    bool TryRemove(const IInventoryItem& item, std::string_view sink) override;
    void Clear() override { decorated->Clear(); }

private:
    std::shared_ptr<IInventory> decorated;
    std::shared_ptr<OverlayText::IOverlayTextController> overlayTextController;
    std::shared_ptr<IInventoryItemPresentationProvider> inventoryItemPresentationProvider;
    std::string format;
};

}  // namespace Qor::Items
