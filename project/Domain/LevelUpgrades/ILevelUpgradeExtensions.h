#pragma once
#include <memory>

#include "common/Inventory/IReadOnlyInventory.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "platform/rx/Observable.h"
#include "project/Domain/LevelUpgrades/ILevelUpgrade.h"

namespace Qor::Falvenor::LevelUpgrades {

// Streams over a level upgrade; each keeps the upgrade (and the inventory) alive while it is
// subscribed and delivers its current value at subscription.
struct ILevelUpgradeExtensions final {
    ILevelUpgradeExtensions() = delete;

    // For each current level: whether it is the maximum level.
    static Platform::Rx::Observable<bool> IsMaxLevel(std::shared_ptr<ILevelUpgrade> levelUpgrade);
    // The cost of the level after the current one; an empty collection at the maximum level.
    static Platform::Rx::Observable<Items::SerializableInventoryItemCollection> GetCostForNextLevel(
        std::shared_ptr<ILevelUpgrade> levelUpgrade);
    // Whether the inventory can afford the next level's cost (the one TryUpgrade pays), followed
    // through changes of the level and of the inventory; false at the maximum level.
    static Platform::Rx::Observable<bool> CanAfford(
        std::shared_ptr<ILevelUpgrade> levelUpgrade,
        std::shared_ptr<Items::IReadOnlyInventory> inventory);
};

}  // namespace Qor::Falvenor::LevelUpgrades
