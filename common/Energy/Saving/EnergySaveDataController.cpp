/*
 * Copies three reactive values of the energy system into the save record. Each subscription passes
 * its value and a small setter to OnSaveDataChanged of the base class, so the three fields are
 * written the same way. The handlers capture a raw this, so they must not outlive the controller;
 * disposables holds them for that reason.
 */
#include "common/Energy/Saving/EnergySaveDataController.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Energy {

using Platform::DateTimeOffset;

EnergySaveDataController::EnergySaveDataController(std::shared_ptr<EnergySaveData> saveData,
                                                   std::shared_ptr<IEnergySystem> energySystem)
    : SaveDataController(Platform::NotNull(std::move(saveData), "saveData")),
      energySystem(Platform::NotNull(std::move(energySystem), "energySystem")) {}

// Ends the subscriptions even when Dispose was not called.
EnergySaveDataController::~EnergySaveDataController() { disposables.Clear(); }

void EnergySaveDataController::Initialize() {
    // A repeated Initialize replaces the earlier subscriptions, so one change does not run two
    // handlers.
    disposables.Clear();
    disposables.Add(energySystem->Energy().Subscribe([this](const std::int32_t& value) {
        OnSaveDataChanged(value, [this](std::int32_t v) { SaveData()->Energy = v; });
    }));
    disposables.Add(
        energySystem->LastEnergyRefillTime().Subscribe([this](const DateTimeOffset& value) {
            OnSaveDataChanged(value,
                              [this](DateTimeOffset v) { SaveData()->LastEnergyRefillTime = v; });
        }));
    disposables.Add(
        energySystem->InfiniteEnergyEndTime().Subscribe([this](const DateTimeOffset& value) {
            OnSaveDataChanged(value,
                              [this](DateTimeOffset v) { SaveData()->InfiniteEnergyEndTime = v; });
        }));
    SetIsInitialized(true);
}

void EnergySaveDataController::Dispose() {
    disposables.Clear();
    SetIsInitialized(false);
}

}  // namespace Qor::Energy
