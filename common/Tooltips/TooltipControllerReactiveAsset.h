#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/Tooltips/ITooltipController.h"

namespace Qor::Tooltips {

// The holder asset of the ITooltipController.
class TooltipControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ITooltipController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Tooltips
