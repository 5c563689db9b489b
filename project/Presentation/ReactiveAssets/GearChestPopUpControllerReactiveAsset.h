#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Gear/IGearChestPopUpController.h"

namespace Qor::Falvenor::Gear {

// The holder asset of the bound IGearChestPopUpController, which the gear scenes read.
class GearChestPopUpControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IGearChestPopUpController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Falvenor::Gear
