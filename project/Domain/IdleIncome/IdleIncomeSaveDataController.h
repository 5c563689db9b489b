#pragma once
#include <memory>

#include "common/Initalizables/IInitializable.h"
#include "common/Saving/SaveDataController.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"
#include "project/Domain/IdleIncome/IIdleIncomeLastClaim.h"
#include "project/Domain/IdleIncome/IdleIncomeSaveData.h"

namespace Qor::Falvenor::IdleIncome {

// Keeps the time of the last idle-income claim. Initialize subscribes to it (every value, the
// current one at once, is stored in LastClaimedTime and signalled; the first without a signal,
// as the controller is not yet initialised), then marks the controller initialised (one change
// signal). Dispose ends the subscription, then marks it not initialised.
class IdleIncomeSaveDataController final
    : public Qor::Saving::SaveDataController<IdleIncomeSaveData>,
      public IInitializable,
      public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "idleIncomeController" or "saveData" for a missing one.
    IdleIncomeSaveDataController(std::shared_ptr<IIdleIncomeLastClaim> idleIncomeController,
                                 std::shared_ptr<IdleIncomeSaveData> saveData);

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    std::shared_ptr<IIdleIncomeLastClaim> idleIncomeController;
    Platform::Rx::Disposable lastClaimedTime;
};

}  // namespace Qor::Falvenor::IdleIncome
