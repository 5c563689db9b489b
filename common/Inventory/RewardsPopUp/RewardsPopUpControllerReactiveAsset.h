#pragma once
#include <memory>

#include "common/Inventory/RewardsPopUp/IRewardsPopUpController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Items {

// The holder asset of the bound IRewardsPopUpController, through which the pop-up scene's
// components reach it.
class RewardsPopUpControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IRewardsPopUpController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Items
