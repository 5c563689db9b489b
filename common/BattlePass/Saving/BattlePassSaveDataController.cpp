/*
 * Copies live battle pass state one way, from the running controllers into the save records, and
 * reads no record back into a controller. Initialize finds or makes a record for each pass and
 * hands it to Watch, whose subscriptions each write one field through OnSaveDataChanged. The
 * callbacks share ownership of what they write to but hold a bare this, so both Dispose and the
 * destructor clear the subscriptions. Initialize does not clear them itself: running it twice
 * needs a Dispose in between, or an added track would be stored twice.
 */
#include "common/BattlePass/Saving/BattlePassSaveDataController.h"

#include <algorithm>
#include <utility>

#include "common/BigNumbers/Saving/PackedBigDouble.h"
#include "platform/core/Exceptions.h"

namespace Qor::BattlePass {

namespace {

// Runs inside the base initialiser, so a null collection is rejected before the base class
// receives it.
std::shared_ptr<BattlePassSaveDataCollection> CheckedSaveData(
    std::shared_ptr<BattlePassSaveDataCollection> saveData) {
    return Platform::NotNull(std::move(saveData), "saveData");
}

// Matches by value, not by position, and erases at most one element: taking 3 out of {3, 5, 3}
// leaves {5, 3}. A value that is not in the list changes nothing.
template <class T>
void RemoveFirst(std::vector<T>& list, const T& value) {
    auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end()) list.erase(found);
}

}  // namespace

BattlePassSaveDataController::BattlePassSaveDataController(
    std::shared_ptr<BattlePassSaveDataCollection> saveData,
    std::vector<std::shared_ptr<IBattlePassController>> controllers,
    ResetHandlersById battlePassQuestResetHandlers)
    : SaveDataController(CheckedSaveData(std::move(saveData))),
      battlePassQuestResetHandlers(std::move(battlePassQuestResetHandlers)) {
    for (auto& controller : controllers) {
        Platform::NotNull(controller, "battlePassControllers");
        // The id is copied out before controller is moved; argument evaluation order is
        // unspecified, so reading it within the Add call could meet an emptied pointer.
        std::string id = controller->Config()->Id;
        battlePassControllers.Add(std::move(id), std::move(controller));
    }
}

// Members are destroyed in reverse order of declaration, which would release the handlers and
// controllers while disposables still held its subscriptions; clearing first avoids that.
BattlePassSaveDataController::~BattlePassSaveDataController() { disposables.Clear(); }

void BattlePassSaveDataController::Initialize() {
    auto& items = SaveData()->Items;
    for (const auto& [id, controller] : battlePassControllers) {
        const auto* found = items.Find(id);
        if (found == nullptr || *found == nullptr) {
            auto record = std::make_shared<BattlePassSaveData>();
            record->Id = id;
            // The list subscriptions in Watch carry changes only, so a new record needs the
            // present contents copied here. A record that already exists keeps its lists as
            // stored, so controller and record must agree before this runs.
            record->UnlockedTracks = controller->UnlockedTracks().Items();
            record->ClaimedItems = controller->ClaimedItems().Items();
            record->Progress = controller->Progress().Value();
            items.Set(id, std::move(record));
        }
        Watch(*controller, items.At(id), *battlePassQuestResetHandlers.At(id));
    }
    SetIsInitialized(true);
}

void BattlePassSaveDataController::Watch(IBattlePassController& controller,
                                         const std::shared_ptr<BattlePassSaveData>& record,
                                         IBattlePassQuestResetHandler& resetHandler) {
    using Platform::DateTimeOffset;
    using Platform::Rx::CollectionAddEvent;
    using Platform::Rx::CollectionRemoveEvent;
    using Platform::Rx::Unit;
    auto& tracks = controller.UnlockedTracks();
    disposables.Add(tracks.ObserveAdd().Subscribe(
        [this, record](const CollectionAddEvent<std::int32_t>& added) {
            // The inner lambda captures by reference, so OnSaveDataChanged must run it before
            // returning.
            OnSaveDataChanged(added.value,
                              [&](std::int32_t v) { record->UnlockedTracks.push_back(v); });
        }));
    disposables.Add(tracks.ObserveRemove().Subscribe(
        [this, record](const CollectionRemoveEvent<std::int32_t>& removed) {
            OnSaveDataChanged(removed.value,
                              [&](std::int32_t v) { RemoveFirst(record->UnlockedTracks, v); });
        }));
    disposables.Add(tracks.ObserveReset().Subscribe([this, record](const Unit& unit) {
        OnSaveDataChanged(unit, [&](const Unit&) { record->UnlockedTracks.clear(); });
    }));

    auto& claims = controller.ClaimedItems();
    disposables.Add(
        claims.ObserveAdd().Subscribe([this, record](const CollectionAddEvent<ClaimedItem>& added) {
            OnSaveDataChanged(added.value,
                              [&](const ClaimedItem& v) { record->ClaimedItems.push_back(v); });
        }));
    disposables.Add(claims.ObserveRemove().Subscribe(
        [this, record](const CollectionRemoveEvent<ClaimedItem>& removed) {
            OnSaveDataChanged(removed.value,
                              [&](const ClaimedItem& v) { RemoveFirst(record->ClaimedItems, v); });
        }));
    disposables.Add(claims.ObserveReset().Subscribe([this, record](const Unit& unit) {
        OnSaveDataChanged(unit, [&](const Unit&) { record->ClaimedItems.clear(); });
    }));

    disposables.Add(controller.Progress().Subscribe([this, record](std::int32_t value) {
        OnSaveDataChanged(value, [&](std::int32_t v) { record->Progress = v; });
    }));
    // A new record gets this count here, not in Initialize, because subscribing delivers the
    // current value.
    disposables.Add(controller.RepeatableRewardsClaimedCount().Subscribe([this, record](
                                                                             std::int32_t value) {
        OnSaveDataChanged(value, [&](std::int32_t v) { record->RepeatableRewardClaimedCount = v; });
    }));
    disposables.Add(resetHandler.LastDailyQuestReset().Subscribe([this, record](
                                                                     const DateTimeOffset& value) {
        OnSaveDataChanged(value, [&](const DateTimeOffset& v) { record->LastDailyQuestReset = v; });
    }));
    disposables.Add(
        resetHandler.LastWeeklyQuestReset().Subscribe([this, record](const DateTimeOffset& value) {
            OnSaveDataChanged(value,
                              [&](const DateTimeOffset& v) { record->LastWeeklyQuestReset = v; });
        }));

    // The quests are read once; one that joins the controller later is not mirrored. Entries
    // without a matching quest stay in the record.
    for (const auto& quest : controller.Quests()) {
        const auto* found = record->QuestSaveData.Find(quest->Id());
        if (found == nullptr || *found == nullptr)
            record->QuestSaveData.Set(quest->Id(), std::make_shared<Quests::QuestSaveData>());
        std::shared_ptr<Quests::QuestSaveData> entry = record->QuestSaveData.At(quest->Id());
        disposables.Add(quest->State().Subscribe([this, entry](Quests::QuestState value) {
            OnSaveDataChanged(value, [&](Quests::QuestState v) { entry->State = v; });
        }));
        disposables.Add(quest->Progress().Subscribe([this, entry](const BigDouble& value) {
            OnSaveDataChanged(value, [&](const BigDouble& v) {
                entry->Progress = BigNumbers::PackedBigNumberExtensions::ToPackedBigNumber(v);
            });
        }));
    }
}

void BattlePassSaveDataController::Dispose() {
    // The records stay in the collection with their last values; only the mirroring stops.
    disposables.Clear();
    SetIsInitialized(false);
}

}  // namespace Qor::BattlePass
