#pragma once
#include <memory>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/Saving/SaveDataController.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "project/Domain/LevelUpgrades/ILevelUpgradeLevel.h"
#include "project/Domain/LevelUpgrades/LevelUpgradesSaveData.h"

namespace Qor::Falvenor::LevelUpgrades {

// Keeps the saved level of each level upgrade. The constructor subscribes to every upgrade's
// current level: each value, the current one at once, is stored under the upgrade's id in
// LevelsPerId and signalled (the values before Initialize are stored without a signal).
// Initialize only marks the controller initialised (one change signal). Dispose ends the
// subscriptions, then marks it not initialised; a later Initialize does not renew them.
class LevelUpgradesSaveDataController final
    : public Qor::Saving::SaveDataController<LevelUpgradesSaveData>,
      public IInitializable,
      public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "saveData", or "levelUpgrades" for a missing upgrade in the list.
    LevelUpgradesSaveDataController(std::shared_ptr<LevelUpgradesSaveData> saveData,
                                    std::vector<std::shared_ptr<ILevelUpgradeLevel>> levelUpgrades);
    ~LevelUpgradesSaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    std::vector<std::shared_ptr<ILevelUpgradeLevel>> levelUpgrades;
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::Falvenor::LevelUpgrades
