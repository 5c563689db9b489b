#pragma once
#include <memory>
#include <string>

#include "common/Initalizables/IInitializable.h"
#include "common/Quests/IQuestController.h"
#include "common/Quests/Saving/QuestCollectionSaveData.h"
#include "common/Saving/SaveDataController.h"
#include "platform/core/OrderedMap.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IFrameTickSource.h"

namespace Qor::Quests {

// Keeps a QuestCollectionSaveData up to date with quests that belong to no battle pass.
//
// Initialize gives every quest without an entry a new record, then writes each quest's state at
// once and on every change, and its progress at most once per ProgressSampleSeconds of frame
// time: at each tick of the interval the latest progress delivered since the previous tick (the
// current one at subscription counts) is written in the packed form; without a change nothing is
// written. Each write signals while initialised. Then the controller marks itself initialised,
// which signals once. Dispose ends the subscriptions and marks it not initialised.
class QuestCollectionSaveDataController final
    : public Saving::SaveDataController<QuestCollectionSaveData>,
      public IInitializable,
      public Platform::Rx::IDisposable {
public:
    using QuestsById = Platform::OrderedMap<std::string, std::shared_ptr<IQuestController>>;
    static constexpr float ProgressSampleSeconds = 5.0f;

    // ArgumentNullException "saveData" or "frameTicks" for a missing one.
    QuestCollectionSaveDataController(std::shared_ptr<QuestCollectionSaveData> saveData,
                                      QuestsById quests,
                                      std::shared_ptr<Platform::Rx::IFrameTickSource> frameTicks);
    ~QuestCollectionSaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    QuestsById quests;
    std::shared_ptr<Platform::Rx::IFrameTickSource> frameTicks;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::Quests
