/*
 * Keeps the pieces a hero wears in a reactive dictionary and mirrors them as stat modifiers on the
 * player's unit. EquipGear changes only the dictionary; the subscriptions made in Initialize turn
 * each change into a call of Apply, which rebuilds the modifiers from scratch. gearStatChanges
 * holds the handles of the modifiers now in force, so clearing it undoes the last application.
 */
#include "project/Domain/Heroes/HeroGearEquipmentController.h"

#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/rx/Unit.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Heroes {

HeroGearEquipmentController::HeroGearEquipmentController(
    std::shared_ptr<HeroConfig> config, std::shared_ptr<Game::IGameController> gameController)
    : config(std::move(config)), gameController(std::move(gameController)) {
    if (!this->config) throw Platform::ArgumentNullException("config");
    if (!this->gameController) throw Platform::ArgumentNullException("gameController");
}

HeroGearEquipmentController::~HeroGearEquipmentController() { Dispose(); }

void HeroGearEquipmentController::EquipGear(GearPtr gear) {
    if (!gear) throw Platform::ArgumentNullException("gear");
    const std::shared_ptr<Gear::GearConfig>& gearConfig = gear->Config();
    if (!gearConfig)
        throw Platform::ArgumentException("The gear piece has no configuration.", "gear");
    if (!gearConfig->SlotConfig)
        throw Platform::ArgumentException("Gear type '" + gearConfig->TypeId + "' has no slot.",
                                          "gear");
    const Gear::GearSlot slot = gearConfig->SlotConfig->Slot;
    GearPtr previous;
    if (equippedGear.TryGetValue(slot, previous)) {
        // Without this return, the piece would be disposed by the next line and then stored again
        // without its configuration.
        if (previous == gear) return;
        previous->Dispose();
    }
    equippedGear.Set(slot, std::move(gear));
}

void HeroGearEquipmentController::Initialize() {
    if (initialized || disposed) return;
    initialized = true;
    // A swap leaves the number of pieces unchanged, so the count subscription below would miss it.
    disposables.Add(equippedGear.ObserveReplace().Subscribe(
        [this](const Platform::Rx::DictionaryReplaceEvent<Gear::GearSlot, GearPtr>&) { Apply(); }));
    disposables.Add(equippedGear.ObserveCountChanged(true).Subscribe([this](int) { Apply(); }));
    disposables.Add(gameController->PlayerUnit().Subscribe(
        [this](const Game::IGameController::UnitPtr&) { Apply(); }));
}

void HeroGearEquipmentController::Apply() {
    // Comes before the unit check, so the modifiers also go when the new player unit is not this
    // hero's.
    gearStatChanges.Clear();
    const Game::IGameController::UnitPtr unit = gameController->PlayerUnit().Value();
    if (!unit || !unit->Config() || unit->Config()->TypeId != config->Id) return;
    for (const auto& [slot, gear] : equippedGear.Items()) {
        for (const std::shared_ptr<Gear::IGearStatChange>& change : gear->StatChanges()) {
            gearStatChanges.Add(unit->Stats()
                                    .GetStatProperty(change->StatId())
                                    ->GenericPipeline()
                                    ->Apply(change->Mode(), change->Value()));
        }
    }
}

void HeroGearEquipmentController::Dispose() {
    if (disposed) return;
    disposed = true;
    // The subscriptions end first; otherwise emptying the dictionary below would change the count
    // and call Apply in the middle of the teardown.
    disposables.Dispose();
    gearStatChanges.Dispose();
    // The pointers are copied so that no piece is disposed while the dictionary is being iterated.
    std::vector<GearPtr> pieces;
    for (const auto& [slot, gear] : equippedGear.Items()) pieces.push_back(gear);
    for (const GearPtr& gear : pieces) gear->Dispose();
    equippedGear.Clear();
}

}  // namespace Qor::Falvenor::Heroes
