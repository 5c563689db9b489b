#pragma once
#include <cstdint>
#include <memory>

#include "common/DailyLoginRewards/IDailyLoginRewardsController.h"
#include "common/DailyLoginRewards/Saving/DailyLoginRewardsSaveData.h"
#include "common/Initalizables/IInitializable.h"
#include "common/Saving/SaveDataController.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::DailyLoginRewards {

// Keeps a DailyLoginRewardsSaveData up to date with a daily login rewards controller.
//
// Initialize subscribes to the controller's CurrentRewardIndex, passing over the value it holds
// then. Every later change writes the new index into the record; a change made by a claim (the
// index going up by exactly one) also writes the time provider's now into LastClaimedDate, while
// the wrap of the index back to 0 on a new day leaves the date of the last real claim, so a
// restart on the day of the wrap still finds the first reward claimable. Each change then
// signals (only while initialised). Then the controller marks itself initialised, which signals
// once.
//
// Dispose marks it not initialised and ends the subscription.
class DailyLoginRewardsSaveDataController final
    : public Saving::SaveDataController<DailyLoginRewardsSaveData>,
      public IInitializable,
      public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "dailyRewardsController", "saveData" or "timeProvider" for a missing
    // one.
    DailyLoginRewardsSaveDataController(
        std::shared_ptr<IDailyLoginRewardsController> dailyRewardsController,
        std::shared_ptr<DailyLoginRewardsSaveData> saveData,
        std::shared_ptr<TimeProviders::ITimeProvider> timeProvider);
    ~DailyLoginRewardsSaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    void OnIndexChanged(std::int32_t index);

    Platform::Rx::CompositeDisposable subscriptions;
    std::shared_ptr<IDailyLoginRewardsController> dailyRewardsController;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    std::int32_t lastIndex = 0;
};

}  // namespace Qor::DailyLoginRewards
