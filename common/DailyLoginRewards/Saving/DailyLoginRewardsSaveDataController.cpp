/*
 * Writes each change of the reward index into the save record and saves at once. Initialize takes
 * the controller's present index as the baseline in lastIndex and subscribes, and OnIndexChanged
 * measures each new index against it to tell a claim from a wrap.
 */
#include "common/DailyLoginRewards/Saving/DailyLoginRewardsSaveDataController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"

namespace Qor::DailyLoginRewards {

namespace {

// The base class is built before the members, so its argument has to be checked on the way in.
std::shared_ptr<DailyLoginRewardsSaveData> CheckedSaveData(
    std::shared_ptr<DailyLoginRewardsSaveData> saveData) {
    return Platform::NotNull(std::move(saveData), "saveData");
}

}  // namespace

DailyLoginRewardsSaveDataController::DailyLoginRewardsSaveDataController(
    std::shared_ptr<IDailyLoginRewardsController> dailyRewardsController,
    std::shared_ptr<DailyLoginRewardsSaveData> saveData,
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider)
    : SaveDataController(CheckedSaveData(std::move(saveData))),
      dailyRewardsController(
          Platform::NotNull(std::move(dailyRewardsController), "dailyRewardsController")),
      timeProvider(Platform::NotNull(std::move(timeProvider), "timeProvider")) {}

DailyLoginRewardsSaveDataController::~DailyLoginRewardsSaveDataController() = default;

void DailyLoginRewardsSaveDataController::Initialize() {
    // Without this a repeated Initialize would handle each change twice.
    subscriptions.Clear();
    auto& index = dailyRewardsController->CurrentRewardIndex();
    lastIndex = index.Value();
    subscriptions.Add(Platform::Rx::Skip(index, 1).Subscribe(
        [this](const std::int32_t& value) { OnIndexChanged(value); }));
    SetIsInitialized(true);
}

void DailyLoginRewardsSaveDataController::OnIndexChanged(std::int32_t index) {
    // A step from 2 to 3 is a claim and gets the date; 7 to 0 is a wrap and does not.
    const bool claimed = index == lastIndex + 1;
    lastIndex = index;
    SaveData()->CurrentRewardIndex = index;
    if (claimed) SaveData()->LastClaimedDate = timeProvider->GetNow();
    Save();
}

void DailyLoginRewardsSaveDataController::Dispose() {
    SetIsInitialized(false);
    subscriptions.Clear();
}

}  // namespace Qor::DailyLoginRewards
