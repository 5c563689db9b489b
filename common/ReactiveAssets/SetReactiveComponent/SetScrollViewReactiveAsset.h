#pragma once
#include "common/ReactiveAssets/SetReactiveComponent/SetReactiveComponentAsset.h"
#include "platform/ui/ScrollRect.h"

namespace Qor::ReactiveAssets {

// Publishes a user-interface scroll view into a ScrollViewReactiveAsset.
class SetScrollViewReactiveAsset final
    : public SetReactiveComponentAsset<Platform::UI::ScrollRect> {};

}  // namespace Qor::ReactiveAssets
