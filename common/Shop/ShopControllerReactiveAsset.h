#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/Shop/IShopController.h"

namespace Qor::Shop {

// The holder asset of the bound IShopController, through which scene components reach the shop.
class ShopControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IShopController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Shop
