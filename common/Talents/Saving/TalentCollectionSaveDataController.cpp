/*
 * Carries talent levels and gacha roll times from the running controllers into the save data.
 * Initialize gives each controller an entry under its id, then subscribes, and each published
 * value goes to OnSaveDataChanged with the function that stores it. Dispose ends the
 * subscriptions, after which Initialize can make them anew.
 */
#include "common/Talents/Saving/TalentCollectionSaveDataController.h"

#include <string>
#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Talents {

using Platform::DateTimeOffset;

TalentCollectionSaveDataController::TalentCollectionSaveDataController(
    std::shared_ptr<TalentCollectionSaveData> saveData,
    std::vector<std::shared_ptr<ITalentController>> talentControllers,
    std::vector<std::shared_ptr<ITalentGachaController>> talentGachaControllers)
    : SaveDataController(Platform::NotNull(std::move(saveData), "saveData")),
      talentControllers(std::move(talentControllers)),
      talentGachaControllers(std::move(talentGachaControllers)) {}

// The subscriptions capture this, so they must not outlive the object.
TalentCollectionSaveDataController::~TalentCollectionSaveDataController() { disposables.Clear(); }

void TalentCollectionSaveDataController::Initialize() {
    // Without this, a repeated Initialize would store each value twice.
    disposables.Clear();
    for (const auto& talent : talentControllers) {
        const std::string id = talent->Config().Id();
        // Only a missing entry gets 0; a saved level of 3 stays 3.
        if (!SaveData()->TalentLevels.ContainsKey(id)) SaveData()->TalentLevels.Set(id, 0);
        // The id is copied because the local ends with the loop pass.
        disposables.Add(talent->CurrentLevel().Subscribe([this, id](const std::int32_t& level) {
            OnSaveDataChanged(level,
                              [this, &id](std::int32_t v) { SaveData()->TalentLevels.Set(id, v); });
        }));
    }
    for (const auto& gacha : talentGachaControllers) {
        const std::string id = gacha->Config().Id;
        if (!SaveData()->LastTalentGachaAdRollTimes.ContainsKey(id))
            SaveData()->LastTalentGachaAdRollTimes.Set(id, DateTimeOffset::MinValue);
        disposables.Add(gacha->LastAdRollTime().Subscribe([this, id](const DateTimeOffset& time) {
            OnSaveDataChanged(time, [this, &id](DateTimeOffset v) {
                SaveData()->LastTalentGachaAdRollTimes.Set(id, v);
            });
        }));
    }
    SetIsInitialized(true);
}

void TalentCollectionSaveDataController::Dispose() {
    disposables.Clear();
    SetIsInitialized(false);
}

}  // namespace Qor::Talents
