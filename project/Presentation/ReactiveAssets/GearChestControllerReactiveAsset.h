#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Gear/IGearChestController.h"

namespace Qor::Falvenor::Gear {

// The holder asset of the bound IGearChestController, which the gear scenes read.
class GearChestControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IGearChestController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Gear
