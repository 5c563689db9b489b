#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/Tooltips/ITooltipController.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveDictionary.h"
#include "platform/tasks/CancellationSource.h"

namespace Qor::Tooltips {

// The active tooltips. AddTooltip:
//   1. with `clearAllOtherTooltips`, removes every active tooltip at once;
//   2. takes a record from the pool (a new one when it is empty) and sets it (the text formatted
//      with `textArguments` when there are any);
//   3. adds it under its anchor: an anchor holds at most one tooltip, and a second one fails with
//      the dictionary's ArgumentException "An item with the same key has already been added.
//      Key: ..." (the first stays);
//   4. watches the anchor: whenever it reads empty (the current value included) the tooltip is
//      removed at once. An anchor that is already empty is refused: the tooltip is removed again
//      and the call fails with ArgumentException "The tooltip's anchor is empty." ("sceneAnchor");
//   5. starts the tooltip's own timer: after `showSeconds` of scaled game time (on this thread's
//      frame loop) the tooltip is removed.
// Each tooltip has its own timer; removing a tooltip cancels only that one, so tooltips added
// later never keep an earlier one on screen. Removing a tooltip takes its anchor out of
// ActiveTooltips (which tells its removal), ends its watches and returns the record to the pool.
// Dispose cancels every timer. Main thread only.
class TooltipController final : public ITooltipController,
                                public Platform::Rx::IDisposable,
                                public std::enable_shared_from_this<TooltipController> {
public:
    TooltipController() = default;
    ~TooltipController() override;

    TooltipDictionary& ActiveTooltips() override { return activeTooltips; }
    void AddTooltip(TooltipAnchor sceneAnchor, Platform::Vector2 distanceFromAnchor,
                    float showSeconds, const std::string& text, bool clearAllOtherTooltips,
                    const std::vector<std::string>& textArguments = {}) override;
    void Dispose() override;

    std::size_t PooledCount() const noexcept { return tooltipPool.size(); }

private:
    struct Active {
        std::unique_ptr<Platform::Rx::CompositeDisposable> subscriptions;
        Platform::Tasks::CancellationSource timer;
    };
    void RemoveAtOnce(const std::shared_ptr<Tooltip>& tooltip);

    Platform::Rx::ReactiveDictionary<TooltipAnchor, std::shared_ptr<Tooltip>> activeTooltips;
    std::unordered_map<const Tooltip*, Active> tooltipSubscriptions;
    std::vector<std::shared_ptr<Tooltip>> tooltipPool;
};

}  // namespace Qor::Tooltips
