/*
 * Copies lucky wheel spin counters into the saved record and keeps them current by subscription.
 * The constructor only checks and stores its arguments; Initialize adds missing entries and
 * subscribes, after which each new count passes through OnSaveDataChanged to StoreValue. Dispose
 * ends the subscriptions but keeps the wheels and the record, so Initialize may follow it.
 */
#include "common/LiveOpsEvents/LuckyWheel/Saving/LuckyWheelSaveDataController.h"

#include <string>
#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::LiveOpsEvents::LuckyWheel {

namespace {

std::shared_ptr<LuckyWheelSaveData> CheckedSaveData(std::shared_ptr<LuckyWheelSaveData> saveData) {
    return Platform::NotNull(std::move(saveData), "saveData");
}

void StoreValue(Platform::OrderedMap<std::string, std::int32_t>& map, const std::string& id,
                std::int32_t value) {
    if (auto* stored = map.Find(id))
        *stored = value;
    else
        map.Add(id, value);
}

}  // namespace

LuckyWheelSaveDataController::LuckyWheelSaveDataController(
    std::shared_ptr<LuckyWheelSaveData> saveData,
    std::vector<std::shared_ptr<ILuckyWheelController>> luckyWheels)
    : SaveDataController(CheckedSaveData(std::move(saveData))),
      luckyWheels(std::move(luckyWheels)) {
    // Reads the member through this->, because the parameter of the same name has been moved from.
    for (const auto& wheel : this->luckyWheels)
        if (!wheel) throw Platform::ArgumentNullException("luckyWheels");
}

// Members are destroyed in reverse order, luckyWheels before subscriptions, so the subscriptions
// are ended here while the wheels are still held.
LuckyWheelSaveDataController::~LuckyWheelSaveDataController() { subscriptions.Clear(); }

void LuckyWheelSaveDataController::Initialize() {
    subscriptions.Clear();
    LuckyWheelSaveData& record = *SaveData();
    for (const auto& wheel : luckyWheels) {
        const std::string id = wheel->Config().Id;
        if (!record.AdSpinCountById.Find(id))
            record.AdSpinCountById.Add(id, wheel->AdSpinCount().Value());
        if (!record.FreeSpinCountById.Find(id))
            record.FreeSpinCountById.Add(id, wheel->FreeSpinCount().Value());
        // The current count arrives at once and replaces a stored one: with 2 in the record and 3
        // on the wheel, the record holds 3 afterwards.
        subscriptions.Add(wheel->AdSpinCount().Subscribe([this, id](const std::int32_t& count) {
            OnSaveDataChanged(count, [this, &id](std::int32_t value) {
                StoreValue(SaveData()->AdSpinCountById, id, value);
            });
        }));
        subscriptions.Add(wheel->FreeSpinCount().Subscribe([this, id](const std::int32_t& count) {
            OnSaveDataChanged(count, [this, &id](std::int32_t value) {
                StoreValue(SaveData()->FreeSpinCountById, id, value);
            });
        }));
    }
    // Set last, so that on a first run the counts delivered while subscribing do not signal.
    SetIsInitialized(true);
}

void LuckyWheelSaveDataController::Dispose() {
    subscriptions.Clear();
    SetIsInitialized(false);
}

}  // namespace Qor::LiveOpsEvents::LuckyWheel
