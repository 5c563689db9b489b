#pragma once
#include <memory>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/Saving/SaveDataController.h"
#include "common/Talents/ITalentController.h"
#include "common/Talents/ITalentGachaController.h"
#include "common/Talents/Saving/TalentCollectionSaveData.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::Talents {

// Keeps a TalentCollectionSaveData up to date: from Initialize on, every level of each talent
// and every advertisement roll time of each gacha (the current ones at once) is stored under its
// id with a save; an id without an entry first gets level 0 or the minimum date-time. Then the
// controller is initialised, which signals once. The record is read only when talents and
// gachas are built, by whoever builds them.
class TalentCollectionSaveDataController final
    : public Saving::SaveDataController<TalentCollectionSaveData>,
      public IInitializable,
      public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "saveData" for a missing record.
    TalentCollectionSaveDataController(
        std::shared_ptr<TalentCollectionSaveData> saveData,
        std::vector<std::shared_ptr<ITalentController>> talentControllers,
        std::vector<std::shared_ptr<ITalentGachaController>> talentGachaControllers);
    ~TalentCollectionSaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    Platform::Rx::CompositeDisposable disposables;
    std::vector<std::shared_ptr<ITalentController>> talentControllers;
    std::vector<std::shared_ptr<ITalentGachaController>> talentGachaControllers;
};

}  // namespace Qor::Talents
