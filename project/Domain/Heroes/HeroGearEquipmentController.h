#pragma once
#include <memory>

#include "common/Initalizables/IInitializable.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveDictionary.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Gear/IHeroGearEquipmentController.h"
#include "project/Domain/Heroes/HeroConfig.h"

namespace Qor::Falvenor::Heroes {

// The gear one hero wears and its modifiers on the hero's unit (the player unit whose
// configuration TypeId equals the hero's Id). Equipped gear is not saved.
//
// EquipGear(gear) puts the piece under the slot of its gear type (Config()->SlotConfig->Slot),
// disposing the piece that sat there (back to its factory's pool); equipping the piece already in
// its slot changes nothing. Errors, nothing changed: a null piece is an ArgumentNullException
// "gear"; a disposed piece (no Config) an ArgumentException "The gear piece has no configuration."
// and a gear type without a slot an ArgumentException "Gear type '<TypeId>' has no slot.", both
// for "gear".
//
// Initialize starts the application: whenever an equipped piece is replaced, the number of
// equipped pieces changes, or the player unit changes (the last two also at once), every modifier
// this controller put on a unit is taken off; then, on the hero's unit only, each stat change of
// each equipped piece (pieces in EquippedGear's order, changes in their order) is applied to the
// unit's stat of its StatId as a constant modifier of its Mode and Value. A stat id the unit does
// not hold fails in the stats ("Stat with id '<id>' not found.") and reaches whoever made the
// change. A second Initialize, or one after Dispose, does nothing.
//
// Dispose ends the application, takes every modifier off, disposes every equipped piece and
// empties EquippedGear. Destroying the controller does the same.
class HeroGearEquipmentController final : public IHeroGearEquipmentController,
                                          public IInitializable,
                                          public Platform::Rx::IDisposable {
public:
    // Null arguments are ArgumentNullExceptions naming them.
    HeroGearEquipmentController(std::shared_ptr<HeroConfig> config,
                                std::shared_ptr<Game::IGameController> gameController);
    HeroGearEquipmentController(const HeroGearEquipmentController&) = delete;
    HeroGearEquipmentController& operator=(const HeroGearEquipmentController&) = delete;
    ~HeroGearEquipmentController() override;

    Platform::Rx::IReadOnlyReactiveDictionary<Gear::GearSlot, GearPtr>& EquippedGear() override {
        return equippedGear;
    }
    void EquipGear(GearPtr gear) override;
    void Initialize() override;
    void Dispose() override;

    const std::shared_ptr<HeroConfig>& Config() const noexcept { return config; }

private:
    void Apply();

    std::shared_ptr<HeroConfig> config;
    std::shared_ptr<Game::IGameController> gameController;
    Platform::Rx::ReactiveDictionary<Gear::GearSlot, GearPtr> equippedGear;
    Platform::Rx::CompositeDisposable disposables;
    Platform::Rx::CompositeDisposable gearStatChanges;
    bool initialized = false;
    bool disposed = false;
};

}  // namespace Qor::Falvenor::Heroes
