#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/RewardsPopUp/IRewardsPopUpController.h"
#include "common/LiveOpsEvents/ILiveOpsEventController.h"
#include "common/LiveOpsEvents/LuckyWheel/ILuckyWheelController.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelControllerReactiveAsset.h"
#include "common/ProcessingPipelines/ProcessingPipeline.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/services/IRandom.h"

namespace Qor::LiveOpsEvents::LuckyWheel {

// A lucky wheel over its configuration, run by a live-ops schedule. Make it with
// std::make_shared. Main thread only.
//
// TrySpin: an empty wheel fails at once with InvalidOperationException "LuckyWheelController: No
// reward found, this should not happen.", before a spin is counted or paid. Otherwise, while a
// free spin is left, FreeSpinCount goes up by 1; else CostPerSpin is taken from the inventory
// with the sink "lucky_wheel", and a refusal returns false and changes nothing. Then the wheel
// rolls and returns true.
//
// TrySpinWithAd: completes with false when no ad spin is left (or the wheel has no placement);
// an empty wheel fails as TrySpin does, before the advertisement is shown. Else the advertisement
// is shown; Success raises AdSpinCount by 1, rolls and completes with true, Failure completes
// with false and changes nothing, and a failure of the advertisement fails the task. A wheel
// destroyed while the advertisement runs completes with false.
//
// The roll: total = the segments' weights added in order (32-bit floats); r = random.Range(0,
// total), both ends possible; the first segment whose running sum of weights reaches r (r <=
// sum) is chosen, so a zero-weight segment is chosen only as the first one and only for r = 0.
// Each item of the chosen segment, in order, goes through RewardProcessor and is held back; then
// OnRewardIndexRolled gives the index. Held items reach the inventory in one Add with the source
// "lucky_wheel", in roll order, whenever the rewards pop-up is seen closed (from Initialize on,
// its current state included) and at Dispose.
//
// The time provider is held for the schedule's sake; no operation of the wheel reads it.
class LuckyWheelController final : public ILuckyWheelController,
                                   public ILiveOpsEventController,
                                   public IInitializable,
                                   public Platform::Rx::IDisposable,
                                   public std::enable_shared_from_this<LuckyWheelController> {
public:
    static constexpr const char* SinkAndSource = "lucky_wheel";

    // ArgumentNullException "config", "sceneLoader", "activeLuckyWheel", "inventory",
    // "timeProvider", "rewardsPopUpController" or "random" for a missing one.
    LuckyWheelController(std::shared_ptr<const LuckyWheelConfig> config,
                         std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader,
                         std::shared_ptr<LuckyWheelControllerReactiveAsset> activeLuckyWheel,
                         std::shared_ptr<Items::IInventory> inventory,
                         std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
                         std::shared_ptr<Items::IRewardsPopUpController> rewardsPopUpController,
                         std::int32_t adSpinCount, std::int32_t freeSpinCount,
                         std::shared_ptr<Platform::Services::IRandom> random);
    LuckyWheelController(const LuckyWheelController&) = delete;
    LuckyWheelController& operator=(const LuckyWheelController&) = delete;
    ~LuckyWheelController() override;

    const LuckyWheelConfig& Config() const override { return *config; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanAffordSpin() override {
        return canAffordSpin;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanWatchAd() override { return canWatchAd; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanDoFreeSpin() override {
        return canDoFreeSpin;
    }
    ProcessingPipelines::IProcessingPipeline<ItemPointer>& RewardProcessor() override {
        return rewardProcessor;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& AdSpinCount() override {
        return adSpinCount;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& FreeSpinCount() override {
        return freeSpinCount;
    }
    Platform::Rx::IObservable<std::int32_t>& OnRewardIndexRolled() override {
        return onRewardIndexRolled;
    }
    bool TrySpin() override;
    Platform::Tasks::Task<bool> TrySpinWithAd() override;

    // The same property as CanDoFreeSpin: the wheel asks for attention while a free spin is left.
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationActive() override {
        return canDoFreeSpin;
    }
    bool ShowInDefaultEventsUI() const override { return true; }
    const std::string& Title() const override { return config->Title; }
    const Platform::UI::Sprite& Icon() const override { return config->Icon; }
    void OnEventEnable() override {}
    // Sets AdSpinCount to 0, then FreeSpinCount to 0.
    void OnEventRestarted() override;
    void OnEventDisable() override {}
    // Makes this wheel the holder's value (while the holder lives; the wheel holds it weakly),
    // then asks the scene loader for the wheel's scene.
    void OpenEvent() override;

    // The items rolled and not yet granted, in roll order.
    const std::vector<ItemPointer>& UnclaimedRewards() const noexcept { return unclaimedRewards; }

    void Initialize() override;
    // Grants the held items, then ends the subscriptions.
    void Dispose() override;

private:
    using Weak = std::weak_ptr<LuckyWheelController>;

    static Platform::Tasks::Task<bool> SpinWithAd(Weak self,
                                                  std::shared_ptr<Ads::IRewardedAd> rewardedAd);
    void ThrowWhenEmpty() const;
    void Spin();
    void GrantUnclaimedRewards();

    std::shared_ptr<const LuckyWheelConfig> config;
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
    // Held weakly: the holder keeps the opened controller, so a strong reference back would
    // keep both alive for good.
    std::weak_ptr<LuckyWheelControllerReactiveAsset> activeLuckyWheel;
    std::shared_ptr<Items::IInventory> inventory;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    std::shared_ptr<Platform::Services::IRandom> random;
    Platform::Rx::ReactiveProperty<std::int32_t> adSpinCount;
    Platform::Rx::ReactiveProperty<std::int32_t> freeSpinCount;
    Platform::Rx::ReadOnlyReactiveProperty<bool> canAffordSpin;
    Platform::Rx::ReadOnlyReactiveProperty<bool> canWatchAd;
    Platform::Rx::ReadOnlyReactiveProperty<bool> canDoFreeSpin;
    Platform::Rx::Subject<std::int32_t> onRewardIndexRolled;
    ProcessingPipelines::ProcessingPipeline<ItemPointer> rewardProcessor;
    std::vector<ItemPointer> unclaimedRewards;
    std::shared_ptr<Items::IRewardsPopUpController> rewardsPopUpController;
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::LiveOpsEvents::LuckyWheel
