#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "common/Inventory/IInventory.h"
#include "common/ProcessingPipelines/IProcessingPipeline.h"

namespace Qor::Items {

using ItemListPipeline =
    ProcessingPipelines::IProcessingPipeline<std::vector<IReadOnlyInventory::ItemPointer>>;

// An inventory whose additions pass through a pipeline over item lists before they reach it.
class IProcessingInventory {
public:
    virtual ~IProcessingInventory() = default;
    virtual ItemListPipeline& ProcessingPipeline() = 0;
    // The pipeline's result for the item (or items); valid until the next processing.
    virtual const std::vector<IReadOnlyInventory::ItemPointer>& Process(
        IReadOnlyInventory::ItemPointer item) = 0;
    virtual const std::vector<IReadOnlyInventory::ItemPointer>& Process(
        const std::vector<IReadOnlyInventory::ItemPointer>& items) = 0;
};

// A decorator: Add(item, faucet) adds every item the pipeline makes of the item, in order, with
// the same faucet (an empty result adds nothing); everything else goes to the decorated
// inventory unchanged (removals are not processed). The item list is made once and refilled by
// every processing, so re-entrant additions through one processing inventory are not supported.
class ProcessingInventory final : public IProcessingInventory, public IInventory {
public:
    // A null inventory or pipeline is an ArgumentNullException.
    ProcessingInventory(std::shared_ptr<IInventory> decorated,
                        std::shared_ptr<ItemListPipeline> processingPipeline);

    ItemListPipeline& ProcessingPipeline() override { return *processingPipeline; }
    const std::vector<ItemPointer>& Process(ItemPointer item) override;
    const std::vector<ItemPointer>& Process(const std::vector<ItemPointer>& items) override;

    using IInventory::Add;
    using IInventory::TryRemove;
    using IReadOnlyInventory::CanAfford;
    using IReadOnlyInventory::Contains;
    using IReadOnlyInventory::GetItem;

    void Add(ItemPointer item, std::string_view faucet) override;
    bool TryRemove(const IInventoryItem& item, std::string_view sink) override {
        return decorated->TryRemove(item, sink);
    }
    void Clear() override { decorated->Clear(); }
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

private:
    std::shared_ptr<IInventory> decorated;
    std::shared_ptr<ItemListPipeline> processingPipeline;
    std::vector<ItemPointer> items;
};

}  // namespace Qor::Items
