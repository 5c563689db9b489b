#pragma once
#include <memory>

#include "common/Energy/IEnergySystem.h"
#include "common/Energy/Saving/EnergySaveData.h"
#include "common/Initalizables/IInitializable.h"
#include "common/Saving/SaveDataController.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::Energy {

// Keeps an EnergySaveData up to date with an energy system: from Initialize on, every value of
// the energy, the last refill time and the end of infinite energy (the current ones at once) is
// copied into the record with a save; then the controller is initialised, which signals once.
// Dispose ends the subscriptions and marks it not initialised.
class EnergySaveDataController final : public Saving::SaveDataController<EnergySaveData>,
                                       public IInitializable,
                                       public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "saveData" or "energySystem" for a missing one.
    EnergySaveDataController(std::shared_ptr<EnergySaveData> saveData,
                             std::shared_ptr<IEnergySystem> energySystem);
    ~EnergySaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    Platform::Rx::CompositeDisposable disposables;
    std::shared_ptr<IEnergySystem> energySystem;
};

}  // namespace Qor::Energy
