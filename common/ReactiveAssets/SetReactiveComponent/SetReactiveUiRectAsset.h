#pragma once
#include "common/ReactiveAssets/SetReactiveComponent/SetReactiveComponentAsset.h"
#include "platform/ui/RectTransform.h"

namespace Qor::ReactiveAssets {

// Publishes a user-interface rectangle transform into a UiRectReactiveAsset.
class SetReactiveUiRectAsset final : public SetReactiveComponentAsset<Platform::UI::RectTransform> {
};

}  // namespace Qor::ReactiveAssets
