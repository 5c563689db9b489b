#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/Initalizables/Object.h"
#include "common/Inventory/IInventoryItem.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawConfig.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawProcessingReward.h"
#include "common/ProcessingPipelines/IProcessingPipeline.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/IReadOnlyReactiveCollection.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::LuckyDraw {

using ItemPointer = std::shared_ptr<const Items::IInventoryItem>;

// The processed rewards of one slot. Reading them runs the slot's items through the draw's
// rewards pipeline at that moment, so every read sees the pipeline and the won slots as they are
// then. A draw that is gone reads as no items.
class LuckyDrawSlotRewards final {
public:
    explicit LuckyDrawSlotRewards(std::function<std::vector<ItemPointer>()> evaluate)
        : evaluate(std::move(evaluate)) {}

    std::vector<ItemPointer> Items() const { return evaluate(); }

private:
    std::function<std::vector<ItemPointer>()> evaluate;
};

// A board of reward slots on which each spin, at a price that rises with the spins of the cycle,
// wins one slot not yet won.
class ILuckyDrawController : public virtual Object {
public:
    // Plays the page's selection animation for the chosen slot.
    using SpinAction = std::function<Platform::Tasks::Task<void>(std::int32_t)>;
    using CostItems = std::vector<ItemPointer>;
    using SlotRewards = std::shared_ptr<const LuckyDrawSlotRewards>;

    virtual const LuckyDrawConfig& Config() const = 0;
    // Pays, chooses a slot, awaits spinAction(slot), then grants the slot; false when refused.
    virtual Platform::Tasks::Task<bool> TrySpin(SpinAction spinAction) = 0;
    // The items the next spin costs.
    virtual Platform::Rx::IReadOnlyReactiveProperty<CostItems>& NextSpinCost() = 0;
    // The slots won in this cycle, in winning order.
    virtual Platform::Rx::IReadOnlyReactiveCollection<std::int32_t>& ClaimedSlots() = 0;
    // The number of won slots.
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& SpinsSinceEventStart() = 0;
    // The slot each spin wins, before its rewards are added.
    virtual Platform::Rx::IObservable<std::int32_t>& OnSlotClaimed() = 0;
    virtual ProcessingPipelines::IProcessingPipeline<LuckyDrawProcessingReward>&
    RewardsProcessingPipeline() = 0;
    // The same property for a slot on every call; a new value at each update of the pipeline.
    virtual Platform::Rx::IReadOnlyReactiveProperty<SlotRewards>& GetRewardsForSlot(
        std::int32_t slot) = 0;
    virtual LuckyDrawItemConfig::Rarity GetRarityForSlot(std::int32_t slot) const = 0;

protected:
    ILuckyDrawController() = default;
};

}  // namespace Qor::LuckyDraw
