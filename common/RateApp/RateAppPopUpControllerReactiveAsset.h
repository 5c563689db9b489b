#pragma once
#include <memory>

#include "common/RateApp/IRateAppPopUpController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::RateApp {

// The holder asset of the bound IRateAppPopUpController, through which the pop-up's presenter
// reaches it.
class RateAppPopUpControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IRateAppPopUpController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::RateApp
