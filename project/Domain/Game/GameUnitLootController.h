#pragma once
#include <memory>

#include "common/Initalizables/IInitializable.h"
#include "common/Inventory/IInventory.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/Subject.h"
#include "platform/services/IRandom.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameUnitLootController.h"

namespace Qor::Falvenor::Game {

// Pays the loot of every defeated enemy into the player's inventory, inside the damage call that
// defeats it.
//
// Initialize subscribes to the damage service's OnUnitDefeated; each defeat of an Enemy-side
// unit pays, in this order:
//   1. U = random Value() (0 ... 1, both ends possible);
//   2. amount = GoldDropMax - GoldDropMin x U in BigDouble arithmetic, rounded to the nearest
//      whole number, halves away from zero (so a defeat pays GoldDropMax - GoldDropMin to
//      GoldDropMax);
//   3. the item "soft-currency" of that amount (its type id equal to its id) is added to the
//      inventory with no faucet, then OnItemDropped is raised with (the unit's Position, z 0) and
//      that item;
//   4. a second random Value() at most KeyDropChance pays "gear-chest-keys" 1 the same way, at the
//      same position.
// The position is the defeated unit's, read at the defeat (the unit has left the active units by
// then but keeps its presenter). Defeats of Player-side units pay nothing. A second Initialize
// changes nothing.
//
// Dispose ends the subscription; destroying the controller does too.
class GameUnitLootController final : public IGameUnitLootController,
                                     public IInitializable,
                                     public Platform::Rx::IDisposable {
public:
    using UnitPtr = std::shared_ptr<IGameUnitController>;

    // Null arguments are ArgumentNullExceptions naming them. A configuration under which a defeat
    // could pay a negative amount (GoldDropMax below 0, or GoldDropMin above GoldDropMax) is an
    // ArgumentException for "config", "A defeat could pay a negative amount: GoldDropMin is {0}
    // and GoldDropMax {1}." (a negative GoldDropMin only raises the amounts and is accepted).
    GameUnitLootController(std::shared_ptr<GameUnitLootConfig> config,
                           std::shared_ptr<IGameDamageService> damageService,
                           std::shared_ptr<Items::IInventory> inventory,
                           std::shared_ptr<Platform::Services::IRandom> random);
    GameUnitLootController(const GameUnitLootController&) = delete;
    GameUnitLootController& operator=(const GameUnitLootController&) = delete;
    ~GameUnitLootController() override = default;

    void Initialize() override;
    void Dispose() override { disposables.Clear(); }

    const std::shared_ptr<GameUnitLootConfig>& Config() const override { return config; }
    Platform::Rx::Observable<ItemDrop> OnItemDropped() override { return onItemDropped; }

private:
    void Pay(const UnitPtr& defeated);
    void Drop(Platform::Vector3 position, std::shared_ptr<const Items::IInventoryItem> item);

    std::shared_ptr<GameUnitLootConfig> config;
    std::shared_ptr<IGameDamageService> damageService;
    std::shared_ptr<Items::IInventory> inventory;
    std::shared_ptr<Platform::Services::IRandom> random;
    Platform::Rx::Subject<ItemDrop> onItemDropped;
    Platform::Rx::CompositeDisposable disposables;  // last: ends before the subject goes
    bool initialized = false;
};

}  // namespace Qor::Falvenor::Game
