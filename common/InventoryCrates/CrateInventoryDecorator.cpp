/*
 * Diverts added items whose type id has a registered controller away from the wrapped inventory
 * and turns them into pending rewards. Add splits an amount into single crates, AddCrate decides
 * for each whether it is opened, merged or queued, and ClaimRewards pays out and moves the queue
 * on by one. They share the shown crate, its faucet and the reward list. The queue fills only
 * while a crate is shown, so claiming is what drains it.
 */
#include "common/InventoryCrates/CrateInventoryDecorator.h"

#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace Qor::InventoryCrates {

CrateInventoryDecorator::CrateInventoryDecorator(
    std::shared_ptr<Items::IInventory> decorated,
    std::vector<std::shared_ptr<IInventoryCrateController>> controllers)
    : decorated(Platform::NotNull(std::move(decorated), "decorated")) {
    for (auto& controller : controllers) {
        if (!controller) throw Platform::ArgumentNullException("crateControllers");
        // Copied because the controller is moved into the map below, while the message for a
        // repeated id still needs the text.
        const std::string id = controller->Id();
        if (!crateControllers.emplace(id, std::move(controller)).second)
            throw Platform::ArgumentException(
                Platform::Format("An item with the same key has already been added. Key: {0}", id));
    }
}

CrateInventoryDecorator::~CrateInventoryDecorator() = default;

void CrateInventoryDecorator::Add(ItemPointer item, std::string_view faucet) {
    if (!item) throw Platform::ArgumentNullException("item");
    const auto found = crateControllers.find(item->TypeId());
    if (found == crateControllers.end()) {
        decorated->Add(std::move(item), faucet);
        return;
    }
    const double amount = item->Amount().ToDouble();
    if (!std::isfinite(amount))
        throw Platform::ArgumentException(
            Platform::Format("The crate amount must be finite: {0}", item->UniqueId()), "item");
    // One crate per whole number below the amount.
    double count = amount > 0 ? std::ceil(amount) : 0;
    // Limiting the count before the cast to int keeps the cast in range: 1500 becomes 1000.
    if (count > MaxCratesPerAdd) {
        Platform::Log::Warning(
            Platform::Format("Adding {0} crates of '{1}' at once; only {2} are opened.", count,
                             item->TypeId(), MaxCratesPerAdd));
        count = MaxCratesPerAdd;
    }
    const auto crate = found->second;
    // No faucet is held as an empty optional, so two crates added without one compare equal in
    // AddCrate.
    const std::optional<std::string> crateFaucet =
        faucet.empty() ? std::nullopt : std::optional<std::string>(faucet);
    for (int i = 0; i < static_cast<int>(count); ++i) AddCrate(crate, crateFaucet);
}

void CrateInventoryDecorator::AddCrate(const std::shared_ptr<IInventoryCrateController>& crate,
                                       std::optional<std::string> faucet) {
    if (!currentCrate) {
        Open(crate, std::move(faucet));
        return;
    }
    // Queued crates are not tried: with A shown and B waiting, a later A that may merge joins at
    // once, ahead of B.
    if (faucet == currentFaucet && crate->CanBeMergedInto(*currentCrate)) {
        AppendRewards(*crate);
        onCrateMerged.OnNext(crate);
        return;
    }
    crateQueue.emplace_back(crate, std::move(faucet));
}

void CrateInventoryDecorator::Open(const std::shared_ptr<IInventoryCrateController>& crate,
                                   std::optional<std::string> faucet) {
    currentCrate = crate;
    currentFaucet = std::move(faucet);
    // The rewards go in before the event, so its observers already find them in the list.
    AppendRewards(*crate);
    onCrateOpened.OnNext(crate);
}

void CrateInventoryDecorator::AppendRewards(IInventoryCrateController& crate) {
    for (auto& reward : crate.GetRewards()) claimableRewards.Add(std::move(reward));
}

void CrateInventoryDecorator::ClaimRewards() {
    // A copy: an add event handler may change the rewards.
    const std::vector<ItemPointer> rewards = claimableRewards.Items();
    const std::string faucet = currentFaucet.value_or(std::string());
    for (const auto& reward : rewards) decorated->Add(reward, faucet);
    claimableRewards.Clear();
    currentCrate.reset();
    currentFaucet.reset();
    if (crateQueue.empty()) return;
    // Taken out and popped before Open, whose observers may add crates to the queue.
    auto [crate, crateFaucet] = std::move(crateQueue.front());
    crateQueue.pop_front();
    Open(crate, std::move(crateFaucet));
}

}  // namespace Qor::InventoryCrates
