#pragma once
#include <cstdint>
#include <memory>

#include "common/Initalizables/Object.h"
#include "common/Inventory/IInventoryItem.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelConfig.h"
#include "common/ProcessingPipelines/IProcessingPipeline.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::LiveOpsEvents::LuckyWheel {

// A wheel of weighted segments. Each cycle of its schedule gives FreeSpinAmount free spins and
// AdSpinAmount spins for watching an advertisement; beyond those a spin costs CostPerSpin.
class ILuckyWheelController : public virtual Object {
public:
    using ItemPointer = std::shared_ptr<const Items::IInventoryItem>;

    virtual const LuckyWheelConfig& Config() const = 0;
    // True while the inventory holds at least CostPerSpin's amount of its item.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& CanAffordSpin() = 0;
    // AdSpinCount < AdSpinAmount.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& CanWatchAd() = 0;
    // FreeSpinCount < FreeSpinAmount.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& CanDoFreeSpin() = 0;
    // Every rolled item passes through it before it is held for the player.
    virtual ProcessingPipelines::IProcessingPipeline<ItemPointer>& RewardProcessor() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& AdSpinCount() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& FreeSpinCount() = 0;
    // The index of the segment each spin lands on, after its items are held.
    virtual Platform::Rx::IObservable<std::int32_t>& OnRewardIndexRolled() = 0;

    // A free spin while one is left, else a paid one; false when the payment is refused.
    virtual bool TrySpin() = 0;
    // A spin for watching the advertisement; true when the spin happened.
    virtual Platform::Tasks::Task<bool> TrySpinWithAd() = 0;

protected:
    ILuckyWheelController() = default;
};

}  // namespace Qor::LiveOpsEvents::LuckyWheel
