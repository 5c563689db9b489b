/*
 * Follows the restart cycle index of each local schedule and writes it to the saved record under
 * the schedule's id. Initialize fills gaps in the map, then subscribes; later changes run through
 * OnSaveDataChanged. Dispose stops the copying and leaves the record as it stands.
 */
#include "common/LiveOpsEvents/Saving/LiveOpsEventsSaveDataController.h"

#include <string>
#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::LiveOpsEvents {

namespace {

std::shared_ptr<LiveOpsEventsSaveData> CheckedSaveData(
    std::shared_ptr<LiveOpsEventsSaveData> saveData) {
    // Runs before the base is constructed, so the base is not handed a null record.
    return Platform::NotNull(std::move(saveData), "saveData");
}

}  // namespace

LiveOpsEventsSaveDataController::LiveOpsEventsSaveDataController(
    std::shared_ptr<LiveOpsEventsSaveData> saveData,
    std::vector<std::shared_ptr<LiveOpsEventLocalActiveController>> localActiveControllers)
    : SaveDataController(CheckedSaveData(std::move(saveData))),
      localActiveControllers(std::move(localActiveControllers)) {
    for (const auto& controller : this->localActiveControllers)
        if (!controller) throw Platform::ArgumentNullException("localActiveControllers");
}

LiveOpsEventsSaveDataController::~LiveOpsEventsSaveDataController() = default;

void LiveOpsEventsSaveDataController::Initialize() {
    subscriptions.Clear();
    auto& map = SaveData()->CurrentRestartCycleIndexByEventId;
    for (const auto& controller : localActiveControllers) {
        // A copy, because the callback captures it and outlives this pass of the loop.
        const std::string id = controller->Config().Id;
        auto& index = controller->CurrentRestartCycleIndex();
        if (!map.ContainsKey(id)) map.Add(id, index.Value());
        subscriptions.Add(index.Subscribe([this, id](const std::int32_t& value) {
            OnSaveDataChanged(value, [this, &id](std::int32_t stored) {
                SaveData()->CurrentRestartCycleIndexByEventId[id] = stored;
            });
        }));
    }
    // Comes after the loop: raised earlier, the flag would let the initial indexes signal changes
    // one by one.
    SetIsInitialized(true);
}

void LiveOpsEventsSaveDataController::Dispose() {
    subscriptions.Clear();
    SetIsInitialized(false);
}

}  // namespace Qor::LiveOpsEvents
