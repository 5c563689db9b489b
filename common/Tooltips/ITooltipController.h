/*
 * Declares the contract between code that requests tooltips and code that shows them: requests go
 * in through AddTooltip, and observers follow the dictionary that ActiveTooltips returns.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Initalizables/Object.h"
#include "common/Tooltips/Tooltip.h"
#include "platform/rx/IReadOnlyReactiveDictionary.h"

namespace Qor::Tooltips {

// The active tooltips, keyed by their anchor.
class ITooltipController : public virtual Object {
public:
    using TooltipDictionary =
        Platform::Rx::IReadOnlyReactiveDictionary<TooltipAnchor, std::shared_ptr<Tooltip>>;

    // The key is the anchor object, so there is at most one active tooltip for each anchor.
    virtual TooltipDictionary& ActiveTooltips() = 0;
    virtual void AddTooltip(TooltipAnchor sceneAnchor, Platform::Vector2 distanceFromAnchor,
                            float showSeconds, const std::string& text, bool clearAllOtherTooltips,
                            const std::vector<std::string>& textArguments = {}) = 0;

protected:
    ITooltipController() = default;
};

}  // namespace Qor::Tooltips
