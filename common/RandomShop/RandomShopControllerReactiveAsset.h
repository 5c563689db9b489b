#pragma once
#include <memory>

#include "common/RandomShop/IRandomShopController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::RandomShop {

// The holder of the random shop whose event was enabled last.
class RandomShopControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IRandomShopController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::RandomShop
