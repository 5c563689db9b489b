#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/BattlePass/BattlePassConfig.h"
#include "common/BattlePass/ClaimedItem.h"
#include "common/BattlePass/IBattlePassQuestController.h"
#include "common/LiveOpsEvents/ILiveOpsEventController.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/IReadOnlyReactiveCollection.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Unit.h"
#include "platform/tasks/Task.h"

namespace Qor::BattlePass {

// A running battle pass: progress points, the levels they reach, the rewards claimed per track
// and level, the unlocked tracks and the repeatable reward beyond the last level.
class IBattlePassController : public virtual LiveOpsEvents::ILiveOpsEventController {
public:
    using QuestList = std::vector<std::shared_ptr<IBattlePassQuestController>>;

    virtual const std::shared_ptr<const BattlePassConfig>& Config() const = 0;
    virtual const QuestList& Quests() const = 0;
    virtual Platform::Rx::IReadOnlyReactiveCollection<std::int32_t>& UnlockedTracks() = 0;
    virtual Platform::Rx::IReadOnlyReactiveCollection<ClaimedItem>& ClaimedItems() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& Progress() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& ReachedLevel() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAnyRewardClaimable() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>&
    RepeatableRewardsClaimedCount() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& CanClaimRepeatableReward() = 0;
    virtual void AddProgress(std::int32_t progress) = 0;
    Items::SerializableInventoryItemCollection ClaimReward(std::int32_t trackIndex,
                                                           std::int32_t levelIndex) {
        return ClaimReward(ClaimedItem{trackIndex, levelIndex});
    }
    // Grants the level's reward on the track and returns it.
    virtual Items::SerializableInventoryItemCollection ClaimReward(ClaimedItem claimedItem) = 0;
    Platform::Rx::IReadOnlyReactiveProperty<bool>& GetIsClaimable(std::int32_t trackIndex,
                                                                  std::int32_t levelIndex) {
        return GetIsClaimable(ClaimedItem{trackIndex, levelIndex});
    }
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& GetIsClaimable(
        ClaimedItem claimedItem) = 0;
    // The track's purchase flow: true once bought, false when the purchase failed.
    virtual Platform::Tasks::Task<bool> TryUnlockTrack(std::int32_t trackIndex) = 0;
    // Raised after each restart.
    virtual Platform::Rx::IObservable<Platform::Rx::Unit>& OnReset() = 0;
    virtual void ClaimRepeatableReward() = 0;

protected:
    IBattlePassController() = default;
};

}  // namespace Qor::BattlePass
