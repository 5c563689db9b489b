#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/InventoryCrates/ICrateInventoryDecorator.h"
#include "platform/rx/ReactiveCollection.h"
#include "platform/rx/Subject.h"

namespace Qor::InventoryCrates {

// Crate items are recognised by their type id (one controller per type). Adding an amount of
// crates adds one crate per whole number below the amount (2.5 adds three, 0 or less none); a
// non-finite amount is an ArgumentException, and one add opens at most MaxCratesPerAdd crates
// (the rest are dropped with a warning). A crate opens at once when none is shown; one with
// the shown crate's faucet that may be merged into it joins it; any other waits in a queue and
// opens on its own after the next claim. Everything but Add goes to the decorated inventory;
// Clear leaves the shown crate, its rewards and the queue as they are.
class CrateInventoryDecorator final : public ICrateInventoryDecorator {
public:
    static constexpr int MaxCratesPerAdd = 1000;

    // ArgumentNullException "decorated" for a missing inventory or a null controller; two
    // controllers with one id are an ArgumentException "An item with the same key has already
    // been added. Key: <id>".
    CrateInventoryDecorator(
        std::shared_ptr<Items::IInventory> decorated,
        std::vector<std::shared_ptr<IInventoryCrateController>> crateControllers);
    ~CrateInventoryDecorator() override;

    using IInventory::Add;
    using IInventory::TryRemove;
    using IReadOnlyInventory::CanAfford;
    using IReadOnlyInventory::Contains;
    using IReadOnlyInventory::GetItem;

    Platform::Rx::IReadOnlyReactiveCollection<ItemPointer>& ClaimableRewards() override {
        return claimableRewards;
    }
    void ClaimRewards() override;
    Platform::Rx::Observable<std::shared_ptr<IInventoryCrateController>> OnCrateOpened() override {
        return onCrateOpened;
    }
    Platform::Rx::Observable<std::shared_ptr<IInventoryCrateController>> OnCrateMerged() override {
        return onCrateMerged;
    }

    void Add(ItemPointer item, std::string_view faucet) override;
    bool TryRemove(const Items::IInventoryItem& item, std::string_view sink) override {
        return decorated->TryRemove(item, sink);
    }
    void Clear() override { decorated->Clear(); }
    std::vector<ItemPointer> Items() const override { return decorated->Items(); }
    ItemPointer GetItem(std::string_view uniqueId) const override {
        return decorated->GetItem(uniqueId);
    }
    Platform::Rx::Observable<Items::InventoryItemEvent> ObserveAdd() override {
        return decorated->ObserveAdd();
    }
    Platform::Rx::Observable<Items::InventoryItemEvent> ObserveRemove() override {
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
    void AddCrate(const std::shared_ptr<IInventoryCrateController>& crate,
                  std::optional<std::string> faucet);
    void Open(const std::shared_ptr<IInventoryCrateController>& crate,
              std::optional<std::string> faucet);
    void AppendRewards(IInventoryCrateController& crate);

    std::shared_ptr<Items::IInventory> decorated;
    std::map<std::string, std::shared_ptr<IInventoryCrateController>, std::less<>> crateControllers;
    Platform::Rx::ReactiveCollection<ItemPointer> claimableRewards;
    std::deque<std::pair<std::shared_ptr<IInventoryCrateController>, std::optional<std::string>>>
        crateQueue;
    std::shared_ptr<IInventoryCrateController> currentCrate;
    std::optional<std::string> currentFaucet;
    Platform::Rx::Subject<std::shared_ptr<IInventoryCrateController>> onCrateOpened;
    Platform::Rx::Subject<std::shared_ptr<IInventoryCrateController>> onCrateMerged;
};

}  // namespace Qor::InventoryCrates
