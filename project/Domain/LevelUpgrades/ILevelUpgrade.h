#pragma once
#include <cstdint>

#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "project/Domain/LevelUpgrades/ILevelUpgradeLevel.h"

namespace Qor::Falvenor::LevelUpgrades {

// A purchasable level from 0 up to MaxLevel. Buying the next level takes its cost from the
// inventory; what a level changes is the upgrade's own business.
class ILevelUpgrade : public ILevelUpgradeLevel {
public:
    // The highest level; fixed for the upgrade's lifetime.
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& MaxLevel() = 0;
    // The items paid to reach `level` (ArgumentOutOfRangeException "level" outside 0..MaxLevel).
    virtual Items::SerializableInventoryItemCollection GetCostForLevel(
        std::int32_t level) const = 0;
    // Pays the cost of the next level and rises to it: false, with nothing changed, at the
    // maximum level or when the inventory cannot afford the cost.
    virtual bool TryUpgrade() = 0;
    // Back to level 0; nothing is refunded.
    virtual void Reset() = 0;
};

}  // namespace Qor::Falvenor::LevelUpgrades
