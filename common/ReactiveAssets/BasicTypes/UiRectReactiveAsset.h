#pragma once
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/RectTransform.h"

namespace Qor::ReactiveAssets {

// A holder asset of a user-interface rectangle transform, held weakly, so the value
// reads empty once its component is destroyed.
class UiRectReactiveAsset
    : public ReactiveAsset<Platform::Engine::WeakRef<Platform::UI::RectTransform>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ReactiveAssets
