#pragma once
#include <memory>

#include "common/FlyingIcons/IFlyingIconsController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::FlyingIcons {

// The holder asset of the IFlyingIconsController.
class FlyingIconsControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IFlyingIconsController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::FlyingIcons
