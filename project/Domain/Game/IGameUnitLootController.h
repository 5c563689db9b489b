#pragma once
#include <memory>
#include <utility>

#include "common/Initalizables/Object.h"
#include "common/Inventory/IInventoryItem.h"
#include "platform/core/Vector3.h"
#include "platform/rx/Observable.h"
#include "project/Domain/Game/GameUnitLootConfig.h"

namespace Qor::Falvenor::Game {

// Pays every defeated enemy's loot into the player's inventory.
class IGameUnitLootController : public virtual Object {
public:
    // One payment: the defeated unit's world position (z = 0) and the item paid.
    using ItemDrop = std::pair<Platform::Vector3, std::shared_ptr<const Items::IInventoryItem>>;

    virtual const std::shared_ptr<GameUnitLootConfig>& Config() const = 0;
    // One event per item paid, after the item is in the inventory.
    virtual Platform::Rx::Observable<ItemDrop> OnItemDropped() = 0;

protected:
    IGameUnitLootController() = default;
};

}  // namespace Qor::Falvenor::Game
