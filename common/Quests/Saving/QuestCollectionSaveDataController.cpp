/*
 * Connects each quest's state and progress to a shared save record found by the quest's own id.
 * Initialize runs two loops: the first makes sure that records exist, the second subscribes. Each
 * callback captures its record's pointer, so later writes need no map lookup. The callbacks also
 * capture the controller itself, which is why the destructor clears the subscriptions.
 */
#include "common/Quests/Saving/QuestCollectionSaveDataController.h"

#include <utility>

#include "common/BigNumbers/Saving/PackedBigDouble.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"

namespace Qor::Quests {

namespace {

// Checks the pointer on its way to the base class constructor, so a null is reported as "saveData"
// before the base receives it.
std::shared_ptr<QuestCollectionSaveData> CheckedSaveData(
    std::shared_ptr<QuestCollectionSaveData> saveData) {
    return Platform::NotNull(std::move(saveData), "saveData");
}

}  // namespace

QuestCollectionSaveDataController::QuestCollectionSaveDataController(
    std::shared_ptr<QuestCollectionSaveData> saveData, QuestsById quests,
    std::shared_ptr<Platform::Rx::IFrameTickSource> frameTicks)
    : SaveDataController(CheckedSaveData(std::move(saveData))),
      quests(std::move(quests)),
      frameTicks(Platform::NotNull(std::move(frameTicks), "frameTicks")) {}

QuestCollectionSaveDataController::~QuestCollectionSaveDataController() { disposables.Clear(); }

void QuestCollectionSaveDataController::Initialize() {
    auto& records = SaveData()->QuestSaveData;
    for (const auto& [id, quest] : quests) {
        const auto* entry = records.Find(quest->Id());
        // An entry can exist and still hold null; it is replaced too, because the callbacks below
        // dereference the record.
        if (entry == nullptr || *entry == nullptr)
            records.Set(quest->Id(), std::make_shared<QuestSaveData>());
    }
    for (const auto& [id, quest] : quests) {
        std::shared_ptr<QuestSaveData> record = records.At(quest->Id());
        disposables.Add(quest->State().Subscribe([this, record](QuestState value) {
            OnSaveDataChanged(value, [&record](QuestState v) { record->State = v; });
        }));
        auto sampled = Platform::Rx::Sample(quest->Progress(), ProgressSampleSeconds, *frameTicks);
        disposables.Add(sampled.Subscribe([this, record](const BigDouble& value) {
            OnSaveDataChanged(value, [&record](const BigDouble& v) {
                record->Progress = BigNumbers::PackedBigNumberExtensions::ToPackedBigNumber(v);
            });
        }));
    }
    // Set after the loops, so the state writes made while subscribing during a first Initialize do
    // not signal one by one.
    SetIsInitialized(true);
}

void QuestCollectionSaveDataController::Dispose() {
    disposables.Clear();
    SetIsInitialized(false);
}

}  // namespace Qor::Quests
