/*
 * Turns enemy defeats reported by the damage service into inventory items and drop notifications.
 * Initialize connects the subscription; from then on each Enemy-side defeat runs through Pay,
 * which decides the amounts, and Drop, which books and announces one item at a time.
 */
#include "project/Domain/Game/GameUnitLootController.h"

#include <string>
#include <utility>

#include "common/BigNumbers/MidpointRounding.h"
#include "common/Inventory/InventoryItem.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "project/Domain/Constants/ItemIds.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game {

GameUnitLootController::GameUnitLootController(std::shared_ptr<GameUnitLootConfig> config,
                                               std::shared_ptr<IGameDamageService> damageService,
                                               std::shared_ptr<Items::IInventory> inventory,
                                               std::shared_ptr<Platform::Services::IRandom> random)
    : config(std::move(config)),
      damageService(std::move(damageService)),
      inventory(std::move(inventory)),
      random(std::move(random)) {
    if (!this->config) throw Platform::ArgumentNullException("config");
    if (!this->damageService) throw Platform::ArgumentNullException("damageService");
    if (!this->inventory) throw Platform::ArgumentNullException("inventory");
    if (!this->random) throw Platform::ArgumentNullException("random");
    const BigDouble& min = this->config->GoldDropMin;
    const BigDouble& max = this->config->GoldDropMax;
    // The draw runs from 0 to 1, so the amount lies between GoldDropMax and GoldDropMax -
    // GoldDropMin. Checking these two ends covers every draw, but only for the values held at
    // construction.
    if (max < BigDouble::Zero || min > max)
        throw Platform::ArgumentException(
            Platform::Format("A defeat could pay a negative amount: GoldDropMin is {0} and "
                             "GoldDropMax {1}.",
                             min.ToString(), max.ToString()),
            "config");
}

void GameUnitLootController::Initialize() {
    // Dispose does not clear this flag, so a later Initialize does not subscribe again.
    if (initialized) return;
    initialized = true;
    disposables.Add(damageService->OnUnitDefeated().Subscribe([this](const UnitPtr& unit) {
        if (unit->Side() == GameUnitSide::Enemy) Pay(unit);
    }));
}

void GameUnitLootController::Pay(const UnitPtr& defeated) {
    const Platform::Vector2 at = defeated->Position();
    const Platform::Vector3 position{at.x, at.y, 0.0f};
    const BigDouble u(random->Value());
    // With GoldDropMax 100 and GoldDropMin 40, a draw of 0.25 pays 90 and a draw of 1 pays 60.
    const BigDouble amount = BigDouble::Round(config->GoldDropMax - config->GoldDropMin * u,
                                              MidpointRounding::AwayFromZero);
    Drop(position, std::make_shared<const Items::InventoryItem>(
                       std::string(ItemIds::Currencies::SoftCurrency), amount));
    // This draw happens whatever the chance is, so every payout takes two values from the random
    // source in a fixed order. Using <= makes a chance of 1 certain even when the draw is 1.
    if (random->Value() <= config->KeyDropChance)
        Drop(position, std::make_shared<const Items::InventoryItem>(
                           std::string(ItemIds::GearChestKeys), BigDouble::One));
}

void GameUnitLootController::Drop(Platform::Vector3 position,
                                  std::shared_ptr<const Items::IInventoryItem> item) {
    // Adding comes first, so listeners to the drop run after the inventory call. The item is moved
    // only in the last use; moving it earlier would announce a null item.
    inventory->Add(item, {});
    onItemDropped.OnNext(ItemDrop(position, std::move(item)));
}

}  // namespace Qor::Falvenor::Game
