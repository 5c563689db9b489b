#pragma once
#include <memory>

#include "common/Haptics/IHapticsEnabledController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Haptics {

// The holder asset of the IHapticsEnabledController, which the container fills.
class HapticsEnabledControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IHapticsEnabledController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Haptics
