/*
 * Copies each claim time published by the idle income into the save record, from Initialize until
 * Dispose.
 */
#include "project/Domain/IdleIncome/IdleIncomeSaveDataController.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::IdleIncome {

IdleIncomeSaveDataController::IdleIncomeSaveDataController(
    std::shared_ptr<IIdleIncomeLastClaim> idleIncomeController,
    std::shared_ptr<IdleIncomeSaveData> saveData)
    : SaveDataController(Platform::NotNull(std::move(saveData), "saveData")),
      idleIncomeController(std::move(idleIncomeController)) {
    // The check reads the member, because the parameter of the same name has been moved from and
    // is empty by now.
    if (!this->idleIncomeController) throw Platform::ArgumentNullException("idleIncomeController");
}

void IdleIncomeSaveDataController::Initialize() {
    lastClaimedTime = idleIncomeController->LastClaimedTime().Subscribe(
        [this](const Platform::DateTimeOffset& claimed) {
            // Going through OnSaveDataChanged, not writing the record directly, ties the store to
            // its change signal.
            OnSaveDataChanged(claimed, [this](Platform::DateTimeOffset value) {
                SaveData()->LastClaimedTime = value;
            });
        });
    SetIsInitialized(true);
}

void IdleIncomeSaveDataController::Dispose() {
    lastClaimedTime.Dispose();
    SetIsInitialized(false);
}

}  // namespace Qor::Falvenor::IdleIncome
