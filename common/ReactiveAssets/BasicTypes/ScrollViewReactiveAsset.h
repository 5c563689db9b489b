#pragma once
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/ScrollRect.h"

namespace Qor::ReactiveAssets {

// A holder asset of a user-interface scroll view, held weakly, so the value reads empty
// once its component is destroyed.
class ScrollViewReactiveAsset
    : public ReactiveAsset<Platform::Engine::WeakRef<Platform::UI::ScrollRect>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::ReactiveAssets
