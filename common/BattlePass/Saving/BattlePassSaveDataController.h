#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/BattlePass/IBattlePassController.h"
#include "common/BattlePass/IBattlePassQuestResetHandler.h"
#include "common/BattlePass/Saving/BattlePassSaveDataCollection.h"
#include "common/Initalizables/IInitializable.h"
#include "common/Saving/SaveDataController.h"
#include "platform/core/OrderedMap.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::BattlePass {

// Mirrors every battle pass, its quests and its quest reset handler into the saved records,
// one record per battle pass id.
//
// Initialize, for each battle pass: a pass without a record gets a new one with its id and
// copies of its unlocked tracks, claims and progress. Then every change reaches the record:
// additions to, removals from (the first equal element) and clears of the two lists; the
// progress, the repeatable count and the two reset dates of the handler under the pass's id
// (their current values at once). Each quest without an entry gets a new one; its state and
// its progress (packed) are written at once and on every change. Each write signals while
// initialised; the values written during Initialize signal nothing until the final
// SetIsInitialized(true), which signals once. A pass without a reset handler is a
// KeyNotFoundException. Dispose ends the subscriptions and marks it not initialised.
class BattlePassSaveDataController final
    : public Saving::SaveDataController<BattlePassSaveDataCollection>,
      public IInitializable,
      public Platform::Rx::IDisposable {
public:
    using ResetHandlersById =
        Platform::OrderedMap<std::string, std::shared_ptr<IBattlePassQuestResetHandler>>;

    // ArgumentNullException "saveData" for a missing collection.
    BattlePassSaveDataController(
        std::shared_ptr<BattlePassSaveDataCollection> saveData,
        std::vector<std::shared_ptr<IBattlePassController>> battlePassControllers,
        ResetHandlersById battlePassQuestResetHandlers);
    ~BattlePassSaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    void Watch(IBattlePassController& controller, const std::shared_ptr<BattlePassSaveData>& record,
               IBattlePassQuestResetHandler& resetHandler);

    Platform::Rx::CompositeDisposable disposables;
    Platform::OrderedMap<std::string, std::shared_ptr<IBattlePassController>> battlePassControllers;
    ResetHandlersById battlePassQuestResetHandlers;
};

}  // namespace Qor::BattlePass
