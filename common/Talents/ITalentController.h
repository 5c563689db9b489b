#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Initalizables/Object.h"
#include "common/Inventory/IReadOnlyInventory.h"
#include "common/Talents/TalentConfig.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Talents {

// One talent of the player: its level, the price of the next one and the shards toward it.
class ITalentController : public virtual Object {
public:
    using ItemList = std::vector<Items::IReadOnlyInventory::ItemPointer>;

    virtual const TalentConfig& Config() const = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentLevel() = 0;
    // The cost of the next level; empty at the highest level.
    virtual Platform::Rx::IReadOnlyReactiveProperty<ItemList>& UpgradeCost() = 0;
    // The shards of this talent in the upgrade cost, floored to a whole number.
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& ShardsRequiredForNextLevel() = 0;
    // The shards of this talent in the inventory, floored to a whole number.
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& OwnedShards() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsMaxLevel() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& CanAffordToUpgrade() = 0;
    // Pays the upgrade cost and raises the level by one; false (nothing changed) when the cost
    // cannot be paid. At the highest level an InvalidOperationException "Talent <id> is already
    // at max level.".
    virtual bool TryUpgrade() = 0;
};

}  // namespace Qor::Talents
